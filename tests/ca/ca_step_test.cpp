// The sliced step: slice counts, the slice order, wrap on and off, and the
// row steps against the rules applied cell by cell by their definition.

#include <gtest/gtest.h>

#include <vector>

#include "ca_fixture.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::cell;
using testing::referenceGeneration;
using testing::setUpGrid;

TEST(Slicing, SlicesAndCyclesPerSliceFollowTheCellCount) {
  struct Case {
    int w, h, slices, cycles;
  };
  for (const Case k : {Case{16, 16, 1, 3}, Case{64, 64, 3, 1}, Case{240, 240, 29, 1},
                       Case{44, 44, 1, 3}, Case{48, 48, 2, 2}, Case{60, 64, 2, 2}}) {
    auto m = caModel();
    resizeTo(*m, static_cast<int16_t>(k.w), static_cast<int16_t>(k.h));
    EXPECT_EQ(m->ca.automaton.slices, k.slices) << k.w << "x" << k.h;
    EXPECT_EQ(caCyclesPerStep(*m), k.cycles) << k.w << "x" << k.h;
  }
}

TEST(Slicing, AGenerationShowsAfterItsLastSliceOnly) {
  auto m = caModel();
  setUpGrid(*m, 64, 64, kRug);
  const CellularAutomaton& ca = m->ca.automaton;
  const uint8_t input = ca.inputIndex;
  stepSlice(*m);
  stepSlice(*m);
  EXPECT_EQ(ca.inputIndex, input);
  EXPECT_EQ(ca.phase, 2);
  EXPECT_EQ(ca.generation, 0u);
  stepSlice(*m);
  EXPECT_EQ(ca.phase, 0);
  EXPECT_NE(ca.inputIndex, input);
  EXPECT_EQ(ca.generation, 1u);
}

TEST(Slicing, SlicesComputeTheirRowsInOrder) {
  // 64 x 64: three slices of R = 21 rows. With wrap on the first slice
  // computes rows 0..20, the second 21..41, the last 42..63.
  auto m = caModel();
  setUpGrid(*m, 64, 64, kRug);
  std::memset(caOutput(*m), 0xEE, 64 * 64);
  auto rowDone = [&](int r) { return caOutput(*m)[r * 64 + 5] == 1; };
  stepSlice(*m);
  EXPECT_TRUE(rowDone(0) && rowDone(20));
  EXPECT_FALSE(rowDone(21));
  stepSlice(*m);
  EXPECT_TRUE(rowDone(21) && rowDone(41));
  EXPECT_FALSE(rowDone(42) || rowDone(63));
  stepSlice(*m);  // the generation is complete; the buffers have swapped
  for (int r = 0; r < 64; ++r) EXPECT_EQ(caInput(*m)[r * 64 + 5], 1) << r;
}

TEST(Slicing, ChangingTheRuleDiscardsTheHalfDoneGeneration) {
  auto m = caModel();
  setUpGrid(*m, 64, 64, kRug);
  stepSlice(*m);
  ASSERT_EQ(m->ca.automaton.phase, 1);
  seedCells(*m);
  EXPECT_EQ(m->ca.automaton.phase, 0);
}

TEST(WrapOff, BorderCellsAreNeverComputed) {
  auto m = caModel();
  setUpGrid(*m, 32, 32, kLife, false);
  // A glider heading for the bottom-right corner.
  const int glider[5][2] = {{5, 26}, {6, 25}, {4, 24}, {5, 24}, {6, 24}};
  for (auto& p : glider) cell(*m, p[0], p[1]) = 1;
  for (int g = 0; g < 200; ++g) {
    stepGeneration(*m);
    for (int i = 0; i < 32; ++i) {
      for (const uint8_t* cells : m->ca.automaton.cells) {
        ASSERT_EQ(cells[i], 0);            // row 0
        ASSERT_EQ(cells[31 * 32 + i], 0);  // row H - 1
        ASSERT_EQ(cells[i * 32], 0);       // column 0
        ASSERT_EQ(cells[i * 32 + 31], 0);  // column W - 1
      }
    }
  }
  // It ran into the corner and became debris, which is still alive there.
  int live = 0;
  for (uint8_t v : testing::inputCells(*m)) live += v;
  EXPECT_GT(live, 0);
}

TEST(WrapOff, BorderKeepsWhatItHeld) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRug, false);
  setBorder(*m, 77);
  stepGeneration(*m);
  EXPECT_EQ(cell(*m, 0, 0), 77);
  EXPECT_EQ(cell(*m, 15, 7), 77);
  // Inner cells next to the border count it: 3 x 77 + 0 = 231 -> 231 / 8 + 1.
  EXPECT_EQ(cell(*m, 1, 7), 231 / 8 + 1);
  EXPECT_EQ(cell(*m, 7, 7), 1);
}

// Grids of every kind of value: uniform bytes, sparse small values (for the
// thresholds of the summing rules), and only the low states.
std::vector<uint8_t> randomCells(uint32_t seed, int n, int kind) {
  std::vector<uint8_t> v(n);
  uint32_t s = seed;
  for (int i = 0; i < n; ++i) {
    s = s * 1664525u + 1013904223u;
    const uint32_t r = s >> 8;
    switch (kind) {
      case 0:
        v[i] = static_cast<uint8_t>(r);
        break;
      case 1:
        v[i] = (r % 8 == 0) ? static_cast<uint8_t>(r >> 8) % 40 : 0;
        break;
      case 4:
        // Sums near the top, where Zhabotinsky's 8-bit addition wraps.
        v[i] = static_cast<uint8_t>(236 + r % 20);
        break;
      case 2:
        v[i] = static_cast<uint8_t>(r % 4);
        break;
      default:
        v[i] = (r % 3 == 0) ? static_cast<uint8_t>(128 + (r >> 8) % 32) : (r >> 8) % 32;
    }
  }
  return v;
}

struct Shape {
  int w, h;
};

const CaStepping kSteppings[] = {CaStepping::Widest, CaStepping::Avx512, CaStepping::Avx2,
                                 CaStepping::Plain};

// Every width this processor runs, against the rules cell by cell; rows
// shorter than a vector and rows with a ragged end among them.
TEST(RowSteps, MatchTheRulesAppliedByDefinition) {
  const Shape shapes[] = {{16, 16}, {44, 20}, {64, 64}, {100, 36}, {240, 240}, {2000, 16}};
  for (const CaStepping stepping : kSteppings) {
    if (!caSteppingAvailable(stepping)) continue;
    for (int rule = 0; rule < kCaRules; ++rule) {
      for (const Shape shape : shapes) {
        for (int wrap = 0; wrap < 2; ++wrap) {
          for (int kind = 0; kind < 5; ++kind) {
            auto m = caModel();
            m->ca.stepping = stepping;
            setUpGrid(*m, shape.w, shape.h, rule, wrap != 0);
            const int n = shape.w * shape.h;
            const std::vector<uint8_t> start = randomCells(rule * 97 + kind * 13 + wrap, n, kind);
            std::memcpy(caInput(*m), start.data(), n);
            std::memcpy(caOutput(*m), start.data() + 1, n - 1);  // stale output
            std::vector<uint8_t> expected(caOutput(*m), caOutput(*m) + n);
            if (rule == kLambda) refreshLambdaTable(*m);
            referenceGeneration(*m, start.data(), expected.data());
            stepGeneration(*m);
            ASSERT_EQ(testing::inputCells(*m), expected)
                << caRuleInfo(rule).menuText << " " << shape.w << "x" << shape.h << " wrap " << wrap
                << " kind " << kind << " stepping " << static_cast<int>(stepping);
          }
        }
      }
    }
  }
}

// A width named and run here is a step of its own, not the plain one again,
// and a grid keeps the width it was set up with.
TEST(RowSteps, EachWidthRunHereHasItsOwnStep) {
  for (int rule = 0; rule < kCaRules; ++rule) {
    const CaRowFn plain = caRowStep(rule, CaStepping::Plain);
    EXPECT_EQ(plain, caRuleInfo(rule).rowStep);
    if (caSteppingAvailable(CaStepping::Avx2)) {
      EXPECT_NE(caRowStep(rule, CaStepping::Avx2), plain) << rule;
    }
    if (caSteppingAvailable(CaStepping::Avx512)) {
      EXPECT_NE(caRowStep(rule, CaStepping::Avx512), plain) << rule;
      EXPECT_NE(caRowStep(rule, CaStepping::Avx512), caRowStep(rule, CaStepping::Avx2)) << rule;
    }
    for (const CaStepping stepping : kSteppings) {
      auto m = caModel();
      m->ca.stepping = stepping;
      setUpGrid(*m, 64, 64, rule);
      EXPECT_EQ(m->ca.automaton.rowStep, caRowStep(rule, stepping)) << rule;
    }
  }
}

TEST(RowSteps, TumbitWritesBetweenSlicesBelongToBothGenerations) {
  auto m = caModel();
  setUpGrid(*m, 64, 64, kLife);
  m->world.caMode = kCaWithTumbits;
  const int n = 64 * 64;
  std::vector<uint8_t> start = randomCells(5, n, 2);
  for (uint8_t& v : start) v &= 1;
  std::memcpy(caInput(*m), start.data(), n);
  stepSlice(*m);  // rows 0..20 done
  // World (10, 3) is cell row 60, not yet computed: the mark is part of the
  // input it will be computed from. World (20, 58) is row 5, already
  // computed: the mark stands in the new generation as written.
  writeFromTumbit(*m, 10, 3, 5);
  writeFromTumbit(*m, 20, 58, 3);
  std::vector<uint8_t> marked(start);
  marked[60 * 64 + 10] = 5;
  marked[5 * 64 + 20] = 3;
  std::vector<uint8_t> expected(n);
  std::vector<uint8_t> early(n);
  referenceGeneration(*m, marked.data(), expected.data());
  referenceGeneration(*m, start.data(), early.data());
  std::memcpy(expected.data(), early.data(), 21 * 64);
  expected[5 * 64 + 20] = 3;
  stepSlice(*m);
  stepSlice(*m);
  EXPECT_EQ(testing::inputCells(*m), expected);
  // The next generation starts from the mark as well.
  EXPECT_EQ(cell(*m, 20, 5), 3);
}

TEST(Buffers, OutOfUseIn3dAndBlankWhenBack) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRug);
  cell(*m, 3, 3) = 9;
  m->world.threeD = 1;
  rebuildCaBuffers(*m);
  stepSlice(*m);
  EXPECT_EQ(m->ca.automaton.generation, 0u);
  writeFromTumbit(*m, 0, 0, 3);
  m->world.threeD = 0;
  rebuildCaBuffers(*m);
  for (uint8_t v : testing::inputCells(*m)) ASSERT_EQ(v, 0);
  stepGeneration(*m);
  EXPECT_EQ(m->ca.automaton.generation, 1u);
}

TEST(Sizes, DamagedSizesAreClampedBeforeUse) {
  auto m = caModel();
  m->world.caWidth = 5000;
  m->world.caHeight = -3;
  stepGeneration(*m);
  // Raised to 16 rows, 5000 columns would not fit: limited to 240.
  EXPECT_EQ(m->world.caWidth, 240);
  EXPECT_EQ(m->world.caHeight, 16);
  m->world.caWidth = 1000;
  m->world.caHeight = 1000;
  seedCells(*m);
  EXPECT_EQ(m->world.caWidth, 240);
  EXPECT_EQ(m->world.caHeight, 240);
  m->world.caRule = 200;
  selectRule(*m);
  EXPECT_EQ(m->world.caRule, kRug);
}

TEST(Sizes, AWideGridWithLessThanARowPerSliceStaysInside) {
  // 2000 x 16 has 17 slices and (16 - 1) / 17 = 0 rows per slice.
  for (int wrap = 0; wrap < 2; ++wrap) {
    auto m = caModel();
    setUpGrid(*m, 2000, 16, kRug, wrap != 0);
    EXPECT_EQ(m->ca.automaton.slices, 17);
    stepGeneration(*m);
    EXPECT_EQ(cell(*m, 1000, 8), 1);
    EXPECT_EQ(cell(*m, 0, 0), wrap ? 1 : 0);
  }
}

}  // namespace
}  // namespace tumbits
