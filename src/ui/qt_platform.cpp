#include "ui/qt_platform.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "ui/frame_workers.h"

namespace tumbits {

QtPlatform::QtPlatform(QSize clientSize) : picture_(clientSize, QImage::Format_RGB32) {
  compareRunsWith(32);
  picture_.fill(Qt::black);
  cacheBits();
  directWindow_ = &direct_;
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::cacheBits() {
  bits_ = reinterpret_cast<uint32_t*>(picture_.bits());
  width_ = picture_.width();
  height_ = picture_.height();
  stride_ = static_cast<int>(picture_.bytesPerLine() / 4);
  direct_.bits = bits_;
  direct_.width = width_;
  direct_.height = height_;
  direct_.stride = stride_;
  tileColumns_ = (width_ + kTileWidth - 1) / kTileWidth;
  tileRows_ = (height_ + kTileHeight - 1) / kTileHeight;
  const size_t tiles = static_cast<size_t>(tileColumns_) * tileRows_;
  tiles_.assign(tiles, 0);
  tilesChanged_ = false;
  bodyTiles_.assign(tiles, 0);
  lastBodyTiles_.assign(tiles, 0);
  compared_.assign(tiles, 0);
  rowsCompared_.assign(static_cast<size_t>(tileRows_), 0);
  half_ = false;
  blockCount_ = 0;
}

void QtPlatform::beginRefresh() {
  std::swap(bodyTiles_, lastBodyTiles_);
  std::fill(bodyTiles_.begin(), bodyTiles_.end(), uint8_t{0});
}

void QtPlatform::beginHalf(int parity) {
  half_ = true;
  blockCount_ = 0;
  for (int r = 0; r < tileRows_; ++r) {
    const size_t first = static_cast<size_t>(r) * tileColumns_;
    uint8_t* row = compared_.data() + first;
    if (r % 2 == (parity & 1)) {
      std::fill(row, row + tileColumns_, uint8_t{1});
      rowsCompared_[static_cast<size_t>(r)] = 1;
      continue;
    }
    // Where a body was, the picture holds it rather than the surface.
    const uint8_t* bodies = lastBodyTiles_.data() + first;
    uint8_t some = 0;
    for (int c = 0; c < tileColumns_; ++c) {
      row[c] = bodies[c];
      some |= bodies[c];
    }
    rowsCompared_[static_cast<size_t>(r)] = some != 0 ? 2 : 0;
  }
}

void QtPlatform::endHalf() {
  half_ = false;
  blockCount_ = 0;
}

void QtPlatform::catchUp(int x, int y, int w, int h) {
  const int c0 = x / kTileWidth, c1 = (x + w - 1) / kTileWidth;
  const int r0 = y / kTileHeight, r1 = (y + h - 1) / kTileHeight;
  bool wrote = false;
  for (int r = r0; r <= r1; ++r) {
    if (rowsCompared_[static_cast<size_t>(r)] == 1) continue;
    uint8_t* row = compared_.data() + static_cast<size_t>(r) * tileColumns_;
    for (int c = c0; c <= c1; ++c) {
      if (row[c] != 0) continue;
      row[c] = 1;
      rowsCompared_[static_cast<size_t>(r)] = 2;
      const int tx = c * kTileWidth, ty = r * kTileHeight;
      for (int b = 0; b < blockCount_; ++b) {
        const Block& k = blocks_[b];
        const int left = std::max(tx, k.x), right = std::min(tx + kTileWidth, k.x + k.w);
        const int top = std::max(ty, k.y), bottom = std::min(ty + kTileHeight, k.y + k.h);
        if (left >= right || top >= bottom) continue;
        wrote |= refreshRows(0, bottom - top, left, top, right - left, left - k.x, top - k.y, k.src,
                             k.stride, false);
      }
    }
  }
  tilesChanged_ |= wrote;
}

void QtPlatform::fillTiles(std::vector<uint8_t>& map, int x, int y, int w, int h) const {
  const int c0 = x / kTileWidth, c1 = (x + w - 1) / kTileWidth;
  const int r0 = y / kTileHeight, r1 = (y + h - 1) / kTileHeight;
  for (int r = r0; r <= r1; ++r) {
    uint8_t* row = map.data() + static_cast<size_t>(r) * tileColumns_;
    std::fill(row + c0, row + c1 + 1, uint8_t{1});
  }
}

void QtPlatform::markTiles(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  fillTiles(tiles_, x, y, w, h);
  tilesChanged_ = true;
}

namespace {

// Whether a run of the picture differs from the surface it shows. Asked for
// whole tile widths nearly always, which go four pixels a compare: half
// of the surface and of the picture or all of them are read every frame.
inline bool runDiffers(const uint32_t* from, const uint32_t* to, int n) {
#if defined(__SSE2__)
  if (n == QtPlatform::kTileWidth) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i diff = _mm_setzero_si128();
    for (int c = 0; c < QtPlatform::kTileWidth; c += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + c));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + c));
      diff = _mm_or_si128(diff, _mm_xor_si128(_mm_or_si128(a, opaque), b));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi32(diff, _mm_setzero_si128())) != 0xFFFF;
  }
#endif
  uint32_t diff = 0;
  for (int c = 0; c < n; ++c) diff |= (0xFF000000u | from[c]) ^ to[c];
  return diff != 0;
}

// The run as the picture shows it: each pixel with its alpha set.
inline void copyOpaque(const uint32_t* from, uint32_t* to, int n) {
#if defined(__SSE2__)
  if (n == QtPlatform::kTileWidth) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (int c = 0; c < QtPlatform::kTileWidth; c += 4) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + c));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + c), _mm_or_si128(a, opaque));
    }
    return;
  }
#endif
  for (int c = 0; c < n; ++c) to[c] = 0xFF000000u | from[c];
}

// A row's whole runs: `runs` runs of a tile's width from `from` and `to`,
// each at a tile's left edge; each that differs is written and its tile
// marked (tiles[k] for run k). Whether any was. Compiled for the widths a
// processor may have; every one leaves the same pixels and marks.
bool rowRunsPlain(const uint32_t* from, uint32_t* to, int runs, uint8_t* tiles) {
  bool wrote = false;
  for (int k = 0; k < runs; ++k, from += QtPlatform::kTileWidth, to += QtPlatform::kTileWidth) {
    if (runDiffers(from, to, QtPlatform::kTileWidth)) {
      copyOpaque(from, to, QtPlatform::kTileWidth);
      tiles[k] = 1;
      wrote = true;
    }
  }
  return wrote;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) bool rowRunsAvx2(const uint32_t* from, uint32_t* to, int runs,
                                                 uint8_t* tiles) {
  constexpr int kVectors = QtPlatform::kTileWidth / 8;
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  bool wrote = false;
  for (int k = 0; k < runs; ++k, from += QtPlatform::kTileWidth, to += QtPlatform::kTileWidth) {
    __m256i shown[kVectors];
    __m256i diff = _mm256_setzero_si256();
    for (int v = 0; v < kVectors; ++v) {
      shown[v] = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 8 * v)),
                                 opaque);
      diff = _mm256_or_si256(
          diff, _mm256_xor_si256(shown[v],
                                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + 8 * v))));
    }
    if (_mm256_testz_si256(diff, diff)) continue;
    for (int v = 0; v < kVectors; ++v) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 8 * v), shown[v]);
    }
    tiles[k] = 1;
    wrote = true;
  }
  return wrote;
}

#endif

// The widest of the compiled widths that this processor has, at most
// `bytes` a vector (16 being the plain one). The compare waits on memory
// more than on its instructions: 64-byte vectors measured no faster than
// 32-byte ones, so there are none.
QtPlatform::RowRuns rowRunsFor(int bytes, int& chosen) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (bytes >= 32 && avx2) {
    chosen = 32;
    return rowRunsAvx2;
  }
#endif
  (void)bytes;
  chosen = 16;
  return rowRunsPlain;
}

}  // namespace

int QtPlatform::compareRunsWith(int bytes) {
  int chosen = 16;
  rowRuns_ = rowRunsFor(bytes, chosen);
  return chosen;
}

bool QtPlatform::clip(int& x0, int& y0, int& w, int& h, int& sx, int& sy) const {
  // Against the picture, moving the source start along with it.
  if (x0 < 0) {
    sx = -x0;
    w += x0;
    x0 = 0;
  }
  if (y0 < 0) {
    sy = -y0;
    h += y0;
    y0 = 0;
  }
  w = std::min(w, width_ - x0);
  h = std::min(h, height_ - y0);
  return w > 0 && h > 0;
}

bool QtPlatform::refreshBlock(int wx, int wy, int w, int h, const uint32_t* src, int srcStride) {
  if (src == nullptr || w <= 0 || h <= 0) return false;
  int x0 = wx, y0 = wy, sx = 0, sy = 0;
  if (!clip(x0, y0, w, h, sx, sy)) return false;
  // Interlaced, the block is kept for the bodies' catching up; one more
  // than there is room for (never, with the view's four pieces) is
  // compared whole and needs none.
  bool chosen = false;
  if (half_ && blockCount_ < static_cast<int>(std::size(blocks_))) {
    blocks_[blockCount_++] =
        Block{x0, y0, w, h, src + static_cast<size_t>(sy) * srcStride + sx, srcStride};
    chosen = true;
  }
  // Below this many pixels waking the helpers costs more than it saves.
  constexpr int64_t kSharedPixels = 1 << 18;
  if (static_cast<int64_t>(w) * h < kSharedPixels) {
    const bool wrote = refreshRows(0, h, x0, y0, w, sx, sy, src, srcStride, chosen);
    tilesChanged_ |= wrote;
    return wrote;
  }
  if (!workers_) workers_ = std::make_unique<FrameWorkers>(FrameWorkers::helpersForThisMachine());
  // The rows go in bands of whole tile rows, so that no two threads write
  // one tile's mark; each thread takes the next band until none is left,
  // so that one that started late or reads slower takes fewer.
  constexpr int kBandTiles = 4;
  constexpr int kBand = kBandTiles * kTileHeight;
  const int firstEnd = std::min(h, (y0 / kBand + 1) * kBand - y0);  // the rest on the grid
  const int bands = 1 + (h - firstEnd + kBand - 1) / kBand;
  std::atomic<int> next{0};
  const int parts = workers_->parts();
  bool wrotePart[4] = {};
  workers_->run([&](int p) {
    for (int b = next.fetch_add(1, std::memory_order_relaxed); b < bands;
         b = next.fetch_add(1, std::memory_order_relaxed)) {
      const int r0 = b == 0 ? 0 : firstEnd + (b - 1) * kBand;
      const int r1 = b == 0 ? firstEnd : std::min(h, r0 + kBand);
      wrotePart[p] |= refreshRows(r0, r1, x0, y0, w, sx, sy, src, srcStride, chosen);
    }
  });
  bool wrote = false;
  for (int p = 0; p < parts; ++p) wrote |= wrotePart[p];
  tilesChanged_ |= wrote;
  return wrote;
}

void QtPlatform::shareRefreshesWith(int helpers) {
  workers_ = std::make_unique<FrameWorkers>(std::clamp(helpers, 0, 3));
}

bool QtPlatform::refreshRows(int r0, int r1, int x0, int y0, int w, int sx, int sy,
                             const uint32_t* src, int srcStride, bool chosen) {
  bool wrote = false;
  for (int r = r0; r < r1; ++r) {
    const int y = y0 + r;
    const uint32_t* from = src + static_cast<size_t>(sy + r) * srcStride + sx;
    uint32_t* to = bits_ + static_cast<size_t>(y) * stride_ + x0;
    const size_t tileRowStart = static_cast<size_t>(y / kTileHeight) * tileColumns_;
    uint8_t* tileRow = tiles_.data() + tileRowStart;
    if (chosen) {
      const uint8_t rows = rowsCompared_[static_cast<size_t>(y / kTileHeight)];
      if (rows == 0) continue;
      if (rows == 2) {
        wrote |= refreshChosenRuns(from, to, x0, w, compared_.data() + tileRowStart, tileRow);
        continue;
      }
    }
    // Runs end at the tiles' edges, so that a run is a tile's row.
    for (int c = 0; c < w;) {
      const int x = x0 + c;
      if (x % kTileWidth == 0 && w - c >= kTileWidth) {
        // Whole runs: nearly all of them, a vector at a time.
        const int runs = (w - c) / kTileWidth;
        wrote |= rowRuns_(from + c, to + c, runs, tileRow + x / kTileWidth);
        c += runs * kTileWidth;
        continue;
      }
      const int n = std::min(kTileWidth - x % kTileWidth, w - c);
      if (runDiffers(from + c, to + c, n)) {
        copyOpaque(from + c, to + c, n);
        tileRow[x / kTileWidth] = 1;
        wrote = true;
      }
      c += n;
    }
  }
  return wrote;
}

bool QtPlatform::refreshChosenRuns(const uint32_t* from, uint32_t* to, int x0, int w,
                                   const uint8_t* compared, uint8_t* tileRow) {
  bool wrote = false;
  for (int c = 0; c < w;) {
    const int x = x0 + c;
    const int n = std::min(kTileWidth - x % kTileWidth, w - c);
    const int tile = x / kTileWidth;
    if (compared[tile] != 0 && runDiffers(from + c, to + c, n)) {
      copyOpaque(from + c, to + c, n);
      tileRow[tile] = 1;
      wrote = true;
    }
    c += n;
  }
  return wrote;
}

QRegion QtPlatform::takeChangedTiles() {
  QRegion changed;
  if (!tilesChanged_) return changed;
  std::vector<QRect> runs;
  for (int r = 0; r < tileRows_; ++r) {
    uint8_t* row = tiles_.data() + static_cast<size_t>(r) * tileColumns_;
    const int top = r * kTileHeight;
    const int height = std::min(kTileHeight, height_ - top);
    runs.clear();
    for (int c = 0; c < tileColumns_;) {
      if (row[c] == 0) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < tileColumns_ && row[c] != 0) row[c++] = 0;
      const int left = first * kTileWidth;
      runs.emplace_back(left, top, std::min(c * kTileWidth, width_) - left, height);
    }
    if (runs.empty()) continue;
    // One band of rectangles side by side, left to right: a valid region
    // as it stands.
    QRegion band;
    band.setRects(runs.data(), static_cast<int>(runs.size()));
    changed += band;
  }
  tilesChanged_ = false;
  return changed;
}

void QtPlatform::windowPixel(int wx, int wy, uint32_t rgb) {
  if (direct_.hold) return;
  if (static_cast<unsigned>(wx) >= static_cast<unsigned>(width_) ||
      static_cast<unsigned>(wy) >= static_cast<unsigned>(height_)) {
    return;
  }
  // Format_RGB32 stores 0xffRRGGBB per pixel.
  bits_[static_cast<size_t>(wy) * stride_ + wx] = 0xFF000000u | rgb;
  dirty_ = true;
}

void QtPlatform::windowBlock(int wx, int wy, int w, int h, const uint32_t* src, int srcStride) {
  if (direct_.hold || src == nullptr || w <= 0 || h <= 0) return;
  int x0 = wx, y0 = wy, sx = 0, sy = 0;
  if (!clip(x0, y0, w, h, sx, sy)) return;
  for (int r = 0; r < h; ++r) {
    // The surface and the picture never overlap: say so, and the row is
    // copied a vector at a time.
    const uint32_t* __restrict from = src + static_cast<size_t>(sy + r) * srcStride + sx;
    uint32_t* __restrict to = bits_ + static_cast<size_t>(y0 + r) * stride_ + x0;
    for (int c = 0; c < w; ++c) to[c] = 0xFF000000u | from[c];
  }
  dirty_ = true;
}

void QtPlatform::windowBody(int picture, bool threeD, int wx, int wy) {
  if (direct_.hold || !hooks_.bodyPicture) return;
  const QImage* img = hooks_.bodyPicture(picture, threeD);
  if (img == nullptr || img->isNull()) return;
  const QImage::Format f = img->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32) return;
  // Body pictures are ARGB32 with transparent corners: copy opaque pixels,
  // clipped to the window once for the whole picture.
  const int c0 = std::max(0, -wx), c1 = std::min(img->width(), width_ - wx);
  const int r0 = std::max(0, -wy), r1 = std::min(img->height(), height_ - wy);
  if (c0 >= c1 || r0 >= r1) return;
  // An interlaced refresh compares the tiles under a body before it is
  // drawn, and the next frame's those it was drawn on.
  if (half_) catchUp(wx + c0, wy + r0, c1 - c0, r1 - r0);
  fillTiles(bodyTiles_, wx + c0, wy + r0, c1 - c0, r1 - r0);
  if (tracking_) {
    markTiles(wx + c0, wy + r0, c1 - c0, r1 - r0);
  } else {
    dirty_ = true;
  }
  const uchar* base = img->constBits();
  const qsizetype line = img->bytesPerLine();
  if (f == QImage::Format_RGB32) {
    // Opaque throughout: whole rows at a time.
    for (int r = r0; r < r1; ++r) {
      const auto* from = reinterpret_cast<const uint32_t*>(base + r * line);
      uint32_t* to = bits_ + static_cast<size_t>(wy + r) * stride_ + wx;
      std::memcpy(to + c0, from + c0, static_cast<size_t>(c1 - c0) * 4);
    }
    return;
  }
  for (int r = r0; r < r1; ++r) {
    const auto* from = reinterpret_cast<const uint32_t*>(base + r * line);
    uint32_t* to = bits_ + static_cast<size_t>(wy + r) * stride_ + wx;
    for (int c = c0; c < c1; ++c) {
      const uint32_t p = from[c];
      if ((p >> 24) != 0) to[c] = 0xFF000000u | p;
    }
  }
}

void QtPlatform::repaintWindow() {
  if (hooks_.repaintWindow) hooks_.repaintWindow();
}

void QtPlatform::scrollViewTo(int x, int y) {
  if (hooks_.scrollViewTo) hooks_.scrollViewTo(x, y);
}

bool QtPlatform::lensRectangle(int& left, int& top, int& right, int& bottom) const {
  if (!lensOn_) return false;
  left = lens_[0];
  top = lens_[1];
  right = lens_[2];
  bottom = lens_[3];
  return true;
}

void QtPlatform::notifyTool(ToolWindow w, int command) {
  if (hooks_.notifyTool) hooks_.notifyTool(w, command);
}

void QtPlatform::showLastFile(const char* name) {
  if (hooks_.showLastFile) hooks_.showLastFile(name);
}

void QtPlatform::refreshLens() {
  if (hooks_.refreshLens) hooks_.refreshLens();
}

bool QtPlatform::lensOn() const {
  return lensOn_;
}

void QtPlatform::playEventSound(int index) {
  if (hooks_.playEventSound) hooks_.playEventSound(index);
}

void QtPlatform::playVoiceNote(int note) {
  if (hooks_.playVoiceNote) hooks_.playVoiceNote(note);
}

void QtPlatform::beep() {
  if (hooks_.beep) {
    hooks_.beep();
  } else {
    QApplication::beep();
  }
}

void QtPlatform::clickNoise() {
  if (hooks_.clickNoise) hooks_.clickNoise();
}

CursorPoint QtPlatform::cursorPosition() const {
  return hooks_.cursorPosition ? hooks_.cursorPosition() : CursorPoint{};
}

void QtPlatform::setCursorPosition(CursorPoint p) {
  if (hooks_.setCursorPosition) hooks_.setCursorPosition(p);
}

void QtPlatform::resizePicture(QSize clientSize) {
  QImage next(clientSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  next.fill(Qt::black);
  picture_ = next;
  cacheBits();
  dirty_ = true;
}

}  // namespace tumbits
