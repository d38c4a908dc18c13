/*
 * Exercises the randomizer by replaying its draws: a twin generator gets the same seed, discards
 * 46 draws as the roll does, and then predicts the fields the roll must have written. The expect
 * helpers hold the draw order of the ecology, colony and Tumbit groups and move the caller's
 * generator along, so they can be chained to replay a full roll. A draw added, dropped or
 * reordered in the randomizer shifts what follows and shows up as a mismatch. Other tests check
 * ranges, the randomizer mask, what a roll must leave alone, seeds and names, starting from
 * freshly started models.
 */
#include "persist/randomize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "core/model.h"
#include "core/twin_rng.h"
#include "persist/file_formats.h"
#include "persist_fixture.h"

namespace tumbits {
namespace {

using testing::snapshot;
using testing::startedModel;

// The rolls that store a new seed in the world. The genes and positions rolls are left out because
// they keep the seed that is there, so a loop that checks for a new seed would fail on them.
constexpr int kRolls[] = {kRandomizeEverything, kRandomizeWorld, kRandomizeEcology,
                          kRandomizeColony, kRandomizeTumbit};

// What a group of the roll draws, replayed on a twin generator r that stands
// where the roll's own generator stood when the group began.
void expectEcologyDraws(const Model& m, Rng& r) {
  // A colony's seven ecology draws, plus the one that decides its own entry, are taken together
  // before the next colony begins. Swapping these loops or lines would pair the draws with the
  // wrong fields.
  for (int c = 0; c < kColonies; ++c) {
    int16_t row[3];
    for (auto& v : row) v = static_cast<int16_t>(static_cast<int>(r.below(5)) - 2);
    // The draw is taken whatever its result, and the colony's own entry survives only when it is
    // 0. For colony 0, draws 4, 0, 3 give the row 2, -2, 1; a following 5 turns that into 0, -2,
    // 1.
    if (r.below(9) != 0) row[c] = 0;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.world.eatMatrix[c][k], row[k]) << c << k;
    // Food lands in 1 to 3 and poison in -3 to -1, so their signs are fixed, while the other two
    // lie in -1 to 1.
    EXPECT_EQ(m.colonies[c].eatFood, static_cast<int>(r.below(3)) + 1);
    EXPECT_EQ(m.colonies[c].eatPoison, -1 - static_cast<int>(r.below(3)));
    EXPECT_EQ(m.colonies[c].eatOther, static_cast<int>(r.below(3)) - 1);
    EXPECT_EQ(m.colonies[c].eatWall, static_cast<int>(r.below(3)) - 1);
  }
  // The preset number takes no draw; an ecology roll sets it to 7 whatever the matrix holds.
  EXPECT_EQ(m.world.eatPreset, 7);
}

// Replays 15 draws for each colony in turn. EXPECT_EQ evaluates its arguments once, so each line
// moves r by exactly one draw and the order of the lines is the order under test. On entry r must
// stand just before the first colony's draws.
void expectColonyDraws(const Model& m, Rng& r) {
  for (const Colony& c : m.colonies) {
    EXPECT_EQ(c.death, r.below(5) + 1);
    EXPECT_EQ(c.sex, r.below(5));
    EXPECT_EQ(c.mutating, r.below(5));
    EXPECT_EQ(c.zapping, r.below(4));
    EXPECT_EQ(c.transposing, r.below(4));
    EXPECT_EQ(c.thingsToZap, r.below(128));
    EXPECT_EQ(c.boidHitRadius, r.below(3) + 1);
    EXPECT_EQ(c.cyclesBetweenBreeding, r.below(2000) + 200);
    // These flags are set when the draw is 0, so about one colony in four gets each of the first
    // two and one in nine the third.
    EXPECT_EQ(c.endogamy, r.below(4) == 0);
    EXPECT_EQ(c.exogamy, r.below(4) == 0);
    EXPECT_EQ(c.preyRecruitment, r.below(9) == 0);
    EXPECT_EQ(c.targetEntropy, r.below(100));
    EXPECT_EQ(c.maximumBonus, r.below(200));
    EXPECT_EQ(c.minimumMotion, r.below(200) + 20);
    EXPECT_EQ(c.penalty, -1 - static_cast<int>(r.below(100)));
  }
  for (int c = 0; c < kColonies; ++c) EXPECT_EQ(m.world.breedingCounters[c], 0);
}

// One Tumbit's traits, with every item of the mask set.
void expectTumbitTraitDraws(const Model& m, const Tumbit& t, Rng& r) {
  // Reads the dimensionality after the roll, so m must already be rolled. Either way one draw is
  // used; only its bound differs, 2 in 3D and 5 in 2D.
  EXPECT_EQ(t.windrose, m.world.threeD ? r.below(2) : r.below(5));
  EXPECT_EQ(t.tumbitType, r.below(6));
  EXPECT_EQ(t.iq, r.below(100) + 1);
  EXPECT_EQ(t.speed, r.below(4) + 1);
  // Uses one draw or two. A first draw of 1 to 3 gives 0 nodes and ends there; only a 0 leads to a
  // second draw, which gives 1 to 3 nodes. Always drawing twice would put the later traits out of
  // step.
  EXPECT_EQ(t.trailNodes, r.below(4) != 0 ? 0 : r.below(3) + 1);
  EXPECT_EQ(t.trailLines, r.below(5));
  EXPECT_EQ(t.bodyIcon, r.below(3));
}

TEST(Randomize, TheSameSeedRollsTheSameWorld) {
  for (int id : kRolls) {
    auto a = startedModel(10);
    auto b = startedModel(10);
    randomizeWithSeed(*a, id, 999);
    randomizeWithSeed(*b, id, 999);
    EXPECT_EQ(testing::portableSnapshot(*a), testing::portableSnapshot(*b)) << "id " << id;
    EXPECT_EQ(a->world.seed, 999) << "id " << id;
  }
}

TEST(Randomize, EveryRollButTheGenesTakesANewSeedFromTheClock) {
  for (int id : kRolls) {
    auto m = startedModel(10);
    // The clock may tick while the roll runs, so it is read on both sides and either value is
    // accepted. The seed is the low 16 bits of the time.
    const auto before = static_cast<uint16_t>(std::time(nullptr) & 0xFFFF);
    randomize(*m, id);
    const auto after = static_cast<uint16_t>(std::time(nullptr) & 0xFFFF);
    EXPECT_TRUE(m->world.seed == before || m->world.seed == after) << "id " << id;
  }
  auto m = startedModel(10);
  // Both calls work on the same model, so the started seed 10 has to survive one roll after the
  // other.
  randomize(*m, kRandomizeGenes);
  EXPECT_EQ(m->world.seed, 10);
  randomize(*m, kRandomizePositions);
  EXPECT_EQ(m->world.seed, 10);
}

TEST(Randomize, ARollStartsBySeedingAndThrowingAway46Draws) {
  auto m = startedModel(10);
  Rng r;
  r.setSeed(321);
  for (int k = 0; k < 46; ++k) r.next();
  uint8_t targets[3];
  for (auto& t : targets) t = static_cast<uint8_t>(r.below(9));
  randomizeWithSeed(*m, kRandomizeWorld, 321);
  // Three draws of 0 would leave a world without Tumbits, so the first colony then gets one
  // member. The correction comes after the draws and uses none itself.
  if (targets[0] + targets[1] + targets[2] == 0) targets[0] = 1;
  for (int c = 0; c < kColonies; ++c) EXPECT_EQ(m->colonies[c].memberCount, targets[c]);
}

TEST(Randomize, EcologyDrawsInTheStatedOrderAndKeepsThePreyHead) {
  auto m = startedModel(10);
  // A value unlike the started 100 shows that the field is kept, not reset to its starting value.
  // The twin has no draw for it either.
  m->colonies[1].eatPreyHead = 55;
  Rng r;
  r.setSeed(77);
  for (int k = 0; k < 46; ++k) r.next();
  randomizeWithSeed(*m, kRandomizeEcology, 77);
  expectEcologyDraws(*m, r);
  EXPECT_EQ(m->colonies[1].eatPreyHead, 55);
  EXPECT_EQ(m->colonies[0].eatPreyHead, 100);
}

TEST(Randomize, WorldParamsDrawInTheStatedOrder) {
  for (uint16_t seed = 1; seed < 120; ++seed) {
    auto m = startedModel(10);
    Rng r;
    r.setSeed(seed);
    for (int k = 0; k < 46; ++k) r.next();
    for (int k = 0; k < 3; ++k) r.below(9);  // the colony sizes
    // From here the expected values are worked out before the roll, so fields that a roll may
    // leave alone can be read from the started model first.
    const uint8_t wrapped = r.below(6) != 0;
    // Both patches are drawn before the dimensionality is known, so a 3D world uses up these two
    // draws as well, although its patches end up off.
    const uint8_t food = static_cast<uint8_t>(r.below(2));
    const uint8_t poison = static_cast<uint8_t>(r.below(2));
    const uint8_t threeD = r.below(4) == 0;
    // A 3D world skips this draw altogether. In 2D a 0 selects mode 2 and the other three results
    // select 0.
    const uint8_t caMode = threeD ? 0 : (r.below(4) == 0 ? 2 : 0);
    uint8_t caWrap = m->world.caWrap;
    uint8_t caRule = m->world.caRule;
    if (caMode) {
      caWrap = static_cast<uint8_t>(r.below(2));
      caRule = static_cast<uint8_t>(r.below(5));
    }
    // 64001 lies outside the drawn range of 0 to 63999 and stands for an unlimited trail. It costs
    // no second draw, and the same pattern follows for each colony with 42667.
    const uint16_t trail3d = r.below(8) != 0 ? r.below(64000) : 64001;
    uint16_t trail2d[3];
    for (auto& t : trail2d) t = r.below(16) != 0 ? r.below(42666) : 42667;
    int16_t caWidth = m->world.caWidth;
    int16_t caHeight = m->world.caHeight;
    // The size is drawn only after the trail lengths, apart from the wrap and rule draws above, so
    // the two blocks cannot be merged. Its bounds are a third of the world's width and height.
    if (caMode) {
      caWidth = static_cast<int16_t>(r.below(static_cast<uint16_t>(m->world.worldWidth / 3)));
      caHeight = static_cast<int16_t>(r.below(static_cast<uint16_t>(m->world.worldHeight / 3)));
    }

    randomizeWithSeed(*m, kRandomizeWorld, seed);
    SCOPED_TRACE(seed);
    EXPECT_EQ(m->world.wrapped, wrapped);
    EXPECT_EQ(m->world.threeD, threeD);
    EXPECT_EQ(m->world.caMode, caMode);
    EXPECT_EQ(m->world.foodPatch, threeD ? 0 : food);
    EXPECT_EQ(m->world.poisonPatch, threeD ? 0 : poison);
    EXPECT_EQ(m->world.caWrap, caWrap);
    EXPECT_EQ(m->world.caRule, caRule);
    EXPECT_EQ(m->world.trailLength3d, trail3d);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m->world.trailPixels[c], trail2d[c]);
    EXPECT_EQ(m->world.caWidth, caWidth);
    EXPECT_EQ(m->world.caHeight, caHeight);
  }
}

TEST(Randomize, ColonyParamsDrawInTheStatedOrder) {
  auto m = startedModel(10);
  Rng r;
  r.setSeed(4000);
  for (int k = 0; k < 46; ++k) r.next();
  randomizeWithSeed(*m, kRandomizeColony, 4000);
  expectColonyDraws(*m, r);
  // Equal states after the replay show that the roll stopped drawing once the last colony was
  // done.
  EXPECT_EQ(m->rng.state(), r.state());
}

TEST(Randomize, TumbitParamsDrawInTheStatedOrder) {
  auto m = startedModel(10);
  Rng r;
  r.setSeed(888);
  for (int k = 0; k < 46; ++k) r.next();
  randomizeWithSeed(*m, kRandomizeTumbit, 888);
  for (int i = 0; i < m->world.population; ++i) {
    // Traits are drawn in update order, not slot order, so the replay has to walk the members
    // through atOrder.
    const Tumbit& t = m->atOrder(i);
    SCOPED_TRACE(i);
    expectTumbitTraitDraws(*m, t, r);
  }
}

// A Tumbit roll sets the IQ and nothing else about the states: a state at
// or above the new IQ keeps reading the rows an earlier expression left. Only
// a state beyond every row (100 or more) starts again from 0.
TEST(Randomize, TumbitParamsLeaveTheStatesAsTheyAre) {
  auto m = startedModel(10);
  const int n = m->world.population;
  for (int i = 0; i < n; ++i) {
    Tumbit& t = m->atOrder(i);
    // Member 0 gets a state past the last row and member 1 a neighbour state of exactly 100, the
    // lowest that is reset. Member 0's neighbour state of 99 is the highest that must be kept.
    t.state = static_cast<uint8_t>(i == 0 ? 150 : 60 + i);
    t.neighbourState = static_cast<uint8_t>(i == 1 ? 100 : 99 - i);
  }
  // The twin: which new IQs fall at or below the states set above.
  Rng r;
  r.setSeed(888);
  for (int k = 0; k < 46; ++k) r.next();
  int belowState = 0;
  for (int i = 0; i < n; ++i) {
    // These draws repeat the sequence of expectTumbitTraitDraws without checking it, because only
    // the third one, the IQ, matters here. The bound 5 for the windrose fits a 2D world.
    r.below(5);
    r.below(6);
    const int iq = r.below(100) + 1;
    r.below(4);
    if (r.below(4) == 0) r.below(3);
    r.below(5);
    r.below(3);
    // Members 0 and 1 are skipped because they hold the states that get reset. Member 4, for
    // example, has state 64 and counts if its new IQ is 64 or less. Without such a member the
    // checks below could pass even if the roll clamped states to the IQ.
    belowState += i > 1 && iq <= 60 + i;
  }
  ASSERT_GT(belowState, 0) << "the roll must put some IQ at or below its state";

  randomizeWithSeed(*m, kRandomizeTumbit, 888);
  for (int i = 0; i < n; ++i) {
    const Tumbit& t = m->atOrder(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(t.state, i == 0 ? 0 : 60 + i);
    EXPECT_EQ(t.neighbourState, i == 1 ? 0 : 99 - i);
  }
}

// Randomize Everything replayed step by step against a twin generator that
// follows the written order of the roll: the start, the world, ecology,
// colony and Tumbit groups, and the scatter with its unit headings. The
// whole sequence must line up, down to the generator's final state.
class EverythingTwin {
 public:
  // Brings the twin past the 46 discarded draws, so its first below() matches the first colony
  // size.
  explicit EverythingTwin(uint16_t seed) {
    r_.setSeed(seed);
    for (int k = 0; k < 46; ++k) r_.next();
  }
  uint16_t below(uint16_t n) { return r_.below(n); }
  uint8_t byte() { return testing::twinByte(r_); }
  Vector3 unitVector() { return testing::twinUnitVector(r_); }
  // Returned by reference so that the shared helpers advance this very generator. A copy would
  // leave the twin behind after each group.
  Rng& rng() { return r_; }

 private:
  Rng r_;
};

TEST(Randomize, EverythingDrawsInTheWrittenOrderAgainstATwin) {
  for (uint16_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    auto m = startedModel(10);
    const World& w = m->world;
    // Every slot starts as a Turmite of IQ 64, so each active genome rolls
    // 24 x 64 bytes whichever slots become active.
    for (const Tumbit& t : m->tumbits) ASSERT_EQ(t.genomeLength, 24 * 64);
    // The old genomes are kept by slot, since the roll decides which slots become active and only
    // part of each genome is rolled over.
    uint8_t before[kSlots][kGenomeBytes];
    for (const Tumbit& t : m->tumbits) std::memcpy(before[t.slot], t.genome, kGenomeBytes);
    randomizeWithSeed(*m, kRandomizeEverything, seed);
    EverythingTwin r(seed);

    // World group.
    uint8_t targets[3];
    for (auto& t : targets) t = static_cast<uint8_t>(r.below(9));
    if (targets[0] + targets[1] + targets[2] == 0) targets[0] = 1;
    for (int c = 0; c < kColonies; ++c) EXPECT_EQ(m->colonies[c].memberCount, targets[c]);
    const uint8_t wrapped = r.below(6) != 0;
    EXPECT_EQ(w.wrapped, wrapped);
    EXPECT_EQ(w.depthWrapped, wrapped);
    uint8_t food = r.below(2);
    uint8_t poison = r.below(2);
    const uint8_t threeD = r.below(4) == 0;
    EXPECT_EQ(w.threeD, threeD);
    uint8_t caMode = 0;
    if (!threeD) caMode = r.below(4) == 0 ? 2 : 0;
    // Cleared only after both draws were taken, which keeps the twin in step in 3D.
    if (threeD) food = poison = 0;
    EXPECT_EQ(w.caMode, caMode);
    EXPECT_EQ(w.maze, 0);
    EXPECT_EQ(w.foodPatch, food);
    EXPECT_EQ(w.poisonPatch, poison);
    // The twin's own mode decides whether these draws happen. Stretching is simply set to 0 and
    // takes none.
    if (caMode) {
      EXPECT_EQ(w.caWrap, r.below(2));
      EXPECT_EQ(w.caStretched, 0);
      EXPECT_EQ(w.caRule, r.below(5));
    }
    if (r.below(8) != 0) {
      EXPECT_EQ(w.trailLimited3d, 1);
      EXPECT_EQ(w.trailLength3d, r.below(64000));
    } else {
      EXPECT_EQ(w.trailLimited3d, 0);
      EXPECT_EQ(w.trailLength3d, 64001);
    }
    for (int c = 0; c < kColonies; ++c) {
      if (r.below(16) != 0) {
        EXPECT_EQ(w.trailLimited[c], 1);
        EXPECT_EQ(w.trailPixels[c], r.below(42666));
      } else {
        EXPECT_EQ(w.trailLimited[c], 0);
        EXPECT_EQ(w.trailPixels[c], 42667);
      }
    }
    if (caMode) {
      EXPECT_EQ(w.caWidth, r.below(static_cast<uint16_t>(w.worldWidth / 3)));
      EXPECT_EQ(w.caHeight, r.below(static_cast<uint16_t>(w.worldHeight / 3)));
    }
    const int W = w.worldWidth;
    const int H = w.worldHeight;
    // Patches come last in the world group, and a patch that is off takes no draws. Food goes
    // before poison.
    if (food) {
      EXPECT_EQ(testing::foodPatchOf(w), testing::twinPatch(r.rng(), W, H));
    }
    if (poison) {
      EXPECT_EQ(testing::poisonPatchOf(w), testing::twinPatch(r.rng(), W, H));
    }

    expectEcologyDraws(*m, r.rng());
    expectColonyDraws(*m, r.rng());

    // Tumbit group, in update order.
    for (int i = 0; i < w.population; ++i) {
      const Tumbit& t = m->atOrder(i);
      SCOPED_TRACE(i);
      uint8_t genes[kGenomeBytes];
      std::memcpy(genes, before[t.slot], kGenomeBytes);
      // The roll replaces the first 24 x 64 = 1536 bytes, one draw call each, and the rest of the
      // genome keeps its old content.
      for (int k = 0; k < 24 * 64; ++k) genes[k] = r.byte();
      // One byte in each of 100 groups of 18 is fixed at 128 after the rolling. The indexes run
      // from 12 to 1794, so from k = 85 (index 1542) on they lie beyond the rolled bytes and
      // overwrite old ones.
      for (int k = 0; k < 100; ++k) genes[18 * k + 12] = 128;
      EXPECT_EQ(std::memcmp(t.genome, genes, kGenomeBytes), 0);
      // Genes and traits alternate per Tumbit: the next member's genes are drawn only after this
      // one's traits.
      expectTumbitTraitDraws(*m, t, r.rng());
    }

    // Positions: the placement grid and a new unit heading each.
    for (int i = 0; i < w.population; ++i) {
      const Tumbit& t = m->atOrder(i);
      SCOPED_TRACE(i);
      // Integer division rounds the draw down to a multiple of 24, so 100 becomes 96. The three
      // coordinates and then the heading are drawn for one Tumbit before the next.
      EXPECT_EQ(t.position.x, r.below(static_cast<uint16_t>(W)) / 24 * 24);
      EXPECT_EQ(t.position.y, r.below(static_cast<uint16_t>(H)) / 24 * 24);
      EXPECT_EQ(t.position.z, r.below(static_cast<uint16_t>(w.worldDepth)) / 24 * 24);
      EXPECT_EQ(t.velocity, r.unitVector());
    }
    // State and step counter must both agree, as the counter is mixed into each step and so also
    // shapes later draws.
    EXPECT_EQ(m->rng.state(), r.rng().state());
    EXPECT_EQ(m->rng.counter(), r.rng().counter());
  }
}

TEST(Randomize, AfterColonyParamsEveryColonyBreeds) {
  for (uint16_t seed = 1; seed < 60; ++seed) {
    auto m = startedModel(10);
    // Breeding is switched off and the interval set far above the rolled maximum of 1999 + 200 =
    // 2199, so a colony that the roll missed would fail the checks.
    for (Colony& c : m->colonies) {
      c.cyclesBetweenBreeding = 16383;
      c.breedingOn = 0;
    }
    m->world.breedingCounters[2] = 99;
    randomizeWithSeed(*m, kRandomizeColony, seed);
    for (const Colony& c : m->colonies) {
      EXPECT_EQ(c.breedingOn, 1);
      EXPECT_GE(c.cyclesBetweenBreeding, 200);
      EXPECT_LE(c.cyclesBetweenBreeding, 2199);
      EXPECT_GE(c.death, 1);
      EXPECT_LE(c.death, 5);
      EXPECT_LT(c.thingsToZap, 128);
      EXPECT_LE(c.penalty, -1);
      EXPECT_GE(c.penalty, -100);
    }
    EXPECT_EQ(m->world.breedingCounters[2], 0);
  }
}

TEST(Randomize, WithMaskZeroEverythingKeepsTheMaskedThingsAndClearsCaAndFurniture) {
  for (uint16_t seed = 1; seed < 40; ++seed) {
    auto m = startedModel(10);
    // No item is released for rolling. The CA and the maze are switched on below so that their
    // clearing can be seen, while wrapping is off and has to stay off.
    m->world.randomizerMask = 0;
    m->world.wrapped = 0;
    m->world.caMode = 2;
    m->world.maze = 1;
    uint8_t types[kSlots];
    uint8_t icons[kSlots];
    // New members copy the type of their colony's last member, so one type
    // for all shows that the roll itself changed none.
    for (int i = 0; i < kSlots; ++i) {
      m->tumbits[i].tumbitType = kBeaver;
      m->tumbits[i].bodyIcon = static_cast<uint8_t>(i % 3);
      types[i] = m->tumbits[i].tumbitType;
      icons[i] = m->tumbits[i].bodyIcon;
    }
    randomizeWithSeed(*m, kRandomizeEverything, seed);
    EXPECT_EQ(m->world.wrapped, 0);
    EXPECT_EQ(m->world.threeD, 0);
    EXPECT_EQ(m->world.caMode, 0);
    EXPECT_EQ(m->world.maze, 0);
    EXPECT_EQ(m->world.foodPatch, 0);
    EXPECT_EQ(m->world.poisonPatch, 0);
    // Goes through the inactive slots too, since the roll must not touch their type or icon
    // either.
    for (int i = 0; i < kSlots; ++i) {
      EXPECT_EQ(m->tumbits[i].tumbitType, types[i]);
      EXPECT_EQ(m->tumbits[i].bodyIcon, icons[i]);
    }
  }
}

TEST(Randomize, WorldParamsIn3dEndWithTheCaOffAndNoFurnitureAndNeverAMaze) {
  int in3d = 0;
  for (uint16_t seed = 1; seed < 200; ++seed) {
    auto m = startedModel(10);
    m->world.maze = 1;
    // Together with the mask below, the seed's remainder by 4 gives four cases: 0 starts in 2D and
    // 1 in 3D, both free to roll, while 2 stays in 2D and 3 stays in 3D.
    m->world.threeD = seed % 2;
    // Every other world keeps its dimensionality, the rest may roll it.
    m->world.randomizerMask = seed % 4 < 2 ? kMaskAll : kMaskAll & ~kMaskDimensionality;
    randomizeWithSeed(*m, kRandomizeWorld, seed);
    EXPECT_EQ(m->world.maze, 0);
    if (m->world.threeD) {
      ++in3d;
      EXPECT_EQ(m->world.caMode, 0);
      EXPECT_EQ(m->world.foodPatch, 0);
      EXPECT_EQ(m->world.poisonPatch, 0);
    }
    if (m->world.caMode) {
      EXPECT_EQ(m->world.caMode, 2);
      EXPECT_LT(m->world.caRule, 5);
      EXPECT_EQ(m->world.caStretched, 0);
    }
    EXPECT_EQ(m->world.depthWrapped, m->world.wrapped);
    for (int c = 0; c < kColonies; ++c) {
      // A limited trail is 0 to 42665 and an unlimited one 42667, so 42666 itself must not occur,
      // and the flag has to agree with the length.
      EXPECT_TRUE(m->world.trailPixels[c] < 42666 || m->world.trailPixels[c] == 42667);
      EXPECT_EQ(m->world.trailLimited[c], m->world.trailPixels[c] != 42667);
    }
  }
  // The seeds 3, 7, up to 199 are 50 worlds held in 3D. More than 50 therefore means that at least
  // one world that was free to roll ended in 3D as well.
  EXPECT_GT(in3d, 50);
}

TEST(Randomize, WorldParamsKeepEveryPositionInsideTheWalls) {
  for (uint16_t seed = 1; seed < 50; ++seed) {
    auto m = startedModel(10);
    randomizeWithSeed(*m, kRandomizeWorld, seed);
    const World& w = m->world;
    // Checks the inactive slots along with the active ones, on x and y only.
    for (const Tumbit& t : m->tumbits) {
      EXPECT_GE(t.position.x, w.wallLow.x);
      EXPECT_LE(t.position.x, w.wallHigh.x);
      EXPECT_GE(t.position.y, w.wallLow.y);
      EXPECT_LE(t.position.y, w.wallHigh.y);
    }
  }
}

// Compares the gene blocks slot by slot over their full length, so a change in an inactive slot
// counts too.
bool sameGenes(const Model& a, const Model& b) {
  for (int s = 0; s < kSlots; ++s) {
    if (std::memcmp(a.blocks[s].genome, b.blocks[s].genome, kGenomeBytes) != 0) return false;
  }
  return true;
}

TEST(Randomize, TumbitParamsChangeTraitsButNotGenesAndEverythingChangesBoth) {
  auto before = startedModel(10);
  auto tumbit = startedModel(10);
  randomizeWithSeed(*tumbit, kRandomizeTumbit, 5);
  EXPECT_TRUE(sameGenes(*before, *tumbit));
  int traitsChanged = 0;
  for (int i = 0; i < before->world.population; ++i) {
    const Tumbit& a = before->atOrder(i);
    // Matched by slot, so the same record is compared even if the update order were to differ
    // between the two models.
    const Tumbit& b = tumbit->tumbits[a.slot];
    traitsChanged += a.iq != b.iq || a.speed != b.speed || a.windrose != b.windrose;
    EXPECT_EQ(a.position, b.position);
    EXPECT_GE(b.iq, 1);
    EXPECT_LE(b.iq, 100);
    EXPECT_GE(b.speed, 1);
    EXPECT_LE(b.speed, 4);
    EXPECT_LT(b.windrose, 5);
  }
  EXPECT_GT(traitsChanged, 0);

  auto everything = startedModel(10);
  randomizeWithSeed(*everything, kRandomizeEverything, 5);
  int genesChanged = 0;
  int moved = 0;
  // Walks the members after the roll, because the colony sizes may have changed, and compares each
  // with what its slot held before.
  for (int i = 0; i < everything->world.population; ++i) {
    const Tumbit& t = everything->atOrder(i);
    const Tumbit& old = before->tumbits[t.slot];
    // The first 64 bytes are enough to notice a new genome, as rolling starts at byte 0.
    genesChanged += std::memcmp(t.genome, old.genome, 64) != 0;
    moved += !(t.position == old.position);
    EXPECT_EQ(t.position.x % kPlacementGrid, 0);
  }
  EXPECT_GT(genesChanged, 0);
  EXPECT_GT(moved, 0);
}

TEST(Randomize, TumbitGenesChangeOnlyGenesAndPositionsOnlyPlaces) {
  auto before = startedModel(10);
  auto genes = startedModel(10);
  randomize(*genes, kRandomizeGenes);
  EXPECT_EQ(genes->world.seed, 10);
  int changed = 0;
  for (int i = 0; i < genes->world.population; ++i) {
    const Tumbit& t = genes->atOrder(i);
    const Tumbit& old = before->tumbits[t.slot];
    changed += std::memcmp(t.genome, old.genome, 64) != 0;
    EXPECT_EQ(t.iq, old.iq);
    EXPECT_EQ(t.position, old.position);
  }
  EXPECT_GT(changed, 0);

  auto places = startedModel(10);
  randomize(*places, kRandomizePositions);
  EXPECT_TRUE(sameGenes(*before, *places));
  for (int i = 0; i < places->world.population; ++i) {
    const Tumbit& t = places->atOrder(i);
    EXPECT_EQ(t.position.x % kPlacementGrid, 0);
    EXPECT_EQ(t.position.y % kPlacementGrid, 0);
    // The move position has to follow the new place; a scatter that set only one of them would
    // leave the two apart.
    EXPECT_EQ(t.movePosition, t.position);
  }
}

// The generator's step written out again from its definition (rule 30 on
// 16 bits, the step counter mixed in), for the state after a roll's 46
// thrown-away draws.
uint32_t twinStateAfterThrowaway(uint16_t seed) {
  uint16_t s = seed;
  uint16_t counter = 0;
  for (int k = 0; k < 46; ++k) {
    const uint16_t rol = static_cast<uint16_t>((s << 1) | (s >> 15));
    const uint16_t ror = static_cast<uint16_t>((s >> 1) | (s << 15));
    // The counter is mixed in before it is raised, so the first step uses 0. Seed 1 gives (1 | 2)
    // ^ 0x8000 ^ 0 = 0x8003, and the next step, with counter 1, gives 0x4007.
    s = static_cast<uint16_t>((s | rol) ^ ror ^ counter);
    ++counter;
  }
  return s;
}

std::string rolledWorldOf(uint16_t seed) {
  // The same start for each seed, so that two texts can differ only through the roll.
  auto m = startedModel(1234);
  randomizeWithSeed(*m, kRandomizeEverything, seed);
  const std::string text = experimentText(*m);
  // The seed line would make each text unique and hide two seeds that roll the same world.
  return text.substr(text.find('\n') + 1);  // all but the seed line
}

TEST(Randomize, DistinctSeedsRollDistinctWorldsWhereTheGeneratorCanTellThem) {
  std::map<std::string, uint16_t> worlds;
  std::map<uint32_t, uint16_t> states;
  for (uint16_t seed = 1; seed <= 400; ++seed) {
    // emplace keeps the first entry and reports false for a repeated key. The counter is 46 for
    // each seed at this point, so equal states mean equal draws from here on.
    const bool newState = states.emplace(twinStateAfterThrowaway(seed), seed).second;
    // When the world is a repeat, the iterator points to the earlier seed that rolled it, which
    // the failure message names.
    const auto [at, newWorld] = worlds.emplace(rolledWorldOf(seed), seed);
    // A world of its own exactly when the draws are the seed's own.
    EXPECT_EQ(newWorld, newState) << "seed " << seed << " and seed " << at->second;
    if (seed <= 284) {
      EXPECT_TRUE(newWorld) << "seed " << seed;
    }
  }
  // Of 400 seeds, two repeat the world of an earlier one, and by the check above both lie beyond
  // 284.
  EXPECT_EQ(worlds.size(), 398u);
}

TEST(Randomize, NamesOfTheHeadlessRolls) {
  EXPECT_EQ(randomizeIdFromName("everything"), kRandomizeEverything);
  EXPECT_EQ(randomizeIdFromName("world"), kRandomizeWorld);
  EXPECT_EQ(randomizeIdFromName("tumbit"), kRandomizeTumbit);
  EXPECT_EQ(randomizeIdFromName("genes"), kRandomizeGenes);
  EXPECT_EQ(randomizeIdFromName("ecology"), kRandomizeEcology);
  EXPECT_EQ(randomizeIdFromName("colony"), kRandomizeColony);
  EXPECT_EQ(randomizeIdFromName("positions"), kRandomizePositions);
  // Names are matched with their case, and one that is not known gives 0, an id that the next test
  // shows to change nothing.
  EXPECT_EQ(randomizeIdFromName("World"), 0);
  EXPECT_EQ(randomizeIdFromName(""), 0);
}

TEST(Randomize, UnknownIdsChangeNothing) {
  auto m = startedModel(10);
  // The snapshot holds the world with its seed and the generator, so an unknown id must be turned
  // down before a seed is stored or a draw is made. Raw bytes can be compared because both
  // snapshots come from the same model.
  const auto before = snapshot(*m);
  randomize(*m, 17);
  randomize(*m, 25);
  randomizeWithSeed(*m, 0, 5);
  EXPECT_EQ(snapshot(*m), before);
}

}  // namespace
}  // namespace tumbits
