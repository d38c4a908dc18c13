// The nine rules checked against their definitions: single (sum, centre)
// cases from the rule texts, and small hand-worked grids.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ca_fixture.h"
#include "commands/ca_commands.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::cell;
using testing::setUpGrid;

struct RuleCase {
  int rule;
  uint16_t s;
  uint8_t c;
  uint8_t expected;
};

class RuleCases : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleCases, GivesTheValueOfTheText) {
  const RuleCase& k = GetParam();
  auto m = caModel();
  const CaRuleInfo& info = caRuleInfo(k.rule);
  EXPECT_EQ(info.rule(m->ca.automaton, k.s, k.c), k.expected)
      << info.menuText << " s=" << k.s << " c=" << int{k.c};
}

INSTANTIATE_TEST_SUITE_P(
    Text, RuleCases,
    ::testing::Values(
        // Rug: (s / 8 + 1) mod 256.
        RuleCase{kRug, 0, 0, 1}, RuleCase{kRug, 15, 9, 2}, RuleCase{kRug, 2040, 0, 0},
        RuleCase{kRug, 2039, 255, 255},
        // Life: birth on 3, survival on 2 or 3; only the centre's low bit counts.
        RuleCase{kLife, 3, 0, 1}, RuleCase{kLife, 2, 0, 0}, RuleCase{kLife, 2, 1, 1},
        RuleCase{kLife, 3, 7, 1}, RuleCase{kLife, 4, 1, 0}, RuleCase{kLife, 1, 1, 0},
        RuleCase{kLife, 2, 6, 0},
        // Brain: ready fires on 2, firing becomes refractory, refractory ready.
        RuleCase{kBrain, 2, 0, 1}, RuleCase{kBrain, 3, 0, 0}, RuleCase{kBrain, 2, 1, 2},
        RuleCase{kBrain, 8, 1, 2}, RuleCase{kBrain, 2, 2, 0}, RuleCase{kBrain, 2, 4, 1},
        // The centre with both low bits set (our choice): refractory next.
        RuleCase{kBrain, 2, 3, 2}, RuleCase{kBrain, 0, 7, 2},
        // Faders.
        RuleCase{kFaders, 2, 0, 1}, RuleCase{kFaders, 3, 0, 0}, RuleCase{kFaders, 2, 1, 1},
        RuleCase{kFaders, 1, 1, 4}, RuleCase{kFaders, 5, 2, 4}, RuleCase{kFaders, 0, 62, 64},
        RuleCase{kFaders, 0, 63, 65}, RuleCase{kFaders, 2, 64, 0}, RuleCase{kFaders, 0, 65, 0},
        // Zhabotinsky thresholds and the 8-bit addition.
        RuleCase{kZhabotinsky, 4, 0, 0}, RuleCase{kZhabotinsky, 5, 0, 2},
        RuleCase{kZhabotinsky, 99, 0, 2}, RuleCase{kZhabotinsky, 100, 0, 3},
        RuleCase{kZhabotinsky, 0, 1, 5}, RuleCase{kZhabotinsky, 207, 30, 30},
        RuleCase{kZhabotinsky, 208, 30, 31}, RuleCase{kZhabotinsky, 2040, 1, 4},
        RuleCase{kZhabotinsky, 0, 31, 0}, RuleCase{kZhabotinsky, 500, 200, 0},
        // Melt.
        RuleCase{kMelt, 2040, 0, 255}, RuleCase{kMelt, 7, 200, 0}, RuleCase{kMelt, 120, 3, 15},
        // Vote: four set of nine give 1, five give 0.
        RuleCase{kVote, 4, 0, 1}, RuleCase{kVote, 3, 1, 1}, RuleCase{kVote, 5, 0, 0},
        RuleCase{kVote, 4, 1, 0}, RuleCase{kVote, 6, 0, 1}, RuleCase{kVote, 8, 1, 1},
        RuleCase{kVote, 3, 0, 0},
        // Lambda: states above 15 drop their high bits.
        RuleCase{kLambda, 3, 17, 1}, RuleCase{kLambda, 0, 255, 15},
        // Ranch vote step (bit 7 clear): 128 + 16 b3 + 8 t + 4 b2 + 2 b1 + b1.
        RuleCase{kRanch, 4, 0, 128 + 8}, RuleCase{kRanch, 3, 8, 128 + 16 + 8},
        RuleCase{kRanch, 4, 8, 128 + 16}, RuleCase{kRanch, 0, 6, 128 + 4 + 2 + 1},
        RuleCase{kRanch, 0, 2 + 1, 128 + 2 + 1},
        // Ranch life step (bit 7 set): b3 = 0 runs Brain on the life state.
        RuleCase{kRanch, 2, 128, 2}, RuleCase{kRanch, 5, 128 + 2, 4},
        RuleCase{kRanch, 2, 128 + 4, 0}, RuleCase{kRanch, 1, 128 + 16, 16},
        // b3 = 1, b4 = 1: Life on the life bit.
        RuleCase{kRanch, 3, 128 + 24, 24 + 2 + 1}, RuleCase{kRanch, 2, 128 + 24 + 2, 24 + 2 + 1},
        RuleCase{kRanch, 2, 128 + 24, 24 + 1},
        // b3 = 1, b4 = 0: onset, 1 for one or four live neighbours.
        RuleCase{kRanch, 1, 128 + 8, 8 + 2 + 1}, RuleCase{kRanch, 4, 128 + 8, 8 + 2 + 1},
        RuleCase{kRanch, 3, 128 + 8, 8 + 1}));

TEST(RuleInfo, MasksWriteBitsAndPalettes) {
  struct Row {
    int rule;
    uint8_t mask, writeBits;
    CaPalette palette;
  };
  const Row rows[] = {{kRug, 255, 0, kStandardPalette},       {kLife, 1, 0, kStandardPalette},
                      {kBrain, 1, 0, kStandardPalette},       {kFaders, 1, 31, kFadersPalette},
                      {kZhabotinsky, 255, 0, kFadersPalette}, {kMelt, 255, 15, kMeltPalette},
                      {kVote, 1, 0, kStandardPalette},        {kLambda, 1, 0, kStandardPalette},
                      {kRanch, 1, 0, kStandardPalette}};
  for (const Row& r : rows) {
    const CaRuleInfo& info = caRuleInfo(r.rule);
    EXPECT_EQ(info.countMask, r.mask) << r.rule;
    EXPECT_EQ(info.writeBits, r.writeBits) << r.rule;
    EXPECT_EQ(info.palette, r.palette) << r.rule;
  }
  EXPECT_EQ(&caRuleInfo(9), &caRuleInfo(kRug));
}

using Cells = std::set<std::pair<int, int>>;

Cells cellsWith(Model& m, uint8_t value) {
  Cells out;
  for (int y = 0; y < m.world.caHeight; ++y)
    for (int x = 0; x < m.world.caWidth; ++x)
      if (cell(m, x, y) == value) out.insert({x, y});
  return out;
}

TEST(LifeGrid, BlinkerTurnsEveryGeneration) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kLife);
  for (int x = 6; x <= 8; ++x) cell(*m, x, 5) = 1;
  stepGeneration(*m);
  EXPECT_EQ(cellsWith(*m, 1), (Cells{{7, 4}, {7, 5}, {7, 6}}));
  stepGeneration(*m);
  EXPECT_EQ(cellsWith(*m, 1), (Cells{{6, 5}, {7, 5}, {8, 5}}));
}

TEST(LifeGrid, GliderCrossesTheWrap) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kLife);
  // A glider moving one cell to +x and -y every four generations
  // (rows count upwards, so it travels down the picture).
  const Cells glider{{1, 2}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
  for (auto [x, y] : glider) cell(*m, x, y) = 1;
  for (int g = 0; g < 4; ++g) stepGeneration(*m);
  Cells moved;
  for (auto [x, y] : glider) moved.insert({(x + 1) % 16, (y + 15) % 16});
  EXPECT_EQ(cellsWith(*m, 1), moved);  // already across the bottom edge
  for (int g = 4; g < 64; ++g) stepGeneration(*m);
  EXPECT_EQ(cellsWith(*m, 1), glider);  // 16 steps round the torus
}

TEST(LifeGrid, TumbitColoursCountAsLive) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kLife);
  cell(*m, 4, 4) = 3;  // bright green
  cell(*m, 5, 4) = 5;  // bright red
  cell(*m, 6, 4) = 7;  // bright blue
  cell(*m, 5, 5) = 6;  // dark red: even, dead
  stepGeneration(*m);
  EXPECT_EQ(cellsWith(*m, 1), (Cells{{5, 3}, {5, 4}, {5, 5}}));
}

TEST(BrainGrid, TwoFiringCellsWorkedByHand) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kBrain);
  cell(*m, 5, 5) = 1;
  cell(*m, 6, 5) = 1;
  stepGeneration(*m);
  EXPECT_EQ(cellsWith(*m, 1), (Cells{{5, 4}, {6, 4}, {5, 6}, {6, 6}}));
  EXPECT_EQ(cellsWith(*m, 2), (Cells{{5, 5}, {6, 5}}));
  stepGeneration(*m);
  EXPECT_EQ(cellsWith(*m, 1), (Cells{{5, 3}, {6, 3}, {5, 7}, {6, 7}, {4, 5}, {7, 5}}));
  EXPECT_EQ(cellsWith(*m, 2), (Cells{{5, 4}, {6, 4}, {5, 6}, {6, 6}}));
}

TEST(VoteGrid, FourSetCellsGiveOneFiveGiveZero) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kVote);
  // Around (3, 3): the centre and three neighbours, four of nine.
  cell(*m, 3, 3) = 1;
  cell(*m, 2, 2) = 1;
  cell(*m, 4, 2) = 1;
  cell(*m, 2, 4) = 1;
  // Around (11, 11): five of nine, centre clear.
  cell(*m, 10, 10) = 1;
  cell(*m, 11, 10) = 1;
  cell(*m, 12, 10) = 1;
  cell(*m, 10, 12) = 1;
  cell(*m, 12, 12) = 1;
  stepGeneration(*m);
  EXPECT_EQ(cell(*m, 3, 3), 1);
  EXPECT_EQ(cell(*m, 11, 11), 0);
}

TEST(RugGrid, BlankTorusCountsUpAndWraps) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRug);
  for (int g = 1; g <= 258; ++g) {
    stepGeneration(*m);
    const uint8_t expected = static_cast<uint8_t>(g % 256);
    ASSERT_EQ(cellsWith(*m, expected).size(), 256u) << "generation " << g;
  }
}

TEST(FadersGrid, SeededTwoFadesToZero) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kFaders);
  cell(*m, 8, 8) = 2;
  for (int v = 4; v <= 64; v += 2) {
    stepGeneration(*m);
    ASSERT_EQ(cell(*m, 8, 8), v);
  }
  stepGeneration(*m);
  EXPECT_EQ(cell(*m, 8, 8), 0);
}

TEST(ZhabotinskyGrid, QuietCellThresholds) {
  struct Case {
    uint8_t neighbour;
    uint8_t expected;
  };
  for (const Case k : {Case{4, 0}, Case{5, 2}, Case{99, 2}, Case{100, 3}}) {
    auto m = caModel();
    setUpGrid(*m, 16, 16, kZhabotinsky);
    cell(*m, 7, 8) = k.neighbour;  // the only non-zero neighbour of (8, 8)
    stepGeneration(*m);
    EXPECT_EQ(cell(*m, 8, 8), k.expected) << int{k.neighbour};
  }
}

TEST(LambdaTable, LowLambdaFillsAboutAQuarter) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kLambda);
  m->ca.automaton.lambda = 0.25f;
  selectRule(*m);
  ASSERT_EQ(m->ca.automaton.lambdaRegenerate, 1);
  stepGeneration(*m);
  const CellularAutomaton& ca = m->ca.automaton;
  EXPECT_EQ(ca.lambdaRegenerate, 0);
  EXPECT_EQ(ca.lambdaTable[0], 0);
  int nonZero = 0;
  for (int i = 1; i < kLambdaTableSize; ++i) {
    EXPECT_LE(ca.lambdaTable[i], 15);
    nonZero += ca.lambdaTable[i] != 0;
  }
  // 143 draws at probability 64 / 256.
  EXPECT_GT(nonZero, 15);
  EXPECT_LT(nonZero, 60);
  // The blank grid stays blank: entry 0 is 0.
  EXPECT_EQ(cellsWith(*m, 0).size(), 256u);
}

TEST(LambdaTable, DrawnOnceAtTheFirstUpdateAfterSelection) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kLambda);
  stepGeneration(*m);
  uint8_t first[kLambdaTableSize];
  std::memcpy(first, m->ca.automaton.lambdaTable, sizeof first);
  const uint16_t rngState = m->rng.state();
  stepGeneration(*m);
  EXPECT_EQ(m->rng.state(), rngState);  // no fresh table, no draws
  EXPECT_EQ(std::memcmp(first, m->ca.automaton.lambdaTable, sizeof first), 0);
  selectRule(*m);
  EXPECT_EQ(m->rng.state(), rngState);  // selection only asks for a table
  stepGeneration(*m);
  EXPECT_NE(m->rng.state(), rngState);
}

// The table pinned against a twin generator for each level's command: the
// threshold as the text gives it (64, 84, 128), entry 0 always 0, then for
// entries 1..143 in order one byte, and only below the threshold a state
// 1 + below(15) drawn right after it.
TEST(LambdaTable, EachLevelDrawsInTheWrittenOrderBelowItsThreshold) {
  struct Level {
    int command;
    float lambda;
    int level;
    unsigned threshold;
  };
  for (const Level k :
       {Level{2009, 0.25f, 1, 64}, Level{2010, 0.33f, 2, 84}, Level{2011, 0.5f, 3, 128}}) {
    SCOPED_TRACE(k.command);
    auto m = caModel();
    setUpGrid(*m, 16, 16, kLife);
    ASSERT_TRUE(runCaCommand(*m, k.command));
    EXPECT_EQ(m->world.caRule, kLambda);
    EXPECT_EQ(m->world.lambdaLevel, k.level);
    EXPECT_EQ(m->ca.automaton.lambda, k.lambda);
    // A generator whose 143 bytes hold both the threshold and the byte just
    // below it, so that the table shows exactly where the threshold lies.
    uint8_t table[kLambdaTableSize];
    uint16_t seed = 0;
    Rng twin;
    for (bool edgeSeen = false; !edgeSeen;) {
      ++seed;
      twin.setSeed(seed);
      std::memset(table, 0, sizeof table);
      bool at = false;
      bool under = false;
      for (int i = 1; i < kLambdaTableSize; ++i) {
        const unsigned b = twin.next() & 0xFF;
        at = at || b == k.threshold;
        under = under || b + 1 == k.threshold;
        if (b < k.threshold) table[i] = static_cast<uint8_t>(1 + twin.below(15));
      }
      edgeSeen = at && under;
    }
    m->rng.setSeed(seed);
    stepSlice(*m);  // the table comes at the first update after the selection
    for (int i = 0; i < kLambdaTableSize; ++i) {
      ASSERT_EQ(m->ca.automaton.lambdaTable[i], table[i]) << "entry " << i;
    }
    // Nothing else in the step draws: the generator stands where the twin does.
    EXPECT_EQ(m->rng.state(), twin.state());
    EXPECT_EQ(m->rng.counter(), twin.counter());
  }
}

TEST(RanchGrid, GenerationsAlternateBetweenVoteAndLife) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRanch);
  seedCells(*m);
  for (uint8_t v : testing::inputCells(*m)) {
    ASSERT_EQ(v & 128, 0);
    ASSERT_EQ((v >> 3) & 1, v & 1);  // vote bit equals the life bit at seeding
  }
  stepGeneration(*m);
  for (uint8_t v : testing::inputCells(*m)) {
    ASSERT_EQ(v & 128, 128);         // life step next
    ASSERT_EQ(v & 1, (v >> 1) & 1);  // bit 0 now carries the life bit
  }
  stepGeneration(*m);
  for (uint8_t v : testing::inputCells(*m)) {
    ASSERT_EQ(v & 128, 0);           // vote step next
    ASSERT_EQ(v & 1, (v >> 3) & 1);  // bit 0 carries the vote bit again
    ASSERT_EQ(v & 0x60, 0);
  }
}

}  // namespace
}  // namespace tumbits
