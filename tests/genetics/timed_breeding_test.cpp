// Timed breeding: the fitness measures, ranking, scaling and the breeding
// routine, with the draws it makes.

#include "genetics/timed_breeding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "behaviour/population.h"
#include "behaviour/sensing.h"
#include "core/fnv1a.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "genetics/operators.h"
#include "genetics_fixture.h"
#include "support/recording_platform.h"

namespace tumbits {
namespace {

using testing::drawsSince;
using testing::fillGenome;
using testing::sameGenome;
using testing::shape;
using testing::startedModel;

class TimedBreedingTest : public ::testing::Test {
 protected:
  std::unique_ptr<Model> model = startedModel();
  Model& m = *model;
  Colony& green = m.colonies[kGreen];

  // Green gets exactly n members; the breeding methods are all off, so a
  // test switches on only what it looks at.
  void greenOf(uint8_t n) {
    uint8_t targets[3] = {n, 6, 6};
    setPopulations(m, targets);
    green.sex = 0;
    green.mutating = 0;
    green.zapping = 0;
    green.transposing = 0;
  }
  Tumbit& at(int place) { return m.tumbits[green.members[place]]; }
};

TEST_F(TimedBreedingTest, ScalingKeepsTheAverageAndLiftsTheBestToTheMultiple) {
  struct Case {
    float multiple;
    std::vector<int> scores;
    std::vector<double> fitness;
  };
  const Case cases[] = {
      // Shifted 32000 x 3 and 33000: favg 32250; (1.66 favg - 33000) / 0.66
      // is about 31114, under fmin, so the plain scaling applies.
      {1.66f, {0, 0, 0, 1000}, {25155, 25155, 25155, 53535}},
      // Equal scores: delta is 0 and every fitness is the shifted score.
      {1.66f, {5, 5, 5}, {32005, 32005, 32005}},
      // Shifted 12000, 33000, 33000: favg 26000 and 2 favg - 33000 = 19000
      // exceeds fmin, so the worst is pinned at 0 and the rest share the sum.
      {2.0f, {-20000, 1000, 1000}, {0, 39000, 39000}},
      // A multiple of 1 selects nothing: every member is worth the average.
      {1.0f, {1000, 0, -1000}, {32000, 32000, 32000}},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<uint8_t>(c.scores.size());
    greenOf(n);
    for (int q = 0; q < n; ++q) at(q).score = c.scores[q];
    scaleFitness(m, green, c.multiple);
    double sum = 0;
    for (int q = 0; q < n; ++q) {
      EXPECT_NEAR(at(q).fitness, c.fitness[q], 1.0) << c.multiple << " " << q;
      EXPECT_EQ(at(q).score, c.scores[q] + 32000);
      sum += c.fitness[q];
    }
    EXPECT_NEAR(green.fitnessSum, sum, 1.0) << c.multiple;
  }
  // The worked example's best share of the roulette.
  greenOf(4);
  for (int q = 0; q < 4; ++q) at(q).score = q == 3 ? 1000 : 0;
  scaleFitness(m, green, 1.66f);
  EXPECT_NEAR(at(3).fitness / green.fitnessSum, 0.415, 0.001);
}

TEST_F(TimedBreedingTest, EntropyBonusRewardsTurningNearTheTarget) {
  struct Case {
    std::vector<uint16_t> histogram;  // windrose 0: four directions
    float entropy;
    int bonus;
  };
  // Target 20, maximum 50: bonus = (1 - |entropy - T|) x 50, truncated
  // toward zero, with T the 32-bit float nearest 0.2 (0.200000003). Entropy
  // 1 thus gains 10 (10.0000001) and an entropy of exactly T the whole 50,
  // while entropy 0 gains 39 (39.9999998).
  const std::vector<Case> cases = {
      {{1, 1, 1, 1}, 1.0f, 10},
      {{9, 0, 0, 0}, 0.0f, 39},
      {{3, 3, 0, 0}, 0.5f, 35},
      {{0, 0, 0, 0}, 0.0f, 39},
  };
  greenOf(static_cast<uint8_t>(cases.size()));
  green.targetEntropy = 20;
  green.maximumBonus = 50;
  for (size_t q = 0; q < cases.size(); ++q) {
    shape(m, at(static_cast<int>(q)), kTurmite, 8, 0);
    at(static_cast<int>(q)).score = 0;
    for (int d = 0; d < 4; ++d) at(static_cast<int>(q)).turnHistogram[d] = cases[q].histogram[d];
  }
  entropyBonus(m, green);
  for (size_t q = 0; q < cases.size(); ++q) {
    const Tumbit& t = at(static_cast<int>(q));
    EXPECT_NEAR(t.entropy, cases[q].entropy, 1e-6f) << q;
    EXPECT_EQ(t.score, cases[q].bonus) << q;
    for (int d = 0; d < kMaxDirections; ++d) ASSERT_EQ(t.turnHistogram[d], 0) << q;
  }
}

TEST_F(TimedBreedingTest, EntropyLeavesOutVeryRareTurns) {
  greenOf(1);
  Tumbit& t = at(0);
  shape(m, t, kTurmite, 8, 0);
  t.turnHistogram[0] = 20000;
  t.turnHistogram[1] = 1;  // p = 0.00005, under 0.0001
  const double p = 20000.0 / 20001.0;
  EXPECT_NEAR(turnEntropy(t), -p * std::log(p) / std::log(4.0), 1e-9);
}

TEST_F(TimedBreedingTest, EntropyBonusSkipsBoidsAndIsOffAtMaximumZero) {
  greenOf(2);
  shape(m, at(0), kBoid, 8, 0);
  shape(m, at(1), kWolf, 8, 0);
  for (int q = 0; q < 2; ++q) {
    at(q).score = 0;
    at(q).turnHistogram[1] = 4;
  }
  green.maximumBonus = 0;
  entropyBonus(m, green);
  EXPECT_EQ(at(1).turnHistogram[1], 4);
  EXPECT_EQ(at(1).score, 0);

  green.maximumBonus = 50;
  entropyBonus(m, green);
  EXPECT_EQ(at(0).turnHistogram[1], 4);
  EXPECT_EQ(at(0).score, 0);
  EXPECT_EQ(at(1).turnHistogram[1], 0);
  EXPECT_EQ(at(1).score, 39);  // entropy 0
}

TEST_F(TimedBreedingTest, MotionPenaltyFallsOnWhoNeverGotFurtherThanTheMinimum) {
  greenOf(2);
  green.penalty = -20;
  green.minimumMotion = 100;
  // Neither move nor commit changes anything here: only the distance check runs.
  for (int q = 0; q < 2; ++q) {
    Tumbit& t = at(q);
    t.move = [](Model&, Tumbit&) {};
    t.commitMove = [](Model&, Tumbit&) {};
    t.motionSlack = 1;
    t.motionAnchor = {100, 100, 0};
    t.score = -31990;
  }
  at(0).movePosition = {200, 100, 0};  // exactly the minimum: still penalized
  at(1).movePosition = {100, 201, 0};
  at(0).position = {210, 110, 0};
  for (int q = 0; q < 2; ++q) updateTumbit(m, at(q));
  motionPenalty(m, green);
  EXPECT_EQ(at(0).score, -32000);  // -32010, clamped
  EXPECT_EQ(at(1).score, -31990);
  for (int q = 0; q < 2; ++q) EXPECT_EQ(at(q).motionSlack, 1);
  EXPECT_EQ(at(0).motionAnchor.x, 210);
  EXPECT_EQ(at(0).motionAnchor.y, 110);
}

TEST_F(TimedBreedingTest, RankingSortsBestFirstAndTruncatesTheAverage) {
  greenOf(5);
  const int scores[] = {5, -3, 12, 5, -7};
  for (int q = 0; q < 5; ++q) at(q).score = scores[q];
  green.averageScore = 9;
  const Rng before = m.rng;
  rankColony(m, green);
  EXPECT_EQ(drawsSince(before, m.rng), 5);
  const int sorted[] = {12, 5, 5, -3, -7};
  for (int q = 0; q < 5; ++q) EXPECT_EQ(at(q).score, sorted[q]);
  EXPECT_EQ(green.averageScore, 2);
  EXPECT_EQ(green.previousAverageScore, 9);

  greenOf(2);
  at(0).score = -1;
  at(1).score = -2;
  rankAndReset(m, green);
  EXPECT_EQ(green.averageScore, -1);  // -1.5 toward zero
  EXPECT_EQ(at(0).score, 0);
  EXPECT_EQ(at(1).score, 0);
}

TEST_F(TimedBreedingTest, RouletteOfTwoFromSeedOneWorkedByHand) {
  // After seed 1 the draws are 0x8003 and 0x4007: r = 0.50005 and 0.25011.
  // Scores 1000 and 0 at Death level 3 (1.66): shifted 33000 and 32000,
  // favg 32500, a = 0.66 x 32500 / 500, fitness 53950 and 11050, so
  // cum[1] = 0.83 and both draws choose the best: the second is overwritten
  // by a clone of the best. Equal scores give cum[1] = 0.5: the first draw
  // chooses the second member, the other the first; nobody is copied. Death
  // level 0 selects uniformly and so behaves like equal scores.
  struct Case {
    int secondScore;
    uint8_t death;
    bool cloned;
    int sound;
  };
  const Case cases[] = {{0, 3, true, 6}, {1000, 3, false, 7}, {0, 0, false, 7}};
  for (const Case& c : cases) {
    greenOf(2);
    shape(m, at(0), kTurmite, 4);
    shape(m, at(1), kBoid, 4);
    fillGenome(at(0), 0x11);
    fillGenome(at(1), 0x22);
    at(0).score = 1000;
    at(1).score = c.secondScore;
    green.death = c.death;
    testing::RecordingPlatform sounds;
    m.platform = &sounds;
    m.world.soundFlag = 2;
    m.world.selectedTumbit = green.members[1];
    m.rng.setSeed(1);
    timedBreed(m, green);
    m.platform = &m.headless;
    EXPECT_EQ(m.rng.counter(), 2);
    EXPECT_EQ(at(1).genome[0], c.cloned ? 0x11 : 0x22) << int(c.death) << " " << c.secondScore;
    EXPECT_EQ(at(1).tumbitType, c.cloned ? kTurmite : kBoid);
    EXPECT_EQ(at(0).score, 0);
    EXPECT_EQ(at(1).score, 0);
    ASSERT_EQ(sounds.sounds.size(), 1u);
    EXPECT_EQ(sounds.sounds[0], c.sound);
  }
}

TEST_F(TimedBreedingTest, NoBreedingSoundsWithoutTheirSwitch) {
  greenOf(3);
  testing::RecordingPlatform sounds;
  m.platform = &sounds;
  m.world.soundFlag = 1 | 4 | 8 | 16;
  m.world.selectedTumbit = green.members[0];
  timedBreedingStep(m, green);
  m.platform = &m.headless;
  EXPECT_TRUE(sounds.sounds.empty());
}

TEST_F(TimedBreedingTest, AOneMemberColonyBreedsOnceAndIsZappedOnce) {
  greenOf(1);
  green.sex = 4;
  green.zapping = 3;
  green.thingsToZap = kZapSpeed;
  at(0).score = 500;
  const Rng before = m.rng;
  timedBreedingStep(m, green);
  // Ranking's permutation, one roulette draw, the pairing permutation with
  // no pair in it, and one zap of the speed.
  EXPECT_EQ(drawsSince(before, m.rng), 4);
  EXPECT_EQ(at(0).score, 0);
  // Ranked after the motion penalty: it has not moved since the start.
  EXPECT_EQ(green.averageScore, 480);
}

TEST_F(TimedBreedingTest, DrawsOfEachBreedingMethod) {
  struct Case {
    uint8_t members;
    uint8_t sex;
    uint8_t zapping;
    uint8_t transposing;
    int draws;
  };
  // Roulette n; sex at Very High: a permutation of n, one draw per pair and
  // three per crossover of two Turmites; Zapping Low one draw (the zap mask
  // is empty); Transposing High three.
  const Case cases[] = {{3, 4, 0, 0, 3 + 3 + 1 + 3}, {4, 4, 0, 0, 4 + 4 + 2 + 6},
                        {4, 0, 1, 0, 4 + 1},         {4, 0, 2, 0, 4},
                        {4, 0, 3, 3, 4 + 3},         {2, 0, 0, 0, 2}};
  for (const Case& c : cases) {
    greenOf(c.members);
    green.sex = c.sex;
    green.zapping = c.zapping;
    green.transposing = c.transposing;
    green.thingsToZap = 0;
    for (int q = 0; q < c.members; ++q) shape(m, at(q), kTurmite, 4);
    const Rng before = m.rng;
    timedBreed(m, green);
    EXPECT_EQ(drawsSince(before, m.rng), c.draws)
        << int(c.members) << " " << int(c.sex) << " " << int(c.zapping);
  }
}

TEST_F(TimedBreedingTest, AnUnchosenMemberIsReplacedByTheFirstChosenTwice) {
  // Worked by hand: three equal scores give cum = 0, 1/3, 2/3, 1. After
  // seed 1 the draws are 0.50005, 0.25011 and 0.37521 (0x600E): children
  // 1, 2, 0, so the third member becomes a clone of the second.
  greenOf(3);
  for (int q = 0; q < 3; ++q) {
    shape(m, at(q), kTurmite, 2);
    fillGenome(at(q), static_cast<uint8_t>(q + 1));
    at(q).score = 0;
  }
  m.rng.setSeed(1);
  timedBreed(m, green);
  EXPECT_EQ(m.rng.counter(), 3);
  EXPECT_EQ(at(0).genome[0], 1);
  EXPECT_EQ(at(1).genome[0], 2);
  EXPECT_EQ(at(2).genome[0], 2);
}

TEST(TimedBreedingGolden, BreedingOfTheStartWorldIsReproducible) {
  // Every step of the breeding (penalty, bonus, ranking, scaling, roulette,
  // replacement, pairing, mutation, zapping, transposition, reset) was checked
  // against its written rules and draw order before these values were taken
  // once from this implementation; they guard later changes, not the rules.
  auto m = startedModel(7);
  Colony& green = m->colonies[kGreen];
  green.maximumBonus = 50;
  green.sex = 3;
  green.mutating = 4;
  green.zapping = 3;
  green.transposing = 1;
  green.thingsToZap = 0x7F;
  for (int q = 0; q < green.memberCount; ++q) {
    Tumbit& t = m->tumbits[green.members[q]];
    t.score = 37 * t.slot - 150;
    t.turnHistogram[t.slot % 5] = 3;
    t.turnHistogram[1] = 2;
  }
  timedBreedingStep(*m, green);
  Fnv1a64 h;
  h.bytes(green.members, green.memberCount);
  for (int q = 0; q < green.memberCount; ++q) {
    const Tumbit& t = m->tumbits[green.members[q]];
    h.bytes(t.genome, t.genomeLength);
    const uint8_t traits[] = {t.tumbitType, t.iq, t.windrose, t.speed, t.trailNodes, t.trailLines};
    h.bytes(traits, sizeof traits);
  }
  EXPECT_EQ(green.averageScore, -32);
  EXPECT_EQ(m->rng.state(), 30084);
  EXPECT_EQ(m->rng.counter(), 9635);
  EXPECT_EQ(h.digest(), 12680474521442838157ull);
}

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

TEST(TimedBreedingInTheCycle, ADueColonyIsBredUnlessTheGeneViewerHoldsItBack) {
  auto model = testing::startedModel(31);
  Model& m = *model;
  Colony& green = m.colonies[kGreen];
  Colony& red = m.colonies[kRed];
  green.cyclesBetweenBreeding = 5;
  red.breedingOn = 0;
  // Each Green member's genes, by slot, and one Red member's.
  std::vector<std::vector<uint8_t>> greenGenes(kSlots);
  for (int q = 0; q < green.memberCount; ++q) {
    const Tumbit& t = m.tumbits[green.members[q]];
    greenGenes[t.slot].assign(t.genome, t.genome + kGenomeBytes);
  }
  Tumbit& r = m.tumbits[red.members[0]];
  uint8_t redGenes[kGenomeBytes];
  std::memcpy(redGenes, r.genome, sizeof redGenes);
  auto greenMembersChanged = [&] {
    int n = 0;
    for (int q = 0; q < green.memberCount; ++q) {
      const Tumbit& t = m.tumbits[green.members[q]];
      n += std::memcmp(greenGenes[t.slot].data(), t.genome, kGenomeBytes) != 0;
    }
    return n;
  };

  m.toolWindows.set(ToolWindow::GeneViewer, true);
  for (int i = 0; i < 7; ++i) runStep(m);
  EXPECT_EQ(m.world.breedingCounters[kGreen], 7);
  EXPECT_EQ(greenMembersChanged(), 0);

  m.toolWindows.set(ToolWindow::GeneViewer, false);
  runStep(m);
  EXPECT_EQ(m.world.breedingCounters[kGreen], 0);
  for (int q = 0; q < green.memberCount; ++q) {
    EXPECT_EQ(m.tumbits[green.members[q]].score, 0) << "scores are reset by the breeding";
  }
  // Medium mutation alone expects about 12 flips in each member's 1536 bytes.
  EXPECT_EQ(greenMembersChanged(), green.memberCount);
  EXPECT_EQ(std::memcmp(redGenes, r.genome, sizeof redGenes), 0);
}

TEST(TimedBreedingInTheCycle, WithBreedingOffEverywhereScoresAreRankedAndResetPastCycle1000) {
  auto model = testing::startedModel(31);
  Model& m = *model;
  for (Colony& c : m.colonies) c.breedingOn = 0;
  // Blue gains and loses nothing by eating, so its average is known.
  Colony& blue = m.colonies[kBlue];
  for (auto& e : m.world.eatMatrix[kBlue]) e = 0;
  blue.eatFood = blue.eatPoison = blue.eatWall = blue.eatOther = 0;
  refreshEatValues(m);
  for (int i = 0; i < 1000; ++i) runStep(m);
  for (int q = 0; q < blue.memberCount; ++q) m.tumbits[blue.members[q]].score = 0;
  Tumbit& t = m.tumbits[blue.members[0]];
  t.score = 600;  // the Blue average becomes 100 at the ranking
  const Rng before = m.rng;
  runStep(m);
  EXPECT_EQ(m.world.breedingCounters[0], 0);
  EXPECT_EQ(t.score, 0);
  EXPECT_EQ(blue.averageScore, 100);
  EXPECT_GE(drawsSince(before, m.rng), 18);  // three rankings of six
}

TEST(Ranking, AnEmptyColonyIsLeftAlone) {
  auto model = testing::startedModel(31);
  Model& m = *model;
  uint8_t targets[3] = {6, 0, 6};
  setPopulations(m, targets);
  Colony& red = m.colonies[kRed];
  red.averageScore = 7;
  const Rng before = m.rng;
  rankAndReset(m, red);
  timedBreedingStep(m, red);
  EXPECT_EQ(drawsSince(before, m.rng), 0);
  EXPECT_EQ(red.averageScore, 7);
}

}  // namespace
}  // namespace tumbits
