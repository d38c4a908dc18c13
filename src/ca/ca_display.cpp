#include "ca/ca_display.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "behaviour/behaviour_state.h"
#include "ca/cellular_automaton.h"

namespace tumbits {
namespace {

int wrapInto(int v, int extent) {
  const int r = v % extent;
  return r < 0 ? r + extent : r;
}

// Copies a surface block to the window, leaving out the lens interior
// (the pixels strictly inside its rectangle, as single pixel writes do).
void blockToWindow(Model& m, const CaRect& source, int wx, int wy) {
  if (source.w <= 0 || source.h <= 0) return;
  const WorldSurface& s = m.behaviour.surface;
  auto copy = [&](int dx, int dy, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const uint32_t* from =
        s.pixels.data() + static_cast<size_t>(source.y + dy) * s.width + (source.x + dx);
    m.platform->windowBlock(wx + dx, wy + dy, w, h, from, s.width);
  };
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!m.platform->lensRectangle(left, top, right, bottom)) {
    copy(0, 0, source.w, source.h);
    return;
  }
  // The lens interior in block coordinates, clipped to the block.
  const int x0 = std::clamp(left + 1 - wx, 0, source.w);
  const int x1 = std::clamp(right - wx, 0, source.w);
  const int y0 = std::clamp(top + 1 - wy, 0, source.h);
  const int y1 = std::clamp(bottom - wy, 0, source.h);
  if (x0 >= x1 || y0 >= y1) {
    copy(0, 0, source.w, source.h);
    return;
  }
  copy(0, 0, source.w, y0);
  copy(0, y1, source.w, source.h - y1);
  copy(0, y0, x0, y1 - y0);
  copy(x1, y0, source.w - x1, y1 - y0);
}

// Nearest-pixel stretch of a picture rectangle (rows from the top) onto the
// surface: destination column i shows source column src.x + i * src.w / dst.w
// and row j source row src.y + j * src.h / dst.h. The columns are stepped by
// remainders rather than divided one by one, and a row that shows the same
// source row as the row above is copied from it.
void stretchToSurface(Model& m, const uint8_t* cells, int width, int height,
                      const CaStretchPiece& p) {
  const CaRect& src = p.source;
  const CaRect& dst = p.destination;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
  WorldSurface& s = m.behaviour.surface;
  const uint32_t* table = m.ca.automaton.colourTable;
  // The destination columns on the surface.
  const int i0 = std::max(0, -dst.x);
  const int i1 = std::min(dst.w, s.width - dst.x);
  if (i0 >= i1) return;
  const uint32_t* above = nullptr;
  int aboveRow = -1;
  for (int j = 0; j < dst.h; ++j) {
    const int y = dst.y + j;
    if (y < 0 || y >= s.height) continue;
    const int pictureRow = src.y + static_cast<int>(static_cast<int64_t>(j) * src.h / dst.h);
    uint32_t* line = s.pixels.data() + static_cast<size_t>(y) * s.width + dst.x;
    if (pictureRow == aboveRow) {
      std::memcpy(line + i0, above + i0, static_cast<size_t>(i1 - i0) * sizeof(uint32_t));
      above = line;
      continue;
    }
    const uint8_t* row = cells + (height - 1 - pictureRow) * width + src.x;
    int64_t step = static_cast<int64_t>(i0) * src.w;
    int column = static_cast<int>(step / dst.w);
    int remainder = static_cast<int>(step % dst.w);
    for (int i = i0; i < i1; ++i) {
      line[i] = table[row[column]];
      remainder += src.w;
      while (remainder >= dst.w) {
        remainder -= dst.w;
        ++column;
      }
    }
    above = line;
    aboveRow = pictureRow;
  }
}

// Cells are put through the colour table in runs of this many.
constexpr int kRun = 16;

// Cells a row is compared in at most: 64 runs, the bits of one word.
constexpr int kSegment = 64 * kRun;

// Whether a region w cells wide of a grid `width` wide is made of whole
// rows that follow each other and hold whole runs (the AVX-512 drawing's
// layout of groups of rows, the only one that keeps its notes packed).
inline bool wholeRows(int w, int width) {
  return w == width && width % kRun == 0 && width <= kSegment;
}

// Which of the runs of n <= kSegment cells differ from the cells drawn
// last, as the low bits of a word (the last run shorter than 16 when n is
// not a multiple of 16), without a branch on what they hold. With SSE2,
// four runs a step: a byte compare each, then two rounds of signed packing
// leave a byte of 0xFF exactly where two bytes of 0xFF met (any other pair
// saturates to something else, if perhaps negative too: hence the compare
// after), so that a run is as it was when its four bits of the mask are all
// set.
inline uint64_t changedRunsNarrow(const uint8_t* cells, const uint8_t* known, int n) {
  const int full = n / kRun;
  uint64_t bits = 0;
  int i = 0;
#if defined(__SSE2__)
  auto equal = [&](int run) {
    const size_t at = static_cast<size_t>(run) * kRun;
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(known + at)));
  };
  for (; i + 4 <= full; i += 4) {
    const __m128i packed = _mm_packs_epi16(_mm_packs_epi16(equal(i), equal(i + 1)),
                                           _mm_packs_epi16(equal(i + 2), equal(i + 3)));
    const __m128i both = _mm_cmpeq_epi8(packed, _mm_set1_epi8(-1));
    // A set bit in a nibble: its run differs; the multiply gathers the
    // nibbles' low bits (0, 4, 8, 12) at bits 12 to 15.
    uint32_t x = ~static_cast<uint32_t>(_mm_movemask_epi8(both)) & 0xFFFFu;
    x |= x >> 1;
    x |= x >> 2;
    bits |= static_cast<uint64_t>(((x & 0x1111u) * 0x1248u) >> 12 & 0xFu) << i;
  }
  for (; i < full; ++i) {
    bits |= uint64_t{_mm_movemask_epi8(equal(i)) != 0xFFFF} << i;
  }
#endif
  for (; i < full; ++i) {
    bits |= uint64_t{std::memcmp(cells + i * kRun, known + i * kRun, kRun) != 0} << i;
  }
  if (full * kRun < n) {
    const size_t rest = static_cast<size_t>(n - full * kRun);
    bits |= uint64_t{std::memcmp(cells + full * kRun, known + full * kRun, rest) != 0} << full;
  }
  return bits;
}

// Bits at .. at + 63 of a map of bits, as the low bits of a word.
inline uint64_t bitsFrom(const uint64_t* map, int at) {
  const int word = at >> 6;
  const int shift = at & 63;
  const uint64_t low = map[word] >> shift;
  return shift == 0 ? low : low | (map[word + 1] << (64 - shift));
}

// The part of a generation that lands on the surface: grid rows
// height - h .. height - 1, columns 0 .. w - 1, cell row r on surface line
// height - 1 - r; `known` holds the cells drawn last, in the grid's layout.
// While `known` is reused, `overdrawn` (null when none) marks the runs a
// trail drew over since, which are drawn again whatever their cells.
struct CellRegion {
  const uint32_t* table;
  const uint8_t* cells;
  uint8_t* known;
  bool reuse;
  const uint64_t* overdrawn;
  uint32_t* pixels;
  int stride;
  int width;
  int height;
  int w;
  int h;
  // While reused: `known` holds the region's cells two bits each, from
  // its first row (drawRegionWide on whole rows only).
  bool packed;
  // While packed: the drawing before drew fewer than a quarter of the
  // runs (drawWholeRows then compares the region ahead of drawing it).
  bool sparse;
  // Where drawWholeRows leaves how many runs it drew.
  int32_t* drawnRuns;
  const uint8_t* row(int r) const { return cells + static_cast<size_t>(r) * width; }
  uint8_t* knownRow(int r) const { return known + static_cast<size_t>(r) * width; }
  uint32_t* line(int r) const { return pixels + static_cast<size_t>(height - 1 - r) * stride; }
  // The first bit of row r's runs in `overdrawn`.
  int runBit(int r) const { return r * ((width + kRun - 1) / kRun); }
  // Of the up to 64 runs of n cells of row r from cell x, those to draw:
  // all of them afresh, else the changed and the overdrawn ones.
  uint64_t narrowRuns(int r, int x, int n) const {
    const int count = (n + kRun - 1) / kRun;
    if (!reuse) return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    return changedRunsNarrow(row(r) + x, knownRow(r) + x, n) | overdrawnRuns(r, x, n);
  }
  // Of the up to 64 runs of row r from cell x, those overdrawn (n cells).
  uint64_t overdrawnRuns(int r, int x, int n) const {
    if (overdrawn == nullptr) return 0;
    const int count = (n + kRun - 1) / kRun;
    const uint64_t bits = bitsFrom(overdrawn, runBit(r) + x / kRun);
    return count >= 64 ? bits : bits & ((uint64_t{1} << count) - 1);
  }
};

// The k cells of a run noted as drawn: a copy of constant size when the
// run is whole, which the compiler makes two moves rather than a call.
inline void noteDrawn(uint8_t* known, const uint8_t* cells, int k) {
  if (k == kRun) {
    std::memcpy(known, cells, kRun);
  } else {
    std::memcpy(known, cells, static_cast<size_t>(k));
  }
}

// One lookup a pixel: the fallback. A row's changed runs (up to 64 at a
// time) are found first, then drawn, each noted as drawn.
bool drawRegionPlain(const CellRegion& g) {
  for (int r = g.height - g.h; r < g.height; ++r) {
    const uint8_t* row = g.row(r);
    uint8_t* known = g.knownRow(r);
    uint32_t* line = g.line(r);
    for (int x0 = 0; x0 < g.w; x0 += kSegment) {
      for (uint64_t rest = g.narrowRuns(r, x0, std::min(kSegment, g.w - x0)); rest != 0;
           rest &= rest - 1) {
        const int x = x0 + __builtin_ctzll(rest) * kRun;
        const int k = std::min(kRun, g.w - x);
        noteDrawn(known + x, row + x, k);
        for (int i = x; i < x + k; ++i) line[i] = g.table[row[i]];
      }
    }
  }
  return false;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TUMBITS_CA_VECTOR 1
// The first 32 entries of the colour table as byte planes, so that a run of
// cells below 16 (Life, Brain, Vote, Lambda and most others: nearly every
// run) is looked up with one byte shuffle per plane, and one below 32
// (Zhabotinsky's) with two: `low` holds entries 0..15, `high` 16..31 and
// `both` the two xored.
struct SmallTable {
  __m128i low[4];
  __m128i high[4];
  __m128i both[4];
};

__attribute__((target("ssse3"), always_inline)) inline SmallTable smallTable(
    const uint32_t* table) {
  alignas(16) uint8_t bytes[4][32];
  for (int i = 0; i < 32; ++i) {
    for (int k = 0; k < 4; ++k) bytes[k][i] = static_cast<uint8_t>(table[i] >> (8 * k));
  }
  SmallTable t;
  for (int k = 0; k < 4; ++k) {
    t.low[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[k]));
    t.high[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[k] + 16));
    t.both[k] = _mm_xor_si128(t.low[k], t.high[k]);
  }
  return t;
}

// One run of 16 cells onto 16 pixels. False (nothing done) when a cell is 32 or more. Cells from 16
// take their plane bytes from `high` by the low four bits; the second shuffle, of `both`, undoes
// that for cells below 16 only: adding 0x70 sets the bit that makes a shuffle give 0 for exactly
// the cells of 16 and more.
__attribute__((target("ssse3"), always_inline)) inline bool drawSmallRun(const SmallTable& t,
                                                                         const uint8_t* cells,
                                                                         uint32_t* line) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  const __m128i zero = _mm_setzero_si128();
  const __m128i above15 = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xF0)));
  __m128i b[4];
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(above15, zero)) == 0xFFFF) {
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) b[k] = _mm_shuffle_epi8(t.low[k], v);
  } else {
    const __m128i above31 = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xE0)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(above31, zero)) != 0xFFFF) return false;
    const __m128i lowOnly = _mm_add_epi8(v, _mm_set1_epi8(0x70));
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      b[k] = _mm_xor_si128(_mm_shuffle_epi8(t.high[k], v), _mm_shuffle_epi8(t.both[k], lowOnly));
    }
  }
  const __m128i lo01 = _mm_unpacklo_epi8(b[0], b[1]);
  const __m128i hi01 = _mm_unpackhi_epi8(b[0], b[1]);
  const __m128i lo23 = _mm_unpacklo_epi8(b[2], b[3]);
  const __m128i hi23 = _mm_unpackhi_epi8(b[2], b[3]);
  const __m128i p[4] = {_mm_unpacklo_epi16(lo01, lo23), _mm_unpackhi_epi16(lo01, lo23),
                        _mm_unpacklo_epi16(hi01, hi23), _mm_unpackhi_epi16(hi01, hi23)};
  __m128i* out = reinterpret_cast<__m128i*>(line);
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) _mm_storeu_si128(out + k, p[k]);
  return true;
}

// drawRegionPlain with the lookups of 16 cells below 32 by shuffles.
__attribute__((target("ssse3"))) bool drawRegionShuffled(const CellRegion& g) {
  const SmallTable small = smallTable(g.table);
  for (int r = g.height - g.h; r < g.height; ++r) {
    const uint8_t* row = g.row(r);
    uint8_t* known = g.knownRow(r);
    uint32_t* line = g.line(r);
    for (int x0 = 0; x0 < g.w; x0 += kSegment) {
      for (uint64_t rest = g.narrowRuns(r, x0, std::min(kSegment, g.w - x0)); rest != 0;
           rest &= rest - 1) {
        const int x = x0 + __builtin_ctzll(rest) * kRun;
        const int k = std::min(kRun, g.w - x);
        noteDrawn(known + x, row + x, k);
        if (k == kRun && drawSmallRun(small, row + x, line + x)) continue;
        for (int i = x; i < x + k; ++i) line[i] = g.table[row[i]];
      }
    }
  }
  return false;
}

// One run of 16 cells below 8 onto 16 pixels with AVX2: the cells widened
// to 32 bits, two permutes of the table's first 8 entries. False (nothing
// done) when a cell is 8 or more.
__attribute__((target("avx2"), always_inline)) inline bool drawTinyRun(__m256i first8,
                                                                       const uint8_t* cells,
                                                                       uint32_t* line) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  if (!_mm_testz_si128(v, _mm_set1_epi8(static_cast<char>(0xF8)))) return false;
  const __m256i low = _mm256_cvtepu8_epi32(v);
  const __m256i high = _mm256_cvtepu8_epi32(_mm_unpackhi_epi64(v, v));
  __m256i* out = reinterpret_cast<__m256i*>(line);
  _mm256_storeu_si256(out, _mm256_permutevar8x32_epi32(first8, low));
  _mm256_storeu_si256(out + 1, _mm256_permutevar8x32_epi32(first8, high));
  return true;
}

// changedRunsNarrow with AVX2: 32 cells a step, a bit for each 8 by one
// compare, the bit pairs of up to 32 runs made the runs' bits at once.
__attribute__((target("avx2"), always_inline)) inline uint64_t changedRunsAvx2(const uint8_t* cells,
                                                                               const uint8_t* known,
                                                                               int n) {
  const int full = n / kRun;
  uint64_t bits = 0;
  for (int first = 0; first < full; first += 32) {
    const int end = std::min(full, first + 32);
    uint64_t equal = 0;
    int i = first;
    for (; i + 2 <= end; i += 2) {
      const size_t at = static_cast<size_t>(i) * kRun;
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + at));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(known + at));
      const unsigned m =
          static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(a, b))));
      equal |= uint64_t{m} << (2 * (i - first));
    }
    if (i < end) {
      const size_t at = static_cast<size_t>(i) * kRun;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(known + at));
      const unsigned m =
          static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(_mm_cmpeq_epi64(a, b))));
      equal |= uint64_t{m} << (2 * (i - first));
    }
    // A run is as it was when both its bits are set; its bit 2k goes to k.
    uint64_t x = ~(equal & (equal >> 1)) & 0x5555555555555555u;
    x = (x | x >> 1) & 0x3333333333333333u;
    x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Fu;
    x = (x | x >> 4) & 0x00FF00FF00FF00FFu;
    x = (x | x >> 8) & 0x0000FFFF0000FFFFu;
    x = (x | x >> 16) & 0x00000000FFFFFFFFu;
    const int count = end - first;
    bits |= (count == 32 ? x : x & ((uint64_t{1} << count) - 1)) << first;
  }
  if (full * kRun < n) {
    const size_t rest = static_cast<size_t>(n - full * kRun);
    bits |= uint64_t{std::memcmp(cells + full * kRun, known + full * kRun, rest) != 0} << full;
  }
  return bits;
}

// drawRegionShuffled where the processor has AVX2: runs of cells below 8
// (Life's, Brain's, Vote's) by drawTinyRun, four shuffles fewer than the
// byte planes' twelve.
__attribute__((target("avx2"))) bool drawRegionPermuted(const CellRegion& g) {
  const SmallTable small = smallTable(g.table);
  const __m256i first8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g.table));
  for (int r = g.height - g.h; r < g.height; ++r) {
    const uint8_t* row = g.row(r);
    uint8_t* known = g.knownRow(r);
    uint32_t* line = g.line(r);
    for (int x0 = 0; x0 < g.w; x0 += kSegment) {
      const int n = std::min(kSegment, g.w - x0);
      const uint64_t runs =
          g.reuse ? changedRunsAvx2(row + x0, known + x0, n) | g.overdrawnRuns(r, x0, n)
                  : g.narrowRuns(r, x0, n);
      for (uint64_t rest = runs; rest != 0; rest &= rest - 1) {
        const int x = x0 + __builtin_ctzll(rest) * kRun;
        const int k = std::min(kRun, g.w - x);
        noteDrawn(known + x, row + x, k);
        if (k == kRun &&
            (drawTinyRun(first8, row + x, line + x) || drawSmallRun(small, row + x, line + x))) {
          continue;
        }
        for (int i = x; i < x + k; ++i) line[i] = g.table[row[i]];
      }
    }
  }
  return false;
}

// Which runs of n <= kSegment cells differ from the cells drawn last, as
// the low bits of a word; and the largest cell kept in `largest`. Each 64
// cells give a bit per 8 by one compare; the bit pairs of eight such
// blocks become the bits of 32 runs. Bytes past n are zero on both sides,
// so they compare equal.
__attribute__((target("avx512f,avx512bw,bmi2"), always_inline)) inline uint64_t changedRuns(
    const uint8_t* cells, const uint8_t* known, int n, bool reuse, __m512i& largest) {
  constexpr int kBlock = 4 * kRun;
  constexpr uint64_t kPairs = 0x5555555555555555u;
  // The bits of the first and the second 512 cells, kept in registers: an
  // array indexed by the block would chain every block to the one before
  // through memory.
  uint64_t eights[2] = {0, 0};
  for (int half = 0; half < 2; ++half) {
    const int end = std::min(n, (half + 1) * 8 * kBlock);
    uint64_t bits = 0;
    int x = half * 8 * kBlock;
    for (int j = 0; x + kBlock <= end; x += kBlock, j += 8) {
      const __m512i now = _mm512_loadu_si512(cells + x);
      largest = _mm512_max_epu8(largest, now);
      const __mmask8 m =
          reuse ? _mm512_cmpneq_epi64_mask(now, _mm512_loadu_si512(known + x)) : __mmask8{0xFF};
      bits |= uint64_t{m} << j;
    }
    if (x < end) {
      const __mmask64 in = (__mmask64{1} << (end - x)) - 1;
      const __m512i now = _mm512_maskz_loadu_epi8(in, cells + x);
      largest = _mm512_max_epu8(largest, now);
      const __mmask8 m = reuse
                             ? _mm512_cmpneq_epi64_mask(now, _mm512_maskz_loadu_epi8(in, known + x))
                             : __mmask8{0xFF};
      bits |= uint64_t{m} << (x / 8 % 64);
    }
    eights[half] = bits;
    if (end == n) break;
  }
  const uint64_t runs = _pext_u64(eights[0] | (eights[0] >> 1), kPairs) |
                        (_pext_u64(eights[1] | (eights[1] >> 1), kPairs) << 32);
  // Runs past n (the last 8 cells' bit pair may be half outside) are cut.
  const int count = (n + kRun - 1) / kRun;
  return count == 64 ? runs : runs & ((uint64_t{1} << count) - 1);
}

// One run of 16 cells below 32 through the table's first 32 entries with
// one two-register permute, and the cells noted as drawn.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void drawSmallRunWide(
    __m512i low, __m512i high, const uint8_t* from, uint8_t* known, uint32_t* line) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(known), v);
  _mm512_storeu_si512(line,
                      _mm512_permutex2var_epi32(low, _mm512_maskz_cvtepu8_epi32(0xFFFF, v), high));
}

// drawSmallRunWide for cells whose note is kept packed (packedRuns).
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void drawSmallRunPixels(
    __m512i low, __m512i high, const uint8_t* from, uint32_t* line) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm512_storeu_si512(line,
                      _mm512_permutex2var_epi32(low, _mm512_maskz_cvtepu8_epi32(0xFFFF, v), high));
}

// 64 cells below 4 as 16 32-bit words, four cells in the low byte of
// each: bytes of c0 + 4 c1, then words of those + 16 x the next. Larger
// cells give something, not their value.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i fourCellBytes(
    __m512i cells) {
  const __m512i pairs = _mm512_maddubs_epi16(cells, _mm512_set1_epi16(0x0401));
  return _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00100001));
}

// 64 cells below 4 as 16 bytes, a 32-bit word a run of 16.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m128i packTwoBits(
    __m512i cells) {
  return _mm512_maskz_cvtepi32_epi8(0xFFFF, fourCellBytes(cells));
}

// 256 cells below 4 (at `cells`) as 64 bytes, each run's word where
// packTwoBits puts it: the two rounds of packing narrow four blocks at
// once but leave block j's run l at word 4 l + j, which the permute puts
// back at 4 j + l. Four narrowings a block cost more than this.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i packTwoBitsOf4(
    __m512i c0, __m512i c1, __m512i c2, __m512i c3) {
  const __m512i mixed =
      _mm512_packus_epi16(_mm512_packus_epi32(fourCellBytes(c0), fourCellBytes(c1)),
                          _mm512_packus_epi32(fourCellBytes(c2), fourCellBytes(c3)));
  return _mm512_maskz_permutexvar_epi32(
      0xFFFF, _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15), mixed);
}

// Of 16 runs of cells below 4 noted two bits each at `known`, those that
// differ, their notes taken the new cells' where they do: one compare
// and one store for all 16.
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline __mmask16 packedRuns16(
    const uint8_t* cells, uint8_t* known, __m512i& largest) {
  const __m512i c0 = _mm512_loadu_si512(cells);
  const __m512i c1 = _mm512_loadu_si512(cells + 4 * kRun);
  const __m512i c2 = _mm512_loadu_si512(cells + 8 * kRun);
  const __m512i c3 = _mm512_loadu_si512(cells + 12 * kRun);
  largest =
      _mm512_max_epu8(largest, _mm512_max_epu8(_mm512_max_epu8(c0, c1), _mm512_max_epu8(c2, c3)));
  const __m512i note = packTwoBitsOf4(c0, c1, c2, c3);
  const __mmask16 m = _mm512_cmpneq_epi32_mask(note, _mm512_loadu_si512(known));
  _mm512_mask_storeu_epi32(known, m, note);
  return m;
}

// changedRuns against cells noted two bits each at `known` (one 32-bit
// word a run), which takes the new ones' note where they differ; n is a
// multiple of 16. Where a cell is 4 or more (seen in `largest`) the bits
// mean nothing.
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline uint64_t packedRuns(
    const uint8_t* cells, uint8_t* known, int n, __m512i& largest) {
  uint64_t bits = 0;
  int x = 0;
  for (; x + 16 * kRun <= n; x += 16 * kRun) {
    bits |= uint64_t{packedRuns16(cells + x, known + x / 4, largest)} << (x / kRun);
  }
  for (; x + 4 * kRun <= n; x += 4 * kRun) {
    const __m512i now = _mm512_loadu_si512(cells + x);
    largest = _mm512_max_epu8(largest, now);
    const __m128i note = packTwoBits(now);
    uint8_t* at = known + x / 4;
    const __mmask8 m = _mm_cmpneq_epi32_mask(note, _mm_loadu_si128(reinterpret_cast<__m128i*>(at)));
    _mm_mask_storeu_epi32(at, m, note);
    bits |= uint64_t{m} << (x / kRun);
  }
  if (x < n) {
    const __m512i now = _mm512_maskz_loadu_epi8((__mmask64{1} << (n - x)) - 1, cells + x);
    largest = _mm512_max_epu8(largest, now);
    const __m128i note = packTwoBits(now);
    uint8_t* at = known + x / 4;
    const __mmask8 runs = static_cast<__mmask8>((1u << ((n - x) / kRun)) - 1);
    const __mmask8 m = _mm_mask_cmpneq_epi32_mask(runs, note, _mm_maskz_loadu_epi32(runs, at));
    _mm_mask_storeu_epi32(at, m, note);
    bits |= uint64_t{m} << (x / kRun);
  }
  return bits;
}

// The region's n cells (a multiple of 16), all below 4, noted two bits
// each at `known`.
__attribute__((target("avx512f,avx512bw,avx512vl"))) void packKnown(uint8_t* known,
                                                                    const uint8_t* cells, int n) {
  int x = 0;
  for (; x + 4 * kRun <= n; x += 4 * kRun) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(known + x / 4),
                     packTwoBits(_mm512_loadu_si512(cells + x)));
  }
  if (x < n) {
    const __m128i note =
        packTwoBits(_mm512_maskz_loadu_epi8((__mmask64{1} << (n - x)) - 1, cells + x));
    _mm_mask_storeu_epi32(known + x / 4, static_cast<__mmask8>((1u << ((n - x) / kRun)) - 1), note);
  }
}

// drawSmallRunWide for the cells of `in` (all 16 but at a ragged row end).
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline void drawSmallRunMasked(
    __m512i low, __m512i high, const uint8_t* from, uint8_t* known, uint32_t* line, __mmask16 in) {
  const __m128i v = _mm_maskz_loadu_epi8(in, from);
  _mm_mask_storeu_epi8(known, in, v);
  _mm512_mask_storeu_epi32(
      line, in, _mm512_permutex2var_epi32(low, _mm512_maskz_cvtepu8_epi32(0xFFFF, v), high));
}

// The colour table in 16 registers of 16 entries.
struct WideTable {
  __m512i part[16];
};

// The first 32 x pairs entries of the table.
template <int pairs>
__attribute__((target("avx512f"), always_inline)) inline WideTable wideTable(
    const uint32_t* table) {
  WideTable t;
#pragma GCC unroll 16
  for (int i = 0; i < 2 * pairs; ++i) t.part[i] = _mm512_loadu_si512(table + 16 * i);
  return t;
}

// How many pairs of the table's registers cells up to the largest in
// `largest` need, 32 or more: 2 below 64, 4 below 128, else 8.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline int pairsFor(__m512i largest) {
  if (_mm512_cmpgt_epu8_mask(largest, _mm512_set1_epi8(63)) == 0) return 2;
  if (_mm512_cmpgt_epu8_mask(largest, _mm512_set1_epi8(127)) == 0) return 4;
  return 8;
}

// The n results of a run's permutes narrowed to one in p[0]: at each level
// the cells' next higher bit chooses between neighbours. The levels are
// unrolled by the template rather than by a loop annotation, which builds
// with sanitizers could not honour.
template <int n, int bit>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void blendTree(__m512i* p,
                                                                                 __m512i index) {
  if constexpr (n > 1) {
    const __mmask16 upper = _mm512_test_epi32_mask(index, _mm512_set1_epi32(bit));
#pragma GCC unroll 4
    for (int k = 0; k < n / 2; ++k) p[k] = _mm512_mask_blend_epi32(upper, p[2 * k], p[2 * k + 1]);
    blendTree<n / 2, 2 * bit>(p, index);
  }
}

// One run of cells below 32 x pairs, 2 pairs or more (those of `in`: all 16
// but at a ragged row end) through the table: each pair of registers is one two-register
// permute, and the cells' bits 5, 6 and 7 choose among the results; the
// cells are noted as drawn.
template <int pairs>
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline void drawRunWide(
    const WideTable& t, const uint8_t* from, uint8_t* known, uint32_t* line, __mmask16 in) {
  const __m128i bytes = _mm_maskz_loadu_epi8(in, from);
  _mm_mask_storeu_epi8(known, in, bytes);
  const __m512i index = _mm512_maskz_cvtepu8_epi32(0xFFFF, bytes);
  __m512i p[pairs];
#pragma GCC unroll 8
  for (int k = 0; k < pairs; ++k) {
    p[k] = _mm512_permutex2var_epi32(t.part[2 * k], index, t.part[2 * k + 1]);
  }
  blendTree<pairs, 32>(p, index);
  _mm512_mask_storeu_epi32(line, in, p[0]);
}

// Of the runs in `word`, those with a cell of 32 or more, found without a
// branch on each: most runs of a group with such a cell may have none (a
// Tumbit's pen writes a large value here and there into Life), and they
// take a single permute.
template <typename CellsOf>
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline uint64_t largeRuns(
    uint64_t word, CellsOf cellsOf) {
  uint64_t large = 0;
  for (; word != 0; word &= word - 1) {
    const int b = __builtin_ctzll(word);
    __mmask16 in = 0xFFFF;
    const uint8_t* from = cellsOf(b, in);
    const __m128i v = _mm_maskz_loadu_epi8(in, from);
    large |= uint64_t{_mm_cmpgt_epu8_mask(v, _mm_set1_epi8(31)) != 0} << b;
  }
  return large;
}

// The runs of a group of whole rows (drawRegionWide's first layout).
template <int pairs>
[[gnu::noinline]] __attribute__((target("avx512f,avx512bw,avx512vl"))) void drawGroupRuns(
    const uint32_t* table, uint64_t word, const uint8_t* cells, uint8_t* known, uint32_t* lines,
    const int32_t* lineAt) {
  const WideTable t = wideTable<pairs>(table);
  const uint64_t large = largeRuns(word, [&](int b, __mmask16&) { return cells + b * kRun; });
  for (uint64_t rest = word & ~large; rest != 0; rest &= rest - 1) {
    const int b = __builtin_ctzll(rest);
    drawRunWide<1>(t, cells + b * kRun, known + b * kRun, lines + lineAt[b], 0xFFFF);
  }
  for (uint64_t rest = word & large; rest != 0; rest &= rest - 1) {
    const int b = __builtin_ctzll(rest);
    drawRunWide<pairs>(t, cells + b * kRun, known + b * kRun, lines + lineAt[b], 0xFFFF);
  }
}

// drawRowRuns' runs in `runs`, all below 32 x pairs.
template <int pairs>
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline void drawRowRunSet(
    const WideTable& t, uint64_t runs, const uint8_t* const* cells, uint8_t* const* known,
    uint32_t* const* lines, int k, int rowShift) {
  const int rowBits = 1 << rowShift;
  for (; runs != 0; runs &= runs - 1) {
    const int bit = __builtin_ctzll(runs);
    const int j = bit >> rowShift;
    const int x = (bit & (rowBits - 1)) * kRun;
    const int count = std::min(kRun, k - x);
    const __mmask16 in = static_cast<__mmask16>((1u << count) - 1);
    drawRunWide<pairs>(t, cells[j] + x, known[j] + x, lines[j] + x, in);
  }
}

// The runs of up to four rows of k cells each, row j's from bit
// j << rowShift (drawRegionWide's other layout).
template <int pairs>
[[gnu::noinline]] __attribute__((target("avx512f,avx512bw,avx512vl"))) void drawRowRuns(
    const uint32_t* table, uint64_t word, const uint8_t* const* cells, uint8_t* const* known,
    uint32_t* const* lines, int k, int rowShift) {
  const WideTable t = wideTable<pairs>(table);
  const int rowBits = 1 << rowShift;
  auto at = [&](int bit, __mmask16& in) {
    const int x = (bit & (rowBits - 1)) * kRun;
    in = static_cast<__mmask16>((1u << std::min(kRun, k - x)) - 1);
    return cells[bit >> rowShift] + x;
  };
  const uint64_t large = largeRuns(word, at);
  drawRowRunSet<1>(t, word & ~large, cells, known, lines, k, rowShift);
  drawRowRunSet<pairs>(t, word & large, cells, known, lines, k, rowShift);
}

// drawGroupRuns and drawRowRuns for a group with a cell of 32 or more,
// through as much of the table as its largest cell needs.
[[gnu::noinline]] __attribute__((target("avx512f,avx512bw"))) void drawLargeGroupRuns(
    const uint32_t* table, __m512i largest, uint64_t word, const uint8_t* cells, uint8_t* known,
    uint32_t* lines, const int32_t* lineAt) {
  switch (pairsFor(largest)) {
    case 2:
      drawGroupRuns<2>(table, word, cells, known, lines, lineAt);
      break;
    case 4:
      drawGroupRuns<4>(table, word, cells, known, lines, lineAt);
      break;
    default:
      drawGroupRuns<8>(table, word, cells, known, lines, lineAt);
  }
}

[[gnu::noinline]] __attribute__((target("avx512f,avx512bw"))) void drawLargeRowRuns(
    const uint32_t* table, __m512i largest, uint64_t word, const uint8_t* const* cells,
    uint8_t* const* known, uint32_t* const* lines, int k, int rowShift) {
  switch (pairsFor(largest)) {
    case 2:
      drawRowRuns<2>(table, word, cells, known, lines, k, rowShift);
      break;
    case 4:
      drawRowRuns<4>(table, word, cells, known, lines, k, rowShift);
      break;
    default:
      drawRowRuns<8>(table, word, cells, known, lines, k, rowShift);
  }
}

// The runs of a region's n cells (a multiple of 16, at most a grid's)
// that differ from their notes, packed as in packedRuns, as bits of
// `map` (run i at bit i), in one pass of 16 runs a step.
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline void packedRegionRuns(
    const uint8_t* cells, uint8_t* known, int n, uint64_t* map, __m512i& largest) {
  constexpr int kStep = 16 * kRun;
  char* entries = reinterpret_cast<char*>(map);
  int i = 0;
  for (; (i + 1) * kStep <= n; ++i) {
    const __mmask16 m = packedRuns16(cells + i * kStep, known + i * kStep / 4, largest);
    std::memcpy(entries + 2 * i, &m, 2);
  }
  if (i * kStep < n) {
    const auto m = static_cast<uint16_t>(
        packedRuns(cells + i * kStep, known + i * kStep / 4, n - i * kStep, largest));
    std::memcpy(entries + 2 * i, &m, 2);
  }
}

// The changed and overdrawn runs of the group of whole rows from region
// row r0 (drawWholeRows).
template <bool reuse, bool packed>
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"), always_inline)) inline uint64_t groupRuns(
    const CellRegion& g, int r0, int groupCells, __m512i& largest) {
  const int row = g.height - g.h + r0;
  const int k = std::min(groupCells, (g.h - r0) * g.w);
  const uint64_t changed =
      packed ? packedRuns(g.row(row), g.knownRow(g.height - g.h) + r0 * g.w / 4, k, largest)
             : changedRuns(g.row(row), g.knownRow(row), k, reuse, largest);
  return changed | g.overdrawnRuns(row, 0, k);
}

// drawRegionWide where the region's rows follow each other in the grid and
// hold whole runs: as many whole rows as 64 runs hold make a group; bit b
// of a group's word is its run b, whose cells start at 16 b from the
// group's first cell and whose pixels at pixelAt[b] bytes from the
// group's first line. The runs of the group after the one being drawn are
// found before it is drawn: the branch that ends a group's drawing is
// mispredicted whatever it guesses, and the next group's loads, issued
// ahead of it, are then not thrown away with it but overlap the drawing.
// The table's registers are loaded here, not passed in: a function given
// 512-bit arguments returns without clearing the registers' upper halves,
// and the rule step's SSE code after it then ran three times slower.
// While every cell of the region is below 4 (Life's, Brain's), the cells
// drawn last are kept two bits each (`packed`): the compare then reads a
// quarter of the bytes back and stores the notes that changed itself, and
// a run drawn stores none. Returns whether the notes are left packed.
template <bool reuse, bool packed>
__attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2"))) bool drawWholeRows(
    const CellRegion& g) {
  const __m512i low = _mm512_loadu_si512(g.table);
  const __m512i high = _mm512_loadu_si512(g.table + 16);
  const int n = g.w;
  const int firstRow = g.height - g.h;
  const __m512i limit = _mm512_set1_epi8(31);
  const __m512i twoBits = _mm512_set1_epi8(3);
  const int runsPerRow = n / kRun;
  const int rowsPerGroup = 64 / runsPerRow;
  const int groupCells = rowsPerGroup * n;
  // Row by row: a division a run cost a twentieth of Brain's drawing.
  int32_t lineAt[64];
  ptrdiff_t pixelAt[64];
  for (int j = 0, b = 0; j < rowsPerGroup; ++j) {
    for (int c = 0; c < runsPerRow; ++c, ++b) {
      lineAt[b] = -j * g.stride + c * kRun;
      pixelAt[b] = static_cast<ptrdiff_t>(lineAt[b]) * static_cast<ptrdiff_t>(sizeof(uint32_t));
    }
  }
  // With the notes packed and few runs changing (Life's tenth), the
  // region is compared first, in one pass: finding each group's runs just
  // before its drawing (as below) leaves each group a remainder of less
  // than 16 runs to compare in smaller steps, which cost Life's drawing a
  // tenth more. With many (Brain's third) the overlap below gains more.
  bool whole = false;
  int32_t drawn = 0;
  if (reuse && packed && g.sparse) {
    uint64_t map[kCaCapacity / kRun / 64 + 2] = {};
    __m512i largest = _mm512_setzero_si512();
    packedRegionRuns(g.row(firstRow), g.knownRow(firstRow), g.h * n, map, largest);
    // Once a cell of 4 or more turns up, the notes say nothing more: all
    // is drawn whole below.
    whole = _mm512_cmpgt_epu8_mask(largest, twoBits) != 0;
    if (!whole) {
      for (int r0 = 0; r0 < g.h; r0 += rowsPerGroup) {
        const int row = firstRow + r0;
        const int k = std::min(groupCells, (g.h - r0) * n);
        const int runs = k / kRun;
        uint64_t word = bitsFrom(map, r0 * runsPerRow);
        if (runs < 64) word &= (uint64_t{1} << runs) - 1;
        word |= g.overdrawnRuns(row, 0, k);
        drawn += __builtin_popcountll(word);
        const uint8_t* cells = g.row(row);
        char* pixels = reinterpret_cast<char*>(g.line(row));
        for (uint64_t rest = word; rest != 0; rest &= rest - 1) {
          const uint64_t b = static_cast<uint64_t>(__builtin_ctzll(rest));
          drawSmallRunPixels(low, high, cells + b * kRun,
                             reinterpret_cast<uint32_t*>(pixels + pixelAt[b]));
        }
      }
      *g.drawnRuns = drawn;
      return true;
    }
  }
  // With the notes packed and a cell of 4 or more, every group is drawn
  // whole.
  __m512i seen = _mm512_setzero_si512();
  __m512i largest = _mm512_setzero_si512();
  uint64_t word = groupRuns<reuse, packed>(g, 0, groupCells, largest);
  for (int r0 = 0; r0 < g.h; r0 += rowsPerGroup) {
    __m512i nextLargest = _mm512_setzero_si512();
    const uint64_t nextWord =
        r0 + rowsPerGroup < g.h
            ? groupRuns<reuse, packed>(g, r0 + rowsPerGroup, groupCells, nextLargest)
            : 0;
    const int row = firstRow + r0;
    const uint8_t* cells = g.row(row);
    uint8_t* known = g.knownRow(row);
    uint32_t* lines = g.line(row);
    seen = _mm512_max_epu8(seen, largest);
    if (packed) {
      whole = whole || _mm512_cmpgt_epu8_mask(largest, twoBits) != 0;
      if (whole) {
        const int runs = std::min(groupCells, (g.h - r0) * n) / kRun;
        word = runs >= 64 ? ~uint64_t{0} : (uint64_t{1} << runs) - 1;
      }
    }
    drawn += __builtin_popcountll(word);
    if (_mm512_cmpgt_epu8_mask(largest, limit) != 0) {
      // Its byte notes land on the packed ones only once they are given up.
      drawLargeGroupRuns(g.table, largest, word, cells, known, lines, lineAt);
    } else {
      char* pixels = reinterpret_cast<char*>(lines);
      for (uint64_t rest = word; rest != 0; rest &= rest - 1) {
        const uint64_t b = static_cast<uint64_t>(__builtin_ctzll(rest));
        uint32_t* line = reinterpret_cast<uint32_t*>(pixels + pixelAt[b]);
        if (packed) {
          drawSmallRunPixels(low, high, cells + b * kRun, line);
        } else {
          drawSmallRunWide(low, high, cells + b * kRun, known + b * kRun, line);
        }
      }
    }
    word = nextWord;
    largest = nextLargest;
  }
  *g.drawnRuns = drawn;
  uint8_t* known = g.knownRow(firstRow);
  const uint8_t* cells = g.row(firstRow);
  if (packed) {
    if (!whole) return true;
    // Every run now shows its cells: noted again a byte a cell.
    std::memcpy(known, cells, static_cast<size_t>(g.h) * n);
    return false;
  }
  if (_mm512_cmpgt_epu8_mask(seen, twoBits) != 0) return false;
  packKnown(known, cells, g.h * n);
  return true;
}

// With AVX-512, 64 runs at a time: first, without a branch on what it
// finds, which of them differ from what was drawn (changedRuns); then only
// those, each in a permute or a few and one store, while their cells are
// still at hand. Whatever the share of changed runs (a tenth for settled
// Life, a third for Brain), no branch guesses at a run and no unchanged run
// is touched. Where the region's rows follow each other in the grid and
// hold whole runs (the grid no wider than the surface and than 1024 cells,
// its width a multiple of 16: 240 x 240 and most others) as many whole rows
// as 64 runs hold are compared as one stretch of cells, and a run's pixels
// are found from its bit by a table rather than a division; otherwise 4,
// 2 or 1 rows, or a part of one, make the 64 runs, a ragged row end drawn
// through masks. The largest cell of the 64 runs says how much of the
// table they need: one permute a run below 32 (Life, Brain, Zhabotinsky and
// most others), more for Faders' cells up to 64 and Rug's, Melt's and
// Ranch's of any value.
__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))) bool drawRegionWide(const CellRegion& g) {
  const int n = g.w;
  const int firstRow = g.height - g.h;
  // The first 32 entries stay in registers: loaded again for each run,
  // they would wait on the stores before them.
  const __m512i low = _mm512_loadu_si512(g.table);
  const __m512i high = _mm512_loadu_si512(g.table + 16);
  const __m512i limit = _mm512_set1_epi8(31);
  if (wholeRows(n, g.width)) {
    if (!g.reuse) return drawWholeRows<false, false>(g);
    return g.packed ? drawWholeRows<true, true>(g) : drawWholeRows<true, false>(g);
  } else {
    const int runsPerRow = (n + kRun - 1) / kRun;
    int rowBits = 16;
    while (rowBits < runsPerRow && rowBits < 64) rowBits *= 2;
    const int rowsPerWord = 64 / rowBits;
    const int rowShift = __builtin_ctz(static_cast<unsigned>(rowBits));
    for (int r0 = 0; r0 < g.h; r0 += rowsPerWord) {
      const int rows = std::min(rowsPerWord, g.h - r0);
      for (int x0 = 0; x0 < n; x0 += kSegment) {
        const int k = std::min(kSegment, n - x0);
        const uint8_t* cells[4];
        uint8_t* known[4];
        uint32_t* lines[4];
        uint64_t word = 0;
        __m512i largest = _mm512_setzero_si512();
        for (int j = 0; j < rows; ++j) {
          const int r = firstRow + r0 + j;
          cells[j] = g.row(r) + x0;
          known[j] = g.knownRow(r) + x0;
          lines[j] = g.line(r) + x0;
          word |= (changedRuns(cells[j], known[j], k, g.reuse, largest) | g.overdrawnRuns(r, x0, k))
                  << (j * rowBits);
        }
        if (_mm512_cmpgt_epu8_mask(largest, limit) != 0) {
          drawLargeRowRuns(g.table, largest, word, cells, known, lines, k, rowShift);
          continue;
        }
        for (uint64_t rest = word; rest != 0; rest &= rest - 1) {
          const int bit = __builtin_ctzll(rest);
          const int j = bit >> rowShift;
          const int x = (bit & (rowBits - 1)) * kRun;
          const __mmask16 in = static_cast<__mmask16>((1u << std::min(kRun, k - x)) - 1);
          drawSmallRunMasked(low, high, cells[j] + x, known[j] + x, lines[j] + x, in);
        }
      }
    }
  }
  return false;
}
#endif

// Puts cells through the colour table onto the surface lines. A generation
// mostly repeats its predecessor: while nothing else has drawn on the
// surface since the last one, only runs of cells that changed are drawn
// again; and these go through the table a vector at a time where the cells
// allow. Either way the surface ends as a lookup per pixel would leave it.
// A drawer returns whether it left `known` packed.
using RegionDrawer = bool (*)(const CellRegion& g);

bool shufflesAvailable() {
#if TUMBITS_CA_VECTOR
  static const bool available = __builtin_cpu_supports("ssse3");
  return available;
#else
  return false;
#endif
}

bool avx2Available() {
#if TUMBITS_CA_VECTOR
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

bool wideAvailable() {
#if TUMBITS_CA_VECTOR
  static const bool available =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
  return available;
#else
  return false;
#endif
}

#if TUMBITS_CA_VECTOR
#define TUMBITS_CA_WIDE_DRAWER(d) ((d) == drawRegionWide)
#else
#define TUMBITS_CA_WIDE_DRAWER(d) false
#endif

RegionDrawer regionDrawer(CaDrawing drawing) {
#if TUMBITS_CA_VECTOR
  if (drawing == CaDrawing::Widest && wideAvailable()) return drawRegionWide;
  if ((drawing == CaDrawing::Widest || drawing == CaDrawing::Permute) && avx2Available()) {
    return drawRegionPermuted;
  }
  if (drawing != CaDrawing::Plain && shufflesAvailable()) return drawRegionShuffled;
#endif
  (void)drawing;
  return drawRegionPlain;
}

void drawCells(Model& m, const uint8_t* cells, int width, int height, int w, int h,
               CaDrawing drawing) {
  WorldSurface& s = m.behaviour.surface;
  CaShownPicture& shown = m.ca.shown;
  const uint32_t* table = m.ca.automaton.colourTable;
  // Whatever drew on the surface since, unless it noted the pixels it drew,
  // may have drawn over any of the picture.
  const RegionDrawer drawer = regionDrawer(drawing);
  // Notes kept packed are read only by the drawing that packs them.
  const bool notesReadable =
      !shown.packed || (TUMBITS_CA_WIDE_DRAWER(drawer) && wholeRows(w, width));
  const bool reuse = shown.valid && notesReadable && shown.pixels == s.pixels.data() &&
                     s.writes - shown.surfaceWrites == s.notedWrites - shown.notedWrites &&
                     shown.gridWidth == width && shown.gridHeight == height &&
                     shown.shownWidth == w && shown.shownHeight == h &&
                     std::memcmp(shown.table, table, sizeof shown.table) == 0;
  if (!reuse) {
    std::memcpy(shown.table, table, sizeof shown.table);
    shown.pixels = s.pixels.data();
    shown.gridWidth = static_cast<int16_t>(width);
    shown.gridHeight = static_cast<int16_t>(height);
    shown.shownWidth = static_cast<int16_t>(w);
    shown.shownHeight = static_cast<int16_t>(h);
  }
  const uint64_t* overdrawn = reuse && shown.anyOverdrawn ? shown.overdrawn : nullptr;
  const bool sparse = shown.drawnRuns * 4 < w / kRun * h;
  const CellRegion region{
      table,   cells,           shown.cells, reuse, overdrawn, s.pixels.data(),
      s.width, width,           height,      w,     h,         reuse && shown.packed,
      sparse,  &shown.drawnRuns};
  shown.packed = drawer(region);
  if (shown.anyOverdrawn) {
    std::memset(shown.overdrawn, 0, sizeof shown.overdrawn);
    shown.anyOverdrawn = false;
  }
  shown.surfaceWrites = s.writes;
  shown.notedWrites = s.notedWrites;
  shown.valid = true;
}

void showUnstretched(Model& m, const uint8_t* cells, int width, int height, CaDrawing drawing) {
  WorldSurface& s = m.behaviour.surface;
  // A grid resized beyond the world shows only the part that fits.
  const int w = std::min(width, s.width);
  const int h = std::min(height, s.height);
  drawCells(m, cells, width, height, w, h, drawing);
  CaWindowPiece pieces[4];
  const int n =
      windowPieces(w, h, m.world.viewOriginX, m.world.viewOriginY, s.width, s.height, pieces);
  for (int i = 0; i < n; ++i) blockToWindow(m, pieces[i].source, pieces[i].wx, pieces[i].wy);
}

void showStretched(Model& m, const uint8_t* cells, int width, int height) {
  WorldSurface& s = m.behaviour.surface;
  // The stretched picture covers the unstretched one's pixels.
  m.ca.shown.valid = false;
  const int dw = stretchFactor(width, m.platform->clientWidth()) * width;
  const int dh = stretchFactor(height, m.platform->clientHeight()) * height;
  CaStretchPiece pieces[4];
  stretchPieces(width, height, dw, dh, m.world.viewOriginX, m.world.viewOriginY, s.width, s.height,
                pieces);
  for (const CaStretchPiece& p : pieces) stretchToSurface(m, cells, width, height, p);
  CaRect shown{0, 0, std::min(dw, s.width), std::min(dh, s.height)};
  blockToWindow(m, shown, 0, 0);
}

}  // namespace

int stretchFactor(int cells, int client) {
  int k = 1;
  for (int next = 2; next <= 999; ++next) {
    if (next * cells > client) break;
    k = next;
  }
  return k;
}

int windowPieces(int width, int height, int sx, int sy, int worldWidth, int worldHeight,
                 CaWindowPiece (&pieces)[4]) {
  if (width <= 0 || height <= 0 || worldWidth <= 0 || worldHeight <= 0) return 0;
  struct Span {
    int from, to, window;
  };
  // Cut each axis where the view origin falls inside the region.
  auto spans = [](int extent, int origin, int world, Span(&out)[2]) {
    if (origin > 0 && origin < extent) {
      out[0] = {origin, extent, 0};
      out[1] = {0, origin, world - origin};
      return 2;
    }
    out[0] = {0, extent, wrapInto(-origin, world)};
    return 1;
  };
  Span xs[2], ys[2];
  const int nx = spans(width, sx, worldWidth, xs);
  const int ny = spans(height, sy, worldHeight, ys);
  int n = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      pieces[n++] = {{xs[i].from, ys[j].from, xs[i].to - xs[i].from, ys[j].to - ys[j].from},
                     xs[i].window,
                     ys[j].window};
    }
  }
  return n;
}

void stretchPieces(int width, int height, int dw, int dh, int sx, int sy, int worldWidth,
                   int worldHeight, CaStretchPiece (&pieces)[4]) {
  if (sx == 0 && sy == 0) {
    pieces[0] = {{0, 0, width, height}, {0, 0, dw, dh}};
    for (int i = 1; i < 4; ++i) pieces[i] = {};
    return;
  }
  // 32-bit integer arithmetic, truncating, as the split is defined.
  const int32_t c = static_cast<int32_t>(width) * sx / worldWidth;
  const int32_t r = static_cast<int32_t>(height) * sy / worldHeight;
  const int32_t a = static_cast<int32_t>(dw) * (worldWidth - sx) / worldWidth;
  const int32_t b = static_cast<int32_t>(dh) * (worldHeight - sy) / worldHeight;
  pieces[0] = {{c, r, width - c, height - r}, {0, 0, a, b}};
  pieces[1] = {{0, r, c, height - r}, {a, 0, dw - a, b}};
  pieces[2] = {{c, 0, width - c, r}, {0, b, a, dh - b}};
  pieces[3] = {{0, 0, c, r}, {a, b, dw - a, dh - b}};
}

bool caDrawingAvailable(CaDrawing drawing) {
  switch (drawing) {
    case CaDrawing::Widest:
    case CaDrawing::Plain:
      return true;
    case CaDrawing::Shuffle:
      return shufflesAvailable();
    case CaDrawing::Permute:
      return avx2Available();
  }
  return false;
}

void showGeneration(Model& m, const uint8_t* cells) {
  showGeneration(m, cells, m.ca.drawing);
}

void showGeneration(Model& m, const uint8_t* cells, CaDrawing drawing) {
  const CellularAutomaton& ca = m.ca.automaton;
  const WorldSurface& s = m.behaviour.surface;
  // Without a surface (never allocated) there is nothing to draw on.
  if (s.width <= 0 || s.height <= 0 ||
      s.pixels.size() < static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) {
    return;
  }
  if (m.world.caStretched) {
    // Stretched, the CA runs alone and only the window looks at the picture.
    // While the window holds its picture through a Fast batch, its next
    // frame draws the newest generation itself: drawing each one before
    // that would be drawing over and over what nobody sees.
    const DirectWindow* d = m.platform->directWindow();
    if (d != nullptr && d->hold) return;
    showStretched(m, cells, ca.width, ca.height);
  } else {
    showUnstretched(m, cells, ca.width, ca.height, drawing);
  }
  m.platform->windowChanged();
}

}  // namespace tumbits
