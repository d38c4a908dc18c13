// Expression of the genome into turmite tables, boid traits and ranges.

#include "core/genome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "genetics/genetics_fixture.h"

namespace tumbits {
namespace {

using testing::fillGenome;
using testing::shape;
using testing::startedModel;

class GenomeTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the model must stay above the two
  // references that are bound through it.
  std::unique_ptr<Model> model = startedModel();
  Model& m = *model;
  // Slot 0 is a Green member after the start-up.
  Tumbit& t = m.tumbits[0];
};

// One state takes eight classes of three bytes, hence 24. Even the highest gene scales to 255 * 1
// / 256 = 0, so no entry can name a state that does not exist.
TEST_F(GenomeTest, SingleStateTurmiteUsesTwentyFourBytesAndOnlyStateZero) {
  fillGenome(t, 255);
  shape(m, t, kTurmite, 1);
  EXPECT_EQ(t.genomeLength, 24);
  for (int k = 0; k < kColourClasses; ++k) EXPECT_EQ(t.nextStateTable[k], 0) << k;
}

TEST_F(GenomeTest, HundredStatesUseTheWholeBuffer) {
  shape(m, t, kTurmite, 100);
  EXPECT_EQ(t.genomeLength, kGenomeBytes);
}

TEST_F(GenomeTest, TurnGenesSpreadOverTheWindrose) {
  struct Case {
    uint8_t windrose;
    uint8_t gene;
    uint8_t turn;
  };
  // Windrose 0 has 4 directions, windrose 8 has 128.
  const Case cases[] = {{0, 0, 0},   {0, 63, 0},    {0, 64, 1},   {0, 127, 1},
                        {0, 128, 2}, {0, 191, 2},   {0, 192, 3},  {0, 255, 3},
                        {8, 0, 0},   {8, 255, 127}, {8, 128, 64}, {2, 255, 7}};
  // The turn is gene * directions / 256, rounded down: with 4 directions, 63 gives 0 and 64 gives
  // 1; with 128, 255 gives 127. The product never reaches the direction count itself.
  for (const Case& c : cases) {
    fillGenome(t, c.gene);
    shape(m, t, kTurmite, 3, c.windrose);
    // Every triple's first byte is a turn gene.
    EXPECT_EQ(t.turnTable[0], c.turn) << int(c.windrose) << " " << int(c.gene);
    // Entries lie at state * 8 + class, so this is class 7 of state 2, the last one that three
    // states fill.
    EXPECT_EQ(t.turnTable[3 * 8 - 1], c.turn) << int(c.windrose) << " " << int(c.gene);
  }
}

TEST_F(GenomeTest, NextStateGeneScalesByIq) {
  fillGenome(t, 0);
  // The second byte of a triple scales by the number of states: 255 * 10 / 256 = 9, 128 gives
  // exactly 5, and 127 gives 4.96, cut to 4.
  t.genome[1] = 255;  // (state 0, class 0)
  t.genome[4] = 128;  // (state 0, class 1)
  t.genome[7] = 127;  // (state 0, class 2)
  shape(m, t, kTurmite, 10);
  EXPECT_EQ(t.nextStateTable[0], 9);
  EXPECT_EQ(t.nextStateTable[1], 5);
  EXPECT_EQ(t.nextStateTable[2], 4);
  EXPECT_EQ(t.nextStateTable[3], 0);
}

TEST_F(GenomeTest, PenGeneChoosesTheColonysDarkOrBrightTrail) {
  struct Case {
    int slotColony;
    uint8_t dark;
    uint8_t bright;
  };
  const Case cases[] = {{kGreen, 4, 3}, {kRed, 6, 5}, {kBlue, 8, 7}};
  for (const Case& c : cases) {
    // The pens depend on the colony as well as the gene, so each case takes a member of its own
    // colony. The third byte of the triple switches pens between 127 and 128.
    Tumbit& u = m.tumbits[m.colonies[c.slotColony].members[0]];
    fillGenome(u, 0);
    u.genome[2] = 127;
    u.genome[5] = 128;
    shape(m, u, kTurmite, 2);
    EXPECT_EQ(u.penTable[0], c.dark) << c.slotColony;
    EXPECT_EQ(u.penTable[1], c.bright) << c.slotColony;
  }
}

TEST_F(GenomeTest, BoidTraitsFromTheirBytes) {
  fillGenome(t, 0);
  shape(m, t, kBoid, 64);
  // A Boid's length is its one 18-byte block, whatever its state count; 64 states would otherwise
  // give 1536.
  EXPECT_EQ(t.genomeLength, 18);
  EXPECT_EQ(t.boidGeneEnd, 18);
  EXPECT_EQ(t.tracksSecondNeighbour, 0);
  EXPECT_EQ(t.maxSpeedFactor, 3);
  EXPECT_EQ(t.flockDistance, 10);
  EXPECT_EQ(t.wallMargin, 30);
  EXPECT_FLOAT_EQ(t.viewCosine,
                  static_cast<float>(std::cos(std::numbers::pi / 180)));  // cos 1 degree
  EXPECT_NEAR(t.viewCosine, 0.99985f, 1e-5f);
  EXPECT_EQ(t.alignWeight, 0.0f);
  EXPECT_EQ(t.fleeWeight, 0.0f);
  EXPECT_FLOAT_EQ(t.wallPush, 0.4f);
  EXPECT_FLOAT_EQ(t.speedChange, 1.01f);

  fillGenome(t, 255);
  t.genome[0] = 128;
  t.genome[8] = 51;  // 51 / 255 = 0.2
  // Traits are stored values, so genes written straight into the genome count only after another
  // expression. Flock distance here is 10 + 70 * 255 / 256 = 79, rounded down.
  express(m, t);
  EXPECT_EQ(t.tracksSecondNeighbour, 1);
  EXPECT_EQ(t.maxSpeedFactor, 8);
  EXPECT_EQ(t.flockDistance, 79);
  EXPECT_EQ(t.wallMargin, 59);
  EXPECT_FLOAT_EQ(t.viewCosine, -1.0f);  // 180 degrees
  EXPECT_FLOAT_EQ(t.alignWeight, 0.5f);
  EXPECT_FLOAT_EQ(t.centreWeight, 0.1f);
  EXPECT_FLOAT_EQ(t.chaseWeight, 0.5f);
  EXPECT_FLOAT_EQ(t.fleeWeight, 0.5f);
  EXPECT_FLOAT_EQ(t.wallPush, 0.8f);
  EXPECT_FLOAT_EQ(t.speedChange, 1.31f);

  t.genome[1] = 42;  // 6 * 42 / 256 = 0.98
  t.genome[2] = 128;
  express(m, t);
  EXPECT_EQ(t.maxSpeedFactor, 3);
  EXPECT_EQ(t.flockDistance, 45);
}

TEST_F(GenomeTest, SecondByteOfAWeightPairIsReadByNoBoidTraitButByAWolfsTables) {
  fillGenome(t, 0);
  shape(m, t, kBoid, 64);
  const Tumbit before = t;
  t.genome[7] = 255;
  express(m, t);
  EXPECT_EQ(t.alignWeight, before.alignWeight);
  EXPECT_EQ(t.centreWeight, before.centreWeight);
  EXPECT_EQ(t.viewCosine, before.viewCosine);

  // Byte 7 goes back to 0 before the Wolf is shaped; left at 255, the table would already hold 63
  // and the later change could not show.
  t.genome[7] = 0;
  shape(m, t, kWolf, 64);
  const uint8_t nextState = t.nextStateTable[2];  // byte 7 is the triple (0, 2)'s second
  t.genome[7] = 255;
  express(m, t);
  EXPECT_NE(t.nextStateTable[2], nextState);
  EXPECT_EQ(t.nextStateTable[2], 63);
}

TEST_F(GenomeTest, BoidKeepsOldTurmiteTablesUntilItIsATurmiteAgain) {
  fillGenome(t, 200);
  shape(m, t, kTurmite, 4);
  const uint8_t turn = t.turnTable[5];
  // 200 gives turn 6 of 8 and 10 gives turn 0, so a table wrongly rewritten by the Boid's
  // expression would be noticed.
  fillGenome(t, 10);
  shape(m, t, kBoid, 4);
  EXPECT_EQ(t.turnTable[5], turn);
  shape(m, t, kTurmite, 4);
  EXPECT_EQ(t.turnTable[5], 8 * 10 / 256);
  EXPECT_EQ(t.genomeLength, 96);
}

TEST_F(GenomeTest, BeaverAndDogReadRangeGenesAfterTheBoidBlock) {
  for (uint8_t type : {kBeaver, kDog}) {
    fillGenome(t, 0);
    // Each state has a pair of range bytes from byte 18 on, so state 4 uses bytes 26 and 27. Prey
    // range is the byte itself, predator range is 256 more: 200 gives 456. Five pairs end at 18 +
    // 2 * 5 = 28.
    t.genome[18] = 7;
    t.genome[19] = 200;
    t.genome[18 + 2 * 4] = 250;
    t.genome[19 + 2 * 4] = 0;
    shape(m, t, type, 5);
    EXPECT_EQ(t.preyRange[0], 7);
    EXPECT_EQ(t.predatorRange[0], 456);
    EXPECT_EQ(t.preyRange[4], 250);
    EXPECT_EQ(t.predatorRange[4], 256);
    EXPECT_EQ(t.boidGeneEnd, 28);
    EXPECT_EQ(t.genomeLength, 120);
  }
}

TEST_F(GenomeTest, BoidGeneEndByType) {
  // The order of shapes matters: the Beaver's 18 + 2 * 10 = 38 must come before the Turmite and
  // the Owl, which are checked for leaving it alone.
  shape(m, t, kWolf, 10);
  EXPECT_EQ(t.boidGeneEnd, 18);
  EXPECT_EQ(t.genomeLength, 240);
  shape(m, t, kBeaver, 10);
  EXPECT_EQ(t.boidGeneEnd, 38);
  // Turmite and Owl leave it where the last expression put it.
  shape(m, t, kTurmite, 20);
  EXPECT_EQ(t.boidGeneEnd, 38);
  shape(m, t, kOwl, 30);
  EXPECT_EQ(t.boidGeneEnd, 38);
  EXPECT_EQ(t.genomeLength, 720);
}

TEST_F(GenomeTest, OwlBlockOfAStateHasALinearViewCosine) {
  fillGenome(t, 0);
  shape(m, t, kOwl, 10);
  // Owl blocks are 18 bytes per state, so state 3 starts at byte 54. The block of state 2 stays
  // all zero for the second expression.
  uint8_t* block = t.genome + 18 * 3;
  block[2] = 255;
  block[4] = 255;
  block[5] = 0;
  block[16] = 0;
  block[12] = 255;
  expressOwlBlock(t, 3);
  EXPECT_EQ(t.flockDistance, 79);
  EXPECT_FLOAT_EQ(t.viewCosine, 1.0f);
  EXPECT_FLOAT_EQ(t.speedChange, 1.0f);
  EXPECT_FLOAT_EQ(t.fleeWeight, 0.5f);
  // Both blocks are expressed into the same trait fields, so this replaces what state 3 gave. A
  // zero view gene means -1 here, while a Boid's zero gives the cosine of 1 degree.
  expressOwlBlock(t, 2);
  EXPECT_FLOAT_EQ(t.viewCosine, -1.0f);
  EXPECT_EQ(t.flockDistance, 10);
}

TEST_F(GenomeTest, RandomizeDrawsOneBytePerPositionInOrderAndSetsTheFleeBytes) {
  shape(m, t, kTurmite, 3);  // 72 bytes in use
  m.rng.setSeed(99);
  // The copy replays the same draws. It draws for bytes 12, 30, 48 and 66 too, since a flee byte
  // uses up its draw before 128 takes its place; equal end states show that nothing more was
  // drawn.
  Rng probe = m.rng;
  randomizeGenes(m, t);
  for (int i = 0; i < 72; ++i) {
    const uint8_t drawn = probe.randomByte();
    if (i % 18 == 12) {
      EXPECT_EQ(t.genome[i], 128) << i;
    } else {
      EXPECT_EQ(t.genome[i], drawn) << i;
    }
  }
  EXPECT_EQ(m.rng.state(), probe.state());
}

TEST_F(GenomeTest, RandomizingABoidTouchesOnlyItsBlockAndTheFleeBytes) {
  fillGenome(t, 7);
  shape(m, t, kBoid, 64);
  randomizeGenes(m, t);
  EXPECT_EQ(t.genome[12], 128);
  for (int i = 18; i < kGenomeBytes; ++i) {
    // Flee bytes are set through the hundredth block, 12 + 18 * 99 = 1794, even though the Boid
    // uses only its first 18 bytes. Later bytes at the same place in the pattern keep their 7.
    const bool fleeByte = i % 18 == 12 && i <= 1794;
    EXPECT_EQ(t.genome[i], fleeByte ? 128 : 7) << i;
  }
}

TEST(GenomeStartUp, EverySlotIsExpressedAtStart) {
  auto m = startedModel(4321);
  for (const Tumbit& t : m->tumbits) {
    EXPECT_EQ(t.genomeLength, 24 * 64);
    // Each sixth triple's turn gene starts at 128: half the windrose.
    EXPECT_EQ(t.turnTable[4], t.directionCount / 2);
  }
}

}  // namespace
}  // namespace tumbits
