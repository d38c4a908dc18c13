#include "ca/ca_rules.h"

#include <algorithm>
#include <type_traits>

namespace tumbits {

const uint8_t kLifeTable[18] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kBrainTable[27] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2,
                                 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kVoteTable[10] = {0, 0, 0, 0, 1, 0, 1, 1, 1, 1};
const uint8_t kRanchVoteTable[10] = {0, 0, 0, 0, 1, 0, 1, 1, 1, 1};
const uint8_t kRanchOnsetTable[9] = {0, 1, 0, 0, 1, 0, 0, 0, 0};
const uint8_t kRanchLifeTable[18] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kRanchBrainTable[36] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

// --- The rules as written: table look-ups, one cell per call. -------------

uint8_t rugRule(const CellularAutomaton&, uint16_t s, uint8_t) {
  return static_cast<uint8_t>((s / 8 + 1) % 256);
}

uint8_t lifeRule(const CellularAutomaton&, uint16_t s, uint8_t c) {
  return kLifeTable[s + 9 * (c & 1)];
}

// A centre with both low bits set has no row in the table; it only comes
// from Tumbit writes (3 and 7 are the bright green and blue pens). Its low
// bit already makes it count as firing for its neighbours in this
// generation, so it goes on like a firing cell and becomes refractory (2).
uint8_t brainRule(const CellularAutomaton&, uint16_t s, uint8_t c) {
  if ((c & 3) == 3) return 2;
  return kBrainTable[s + 9 * (c & 3)];
}

uint8_t fadersRule(const CellularAutomaton&, uint16_t s, uint8_t c) {
  if (c == 0) return s == 2 ? 1 : 0;
  if (c == 1) return s == 2 ? 1 : 4;
  return c < 64 ? static_cast<uint8_t>(c + 2) : 0;
}

uint8_t zhabotinskyRule(const CellularAutomaton&, uint16_t s, uint8_t c) {
  if (c == 0) return s < 5 ? 0 : (s < 100 ? 2 : 3);
  if (c <= 30) {
    const uint8_t raised = static_cast<uint8_t>(s / 8 + 5);  // 8-bit on purpose
    return raised < 31 ? raised : 31;
  }
  return 0;
}

uint8_t meltRule(const CellularAutomaton&, uint16_t s, uint8_t) {
  return static_cast<uint8_t>(s / 8);
}

uint8_t voteRule(const CellularAutomaton&, uint16_t s, uint8_t c) {
  return kVoteTable[s + (c & 1)];
}

// The table is regenerated before the first cell of a step that needs it
// (stepSlice), so that the rule itself stays a pure function.
uint8_t lambdaRule(const CellularAutomaton& ca, uint16_t s, uint8_t c) {
  if (c > 15) return c & 15;
  return ca.lambdaTable[c * 9 + s];
}

uint8_t ranchRule(const CellularAutomaton&, uint16_t s, uint8_t c) {
  const int b1 = (c >> 1) & 1;
  const int b2 = (c >> 2) & 1;
  const int b3 = (c >> 3) & 1;
  const int b4 = (c >> 4) & 1;
  if ((c & 128) == 0) {
    const int t = kRanchVoteTable[s + b3];
    return static_cast<uint8_t>(128 + 16 * b3 + 8 * t + 4 * b2 + 2 * b1 + b1);
  }
  int u;
  if (b3 == 0) {
    u = kRanchBrainTable[s + 18 * b2 + 9 * b1];
  } else if (b4 == 1) {
    u = kRanchLifeTable[s + 9 * b1];
  } else {
    u = kRanchOnsetTable[s];
  }
  return static_cast<uint8_t>(16 * b4 + 8 * b3 + 2 * u + b3);
}

// --- The same rules in branch-free form, for the row steps. ---------------
// Written so that the compiler can evaluate many cells at once; the tests
// check every (sum, centre) pair against the functions above.

struct RugCells {
  static constexpr uint8_t kMask = 255;
  static uint8_t apply(uint16_t s, uint8_t, const uint8_t*) {
    return static_cast<uint8_t>((s >> 3) + 1);
  }
};

struct LifeCells {
  static constexpr uint8_t kMask = 1;
  // Alive next exactly when s | alive == 3: s = 3, or s = 2 with a live centre.
  static uint8_t apply(uint8_t s, uint8_t c, const uint8_t*) {
    return static_cast<uint8_t>((s | (c & 1)) == 3);
  }
};

struct BrainCells {
  static constexpr uint8_t kMask = 1;
  static uint8_t apply(uint8_t s, uint8_t c, const uint8_t*) {
    const uint8_t fires = static_cast<uint8_t>((s == 2) & ((c & 3) == 0));
    return (c & 1) ? uint8_t{2} : fires;
  }
};

struct FadersCells {
  static constexpr uint8_t kMask = 1;
  static uint8_t apply(uint8_t s, uint8_t c, const uint8_t*) {
    const uint8_t two = static_cast<uint8_t>(s == 2);
    const uint8_t fading = c < 64 ? static_cast<uint8_t>(c + 2) : uint8_t{0};
    const uint8_t firing = two ? uint8_t{1} : uint8_t{4};
    return c == 0 ? two : (c == 1 ? firing : fading);
  }
};

struct ZhabotinskyCells {
  static constexpr uint8_t kMask = 255;
  static uint8_t apply(uint16_t s, uint8_t c, const uint8_t*) {
    const uint8_t quiet = s < 5 ? uint8_t{0} : (s < 100 ? uint8_t{2} : uint8_t{3});
    const uint8_t raised = static_cast<uint8_t>((s >> 3) + 5);
    const uint8_t active = raised < 31 ? raised : uint8_t{31};
    return c == 0 ? quiet : (c <= 30 ? active : uint8_t{0});
  }
};

struct MeltCells {
  static constexpr uint8_t kMask = 255;
  static uint8_t apply(uint16_t s, uint8_t, const uint8_t*) { return static_cast<uint8_t>(s >> 3); }
};

struct VoteCells {
  static constexpr uint8_t kMask = 1;
  static uint8_t apply(uint8_t s, uint8_t c, const uint8_t*) {
    const uint8_t t = static_cast<uint8_t>(s + (c & 1));
    return static_cast<uint8_t>((t == 4) | (t >= 6));
  }
};

struct LambdaCells {
  static constexpr uint8_t kMask = 1;
  static uint8_t apply(uint8_t s, uint8_t c, const uint8_t* table) {
    return c > 15 ? static_cast<uint8_t>(c & 15) : table[c * 9 + s];
  }
};

struct RanchCells {
  static constexpr uint8_t kMask = 1;
  static uint8_t apply(uint8_t s, uint8_t c, const uint8_t*) {
    const uint8_t b1 = (c >> 1) & 1;
    const uint8_t b3 = (c >> 3) & 1;
    const uint8_t b4 = (c >> 4) & 1;
    // Vote step: bits 4..1 become old vote, new vote, life state; bit 0 the life bit.
    const uint8_t t3 = static_cast<uint8_t>(s + b3);
    const uint8_t vote = static_cast<uint8_t>((t3 == 4) | (t3 >= 6));
    const uint8_t voted = static_cast<uint8_t>(128 | (b3 << 4) | (vote << 3) | (c & 6) | b1);
    // Life step on bits 2..1 (u), chosen by the vote bits.
    const uint8_t u = (c >> 1) & 3;
    const uint8_t brain = u == 1 ? uint8_t{2} : static_cast<uint8_t>((u == 0) & (s == 2));
    const uint8_t life = static_cast<uint8_t>((s | b1) == 3);
    const uint8_t onset = static_cast<uint8_t>((s == 1) | (s == 4));
    const uint8_t next = b3 == 0 ? brain : (b4 ? life : onset);
    const uint8_t lived = static_cast<uint8_t>((b4 << 4) | (b3 << 3) | (next << 1) | b3);
    return (c & 128) ? lived : voted;
  }
};

// Widest row: 16 rows of 3600 cells.
constexpr int kMaxRowWidth = kCaCapacity / kCaMinSide;

template <class R>
using SumOf = std::conditional_t<R::kMask == 1, uint8_t, uint16_t>;

// V columns' masked sums of the three rows, into col[0 .. V).
template <class R, int V>
[[gnu::always_inline]] inline void sumColumns(SumOf<R>* __restrict col,
                                              const uint8_t* __restrict lo,
                                              const uint8_t* __restrict mid,
                                              const uint8_t* __restrict hi) {
  using Sum = SumOf<R>;
  auto sum = [&](int i) __attribute__((always_inline)) {
    col[i] =
        static_cast<Sum>(static_cast<Sum>(lo[i] & R::kMask) + static_cast<Sum>(mid[i] & R::kMask) +
                         static_cast<Sum>(hi[i] & R::kMask));
  };
  if constexpr (V <= 16) {
    // So few iterations would be unrolled into scalar code before the
    // vectoriser sees them; kept a loop, they become vector code.
#pragma GCC unroll 1
    for (int i = 0; i < V; ++i) sum(i);
  } else {
    for (int i = 0; i < V; ++i) sum(i);
  }
}

// V cells of the new row from the column sums around them (col[i] is the
// column left of cell i).
template <class R, int V>
[[gnu::always_inline]] inline void stepCells(uint8_t* __restrict out,
                                             const SumOf<R>* __restrict col,
                                             const uint8_t* __restrict mid,
                                             const uint8_t* __restrict table) {
  using Sum = SumOf<R>;
  auto cell = [&](int i) __attribute__((always_inline)) {
    const Sum s = static_cast<Sum>(col[i] + col[i + 1] + col[i + 2] - (mid[i] & R::kMask));
    out[i] = R::apply(s, mid[i], table);
  };
  if constexpr (V <= 16) {
    // As in sumColumns.
#pragma GCC unroll 1
    for (int i = 0; i < V; ++i) cell(i);
  } else {
    for (int i = 0; i < V; ++i) cell(i);
  }
}

// Calls each(x, width) for the columns [from, to) in pieces of V, V a fixed
// count so that each piece is straight vector code without a loop tail of
// its own. A span that is no multiple of V ends with a piece that overlaps
// the one before it: the cells computed twice come out the same, as each
// is a function of the input alone. Shorter spans take smaller pieces, and
// the last few columns go one at a time.
template <int V, class Each>
[[gnu::always_inline]] inline void inPieces(int from, int to, Each each) {
  if (to - from < V) {
    if constexpr (V > 16) {
      inPieces<V / 2>(from, to, each);
    } else {
      for (int x = from; x < to; ++x) each.template operator()<1>(x);
    }
    return;
  }
  int x = from;
  for (; x + V <= to; x += V) each.template operator()<V>(x);
  if (x < to) each.template operator()<V>(to - V);
}

// Rows by column sums: each column's masked sum of the three rows is
// formed once, and a cell's neighbour sum is the sum of three adjacent
// columns less its own masked value. The same arithmetic as the running
// sums, laid out so that whole rows are summed at once, V columns at a time,
// and the rows of a slice in one call.
template <class R, int V>
[[gnu::always_inline]] inline void rowsBody(const CellularAutomaton& ca, const uint8_t* input,
                                            uint8_t* output, int first, int last, int width,
                                            int height, bool wrap) {
  using Sum = SumOf<R>;
  const uint8_t* table = ca.lambdaTable;
  Sum col[kMaxRowWidth + 2];
  for (int row = first; row < last; ++row) {
    const int below = row == 0 ? height - 1 : row - 1;
    const int above = row == height - 1 ? 0 : row + 1;
    const uint8_t* lo = input + below * width;
    const uint8_t* mid = input + row * width;
    const uint8_t* hi = input + above * width;
    uint8_t* out = output + row * width;
    inPieces<V>(
        0, width, [&]<int N>(int x) __attribute__((always_inline)) {
          sumColumns<R, N>(col + x + 1, lo + x, mid + x, hi + x);
        });
    int from = 1;
    int to = width - 1;
    if (wrap) {
      // Columns 1 .. width were all summed above (width is at least 16); the
      // compiler cannot see that through the pieces.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
      col[0] = col[width];
      col[width + 1] = col[1];
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
      from = 0;
      to = width;
    }
    inPieces<V>(
        from, to, [&]<int N>(int x) __attribute__((always_inline)) {
          stepCells<R, N>(out + x, col + x, mid + x, table);
        });
  }
}

template <class R>
void rowStep(const CellularAutomaton& ca, const uint8_t* input, uint8_t* output, int first,
             int last, int width, int height, bool wrap) {
  rowsBody<R, 32>(ca, input, output, first, last, width, height, wrap);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define TUMBITS_CA_WIDE_STEPS 1
// The same rows compiled for wider vectors; integer arithmetic throughout, so
// every width gives the same cells.
template <class R>
__attribute__((target("avx2"))) void rowStepAvx2(const CellularAutomaton& ca, const uint8_t* input,
                                                 uint8_t* output, int first, int last, int width,
                                                 int height, bool wrap) {
  rowsBody<R, 32>(ca, input, output, first, last, width, height, wrap);
}
template <class R>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void rowStepAvx512(const CellularAutomaton& ca,
                                                                        const uint8_t* input,
                                                                        uint8_t* output, int first,
                                                                        int last, int width,
                                                                        int height, bool wrap) {
  rowsBody<R, 64>(ca, input, output, first, last, width, height, wrap);
}
#endif

const CaRuleInfo kRules[kCaRules] = {
    {"&Rug", rugRule, rowStep<RugCells>, 255, 0, kStandardPalette},
    {"&Life", lifeRule, rowStep<LifeCells>, 1, 0, kStandardPalette},
    {"&Brain", brainRule, rowStep<BrainCells>, 1, 0, kStandardPalette},
    {"&Faders", fadersRule, rowStep<FadersCells>, 1, 31, kFadersPalette},
    {"&Zhabotinsky", zhabotinskyRule, rowStep<ZhabotinskyCells>, 255, 0, kFadersPalette},
    {"&Melt", meltRule, rowStep<MeltCells>, 255, 15, kMeltPalette},
    {"&Vote", voteRule, rowStep<VoteCells>, 1, 0, kStandardPalette},
    {"Lambda", lambdaRule, rowStep<LambdaCells>, 1, 0, kStandardPalette},
    {"R&anch", ranchRule, rowStep<RanchCells>, 1, 0, kStandardPalette},
};

}  // namespace

const CaRuleInfo& caRuleInfo(int rule) {
  return kRules[(rule >= 0 && rule < kCaRules) ? rule : 0];
}

namespace {

#if TUMBITS_CA_WIDE_STEPS
template <template <class> class Step>
constexpr CaRowFn kWideSteps[kCaRules] = {
    Step<RugCells>::fn,    Step<LifeCells>::fn,        Step<BrainCells>::fn,
    Step<FadersCells>::fn, Step<ZhabotinskyCells>::fn, Step<MeltCells>::fn,
    Step<VoteCells>::fn,   Step<LambdaCells>::fn,      Step<RanchCells>::fn,
};
template <class R>
struct Avx2Step {
  static constexpr CaRowFn fn = rowStepAvx2<R>;
};
template <class R>
struct Avx512Step {
  static constexpr CaRowFn fn = rowStepAvx512<R>;
};

bool avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

bool avx512Available() {
  static const bool available = __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vl");
  return available;
}
#endif

}  // namespace

bool caSteppingAvailable(CaStepping stepping) {
  switch (stepping) {
    case CaStepping::Widest:
    case CaStepping::Plain:
      return true;
#if TUMBITS_CA_WIDE_STEPS
    case CaStepping::Avx2:
      return avx2Available();
    case CaStepping::Avx512:
      return avx512Available();
#else
    case CaStepping::Avx2:
    case CaStepping::Avx512:
      return false;
#endif
  }
  return false;
}

CaRowFn caRowStep(int rule, CaStepping stepping) {
  const int r = (rule >= 0 && rule < kCaRules) ? rule : 0;
#if TUMBITS_CA_WIDE_STEPS
  const bool widest = stepping == CaStepping::Widest;
  if ((widest || stepping == CaStepping::Avx512) && avx512Available())
    return kWideSteps<Avx512Step>[r];
  if ((widest || stepping == CaStepping::Avx2) && avx2Available()) return kWideSteps<Avx2Step>[r];
#endif
  (void)stepping;
  return kRules[r].rowStep;
}

}  // namespace tumbits
