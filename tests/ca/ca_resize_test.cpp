// Seeding, blanking, the border and both resizes with their carry-over.

#include <gtest/gtest.h>

#include <cmath>

#include "ca_fixture.h"
#include "commands/ca_commands.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::cell;
using testing::setUpGrid;

struct ScaleCase {
  int w, h;
  int command;  // 1628 Less or 1629 More
  int expectedW, expectedH;
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, MoreAndLessCells) {
  const ScaleCase& k = GetParam();
  auto m = caModel(1010, 700);  // a world of 1032 x 720
  m->world.caMode = kCaWithTumbits;
  resizeTo(*m, static_cast<int16_t>(k.w), static_cast<int16_t>(k.h));
  ASSERT_TRUE(runCaCommand(*m, k.command));
  EXPECT_EQ(m->world.caWidth, k.expectedW);
  EXPECT_EQ(m->world.caHeight, k.expectedH);
  const CellularAutomaton& ca = m->ca.automaton;
  EXPECT_EQ(ca.widthMinusOne, k.expectedW - 1);
  EXPECT_EQ(ca.heightMinusOne, k.expectedH - 1);
  EXPECT_EQ(ca.cellCount, k.expectedW * k.expectedH);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Scaling,
    ::testing::Values(ScaleCase{64, 64, cmd::kMoreCells, 128, 128},
                      // W > 200: times the square root of 2, then the capacity.
                      ScaleCase{232, 232, cmd::kMoreCells, 240, 240},
                      ScaleCase{204, 100, cmd::kMoreCells, 288, 140},
                      ScaleCase{200, 200, cmd::kMoreCells, 240, 240},
                      ScaleCase{16, 16, cmd::kLessCells, 16, 16},
                      // 240 x 0.7071 = 169.7 -> 169 -> 168.
                      ScaleCase{240, 240, cmd::kLessCells, 168, 168},
                      // 201 wide shrinks by 1/sqrt(2): 142.1 -> 140; 200 wide by half.
                      ScaleCase{204, 40, cmd::kLessCells, 144, 28},
                      ScaleCase{200, 40, cmd::kLessCells, 100, 20}));

TEST(Scaling, TheWorldLimitsMoreCells) {
  auto m = caModel(300, 190);  // a world of 312 x 192
  resizeTo(*m, 200, 120);
  scaleBy(*m, 2.0f);
  // 400 x 240 asked, 312 x 192 by the world: 59904 cells, so 240 x 192.
  EXPECT_EQ(m->world.caWidth, 240);
  EXPECT_EQ(m->world.caHeight, 192);
}

TEST(Scaling, GrowingCarriesTheLastShownGenerationIntoTheInput) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRug);
  uint8_t* out = caOutput(*m);
  for (int i = 0; i < 256; ++i) out[i] = static_cast<uint8_t>(i);
  uint8_t* in = caInput(*m);
  std::memset(in, 99, kCaCapacity);
  scaleBy(*m, 2.0f);
  ASSERT_EQ(m->world.caWidth, 32);
  for (int r = 0; r < 16; ++r) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(cell(*m, x, r), r * 16 + x);
    for (int x = 16; x < 32; ++x) ASSERT_EQ(cell(*m, x, r), 99);  // kept
  }
  EXPECT_EQ(cell(*m, 0, 20), 99);
}

TEST(Scaling, ShrinkingCarriesTheNewBlock) {
  auto m = caModel();
  setUpGrid(*m, 32, 32, kRug);
  uint8_t* out = caOutput(*m);
  for (int i = 0; i < 32 * 32; ++i) out[i] = static_cast<uint8_t>(i % 251);
  scaleBy(*m, 0.5f);
  ASSERT_EQ(m->world.caWidth, 16);
  for (int r = 0; r < 16; ++r)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(cell(*m, x, r), (r * 32 + x) % 251);
}

TEST(Scaling, FactorOneRevalidatesWithoutMovingCells) {
  auto m = caModel();
  setUpGrid(*m, 64, 64, kRug);
  cell(*m, 5, 5) = 42;
  caOutput(*m)[0] = 7;
  scaleBy(*m, 1.0f);
  EXPECT_EQ(cell(*m, 5, 5), 42);
  EXPECT_EQ(cell(*m, 0, 0), 0);
  scaleBy(*m, -1.0f);  // the factor's sign is dropped
  EXPECT_EQ(m->world.caWidth, 64);
}

TEST(ResizeTo, RoundsAndLimitsButIgnoresTheWorld) {
  auto m = caModel(300, 190);
  resizeTo(*m, 401, 103);
  EXPECT_EQ(m->world.caWidth, 400);  // wider than the 312-pixel world
  EXPECT_EQ(m->world.caHeight, 100);
  resizeTo(*m, 500, 300);  // 150000 cells: each side limited to 240
  EXPECT_EQ(m->world.caWidth, 240);
  EXPECT_EQ(m->world.caHeight, 240);
  resizeTo(*m, 3, 7);
  EXPECT_EQ(m->world.caWidth, 16);
  EXPECT_EQ(m->world.caHeight, 16);
}

TEST(ResizeTo, CarriesOnlyWhenBothSidesGrowOrNeitherDoes) {
  struct Case {
    int w, h;
    bool carried;
  };
  for (const Case k : {Case{48, 48, true}, Case{16, 24, true}, Case{32, 32, true},
                       Case{48, 16, false}, Case{16, 48, false}, Case{32, 48, false}}) {
    auto m = caModel();
    setUpGrid(*m, 32, 32, kRug);
    caOutput(*m)[0] = 55;
    resizeTo(*m, static_cast<int16_t>(k.w), static_cast<int16_t>(k.h));
    EXPECT_EQ(cell(*m, 0, 0), k.carried ? 55 : 0) << k.w << "x" << k.h;
  }
}

// The carry-over is decided from the sides asked for, not from the sides
// left after rounding to 4 and the capacity limit: "Resize CA to Window"
// hands over a client size that is rarely a multiple of 4.
TEST(ResizeTo, DecidesTheCarryFromTheAskedSides) {
  struct Case {
    int oldW, oldH;
    int w, h;  // asked for
    int newW, newH;
    bool carried;
  };
  for (const Case k : {// 66 rounds to 64, no growth left; asked, both grow.
                       Case{64, 64, 66, 300, 64, 300, true},
                       // 34 rounds to 32 = old; asked, both grow.
                       Case{32, 32, 34, 100, 32, 100, true},
                       // 33 rounds to 32 = old, so both seem to stay; asked,
                       // one grows while the other shrinks.
                       Case{32, 32, 33, 20, 32, 20, false},
                       // Over capacity: 248 x 240 is limited to 240 x 240, the
                       // width seems kept; asked, both grow.
                       Case{240, 100, 250, 240, 240, 240, true},
                       // Both shrink, one of them only by the rounding.
                       Case{64, 64, 63, 40, 60, 40, true}}) {
    auto m = caModel(1010, 700);
    setUpGrid(*m, k.oldW, k.oldH, kRug);
    uint8_t* out = caOutput(*m);
    for (int i = 0; i < k.oldW * k.oldH; ++i) out[i] = static_cast<uint8_t>(1 + i % 250);
    std::memset(caInput(*m), 0, kCaCapacity);
    resizeTo(*m, static_cast<int16_t>(k.w), static_cast<int16_t>(k.h));
    ASSERT_EQ(m->world.caWidth, k.newW);
    ASSERT_EQ(m->world.caHeight, k.newH);
    const int rows = std::min(k.oldH, k.newH);
    const int columns = std::min(k.oldW, k.newW);
    int carried = 0;
    int wrong = 0;
    for (int r = 0; r < rows; ++r) {
      for (int x = 0; x < columns; ++x) {
        const int c = cell(*m, x, r);
        carried += c != 0;
        wrong += c != 0 && c != 1 + (r * k.oldW + x) % 250;
      }
    }
    EXPECT_EQ(carried, k.carried ? rows * columns : 0) << k.w << "x" << k.h;
    EXPECT_EQ(wrong, 0) << k.w << "x" << k.h;
  }
}

TEST(Seeding, EachRuleDrawsItsOwnStates) {
  struct Case {
    int rule;
    int states;
  };
  for (const Case k :
       {Case{kBrain, 3}, Case{kFaders, 3}, Case{kLife, 2}, Case{kVote, 2}, Case{kRug, 256},
        Case{kZhabotinsky, 256}, Case{kMelt, 256}, Case{kLambda, 256}}) {
    auto m = caModel();
    setUpGrid(*m, 64, 64, k.rule);
    seedCells(*m);
    int seen[256] = {};
    for (uint8_t v : testing::inputCells(*m)) ++seen[v];
    int distinct = 0;
    for (int v = 0; v < 256; ++v) {
      if (v >= k.states) {
        EXPECT_EQ(seen[v], 0) << k.rule << " " << v;
      }
      distinct += seen[v] != 0;
    }
    if (k.states < 256) {
      EXPECT_EQ(distinct, k.states) << k.rule;
    } else {
      EXPECT_GT(distinct, 200) << k.rule;
    }
    // Only the input buffer is seeded.
    for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(caOutput(*m)[i], 0);
  }
}

TEST(Seeding, RanchCellsAreZeroOneTenOrEleven) {
  auto m = caModel();
  setUpGrid(*m, 64, 64, kRanch);
  seedCells(*m);
  int seen[256] = {};
  for (uint8_t v : testing::inputCells(*m)) ++seen[v];
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[9], 0);  // r = 1: 1 + 8
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[11], 0);  // r = 3: 3 + 8
  EXPECT_EQ(seen[0] + seen[9] + seen[2] + seen[11], 64 * 64);
}

TEST(Seeding, DrawsBelowInIndexOrder) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kBrain);
  Rng copy = m->rng;
  seedCells(*m);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(caInput(*m)[i], copy.below(3)) << i;
}

TEST(Blank, BothBuffersAndThePhase) {
  auto m = caModel();
  setUpGrid(*m, 64, 64, kRug);
  seedCells(*m);
  stepSlice(*m);
  blank(*m);
  EXPECT_EQ(m->ca.automaton.phase, 0);
  for (const uint8_t* cells : m->ca.automaton.cells)
    for (int i = 0; i < kCaCapacity; ++i) ASSERT_EQ(cells[i], 0);
}

TEST(Border, SetsTheOutermostRowsAndColumnsOfBothBuffers) {
  auto m = caModel();
  setUpGrid(*m, 20, 16, kRug);
  setBorder(*m, 9);
  for (const uint8_t* cells : m->ca.automaton.cells) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool edge = x == 0 || y == 0 || x == 19 || y == 15;
        ASSERT_EQ(cells[y * 20 + x], edge ? 9 : 0) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace tumbits
