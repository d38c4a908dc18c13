// Hit breeding over the hit matrix: payments, crosses and recruitment by
// colony, direction of the hit, the colonies' switches and the ecology.

#include "genetics/hit_breeding.h"

#include <gtest/gtest.h>

#include "behaviour/population.h"
#include "genetics_fixture.h"

namespace tumbits {
namespace {

using testing::fillGenome;
using testing::shape;
using testing::startedModel;

// Who changes colony after a hit. EitherByDraw stands for a random choice, which the test turns
// into one of the two directions before it checks.
enum class Recruit { None, HitJoinsHitter, HitterJoinsHit, EitherByDraw };

// One hit by a, a Green member, on b, who is of Green or Red, with the settings of both colonies
// and what must come of it.
struct HitCase {
  const char* name;
  bool sameColony;
  bool mutual;
  int eatAB;  // E(hitter's colony, hit one's colony); the diagonal when the same
  int eatBA;  // E(hit one's colony, hitter's colony); unused for the same colony
  bool endogamy;
  bool exogamyA;
  bool exogamyB;
  bool recruitA;
  bool recruitB;
  // Scores start at 0, so these are the final scores too. The amount comes from the eater's
  // colony, 100 for Green and 50 for Red, and depends only on the sign of E: the case with E = 2
  // pays the same 100 as those with 1.
  int payA;
  int payB;
  bool aCrossed;
  bool bCrossed;
  Recruit recruit;
};

// Works because the test fills each genome with a single value: one differing byte shows that a
// cross wrote to it.
bool changedFrom(const Tumbit& t, uint8_t fill) {
  for (int i = 0; i < kGenomeBytes; ++i) {
    if (t.genome[i] != fill) return true;
  }
  return false;
}

// The cases separate mutual from one-way hits. In a mutual hit, E = 0 is enough for a colony to
// recruit, and -1 prevents it; in a one-way hit the hitter needs a positive E, and the switches of
// the hit one's colony have no effect. Crosses do not depend on E: endogamy crosses even at -1.
class HitBreedingTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitBreedingTest, Outcome) {
  const HitCase& c = GetParam();
  auto model = startedModel(2024);
  Model& m = *model;
  Colony& green = m.colonies[kGreen];
  Colony& other = m.colonies[c.sameColony ? kGreen : kRed];
  Tumbit& a = m.tumbits[green.members[0]];
  // Index 1, not 0, so that a and b are different Tumbits when both come from Green.
  Tumbit& b = m.tumbits[other.members[1]];
  // Kept from before the hit, because recruitment may change b's colony and the checks need the
  // old one.
  const uint8_t cb = b.colony;
  // The different IQs, 10 and 20, show afterwards whose traits a recruit has taken.
  shape(m, a, kTurmite, 10);
  shape(m, b, kTurmite, 20);
  fillGenome(a, 0x00);
  fillGenome(b, 0xFF);
  a.score = 0;
  b.score = 0;
  green.eatPreyHead = 100;
  m.colonies[kRed].eatPreyHead = 50;
  if (c.sameColony) {
    m.world.eatMatrix[kGreen][kGreen] = static_cast<int16_t>(c.eatAB);
  } else {
    m.world.eatMatrix[kGreen][kRed] = static_cast<int16_t>(c.eatAB);
    m.world.eatMatrix[kRed][kGreen] = static_cast<int16_t>(c.eatBA);
  }
  green.endogamy = c.endogamy;
  green.exogamy = c.exogamyA;
  green.preyRecruitment = c.recruitA;
  // Within one colony, other is green itself, and writing B's switches would overwrite the ones
  // just set for A.
  if (!c.sameColony) {
    other.exogamy = c.exogamyB;
    other.preyRecruitment = c.recruitB;
  }
  // The hitter comes first, then the one hit; a mutual hit is the same pair recorded both ways
  // round.
  recordHit(m.world, a.slot, b.slot);
  if (c.mutual) recordHit(m.world, b.slot, a.slot);
  m.world.hitPending = 1;
  // A copy of the generator from before the call, so the test can repeat the draw that hitBreeding
  // makes. This holds as long as that draw is the first one, as in the case that uses it, where
  // nobody is crossed.
  Rng probe = m.rng;

  hitBreeding(m);

  EXPECT_EQ(m.world.hitPending, 0);
  EXPECT_EQ(m.world.hitMatrix[a.slot][b.slot], 0);
  // The opposite cell must be clear as well, or a mutual hit would be handled a second time from
  // the other side.
  EXPECT_EQ(m.world.hitMatrix[b.slot][a.slot], 0);
  EXPECT_EQ(a.score, c.payA);
  EXPECT_EQ(b.score, c.payB);
  EXPECT_EQ(changedFrom(a, 0x00), c.aCrossed);
  EXPECT_EQ(changedFrom(b, 0xFF), c.bCrossed);

  Recruit expected = c.recruit;
  if (expected == Recruit::EitherByDraw) {
    expected = probe.below(2) != 0 ? Recruit::HitJoinsHitter : Recruit::HitterJoinsHit;
  }
  switch (expected) {
    case Recruit::None:
      EXPECT_EQ(a.colony, kGreen);
      EXPECT_EQ(b.colony, cb);
      EXPECT_EQ(m.world.recruitPending, 0);
      break;
    case Recruit::HitJoinsHitter:
      EXPECT_EQ(b.colony, kGreen);
      EXPECT_EQ(b.iq, 10);  // the winner's traits
      // Recruitment passes on traits such as the IQ but not genes, so b's genome is still all
      // 0xFF.
      EXPECT_FALSE(changedFrom(b, 0xFF));
      EXPECT_EQ(m.world.recruitPending, 1);
      break;
    case Recruit::HitterJoinsHit:
      EXPECT_EQ(a.colony, cb);
      EXPECT_EQ(a.iq, 20);
      EXPECT_EQ(m.world.recruitPending, 1);
      break;
    // Not reached, since the draw has been settled above; the label keeps the switch complete over
    // the enum.
    case Recruit::EitherByDraw:
      break;
  }
}

using R = Recruit;
// name, same, mutual, E(a,b), E(b,a), endo, exoA, exoB, recA, recB,
// payA, payB, aCrossed, bCrossed, recruit
const HitCase kCases[] = {
    {"SameMutualEndogamyEdible", true, true, 1, 0, true, 0, 0, 0, 0, 100, 100, true, true, R::None},
    {"SameMutualNothing", true, true, 0, 0, false, 0, 0, 0, 0, 0, 0, false, false, R::None},
    {"SameMutualEndogamyInedible", true, true, -1, 0, true, 0, 0, 0, 0, 0, 0, true, true, R::None},
    {"SameOneWayEndogamyEdible", true, false, 1, 0, true, 0, 0, 0, 0, 100, 0, true, false, R::None},
    {"SameOneWayEdible", true, false, 2, 0, false, 0, 0, 0, 0, 100, 0, false, false, R::None},
    {"SameOneWayNeutral", true, false, 0, 0, false, 0, 0, 1, 0, 0, 0, false, false, R::None},
    {"OtherMutualHitterEats", false, true, 1, -1, false, 0, 0, 0, 0, 100, 0, false, false, R::None},
    {"OtherMutualHitEats", false, true, -1, 1, false, 0, 0, 0, 0, 0, 50, false, false, R::None},
    {"OtherMutualBothExogamous", false, true, 0, 0, false, 1, 1, 0, 0, 0, 0, true, true, R::None},
    {"OtherMutualHitterExogamous", false, true, 0, 0, false, 1, 0, 0, 0, 0, 0, true, false,
     R::None},
    {"OtherMutualHitExogamous", false, true, 0, 0, false, 0, 1, 0, 0, 0, 0, false, true, R::None},
    {"OtherMutualNeutralRecruits", false, true, 0, -1, false, 0, 0, 1, 0, 0, 0, false, false,
     R::HitJoinsHitter},
    {"OtherMutualHitRecruits", false, true, -1, 0, false, 0, 0, 1, 1, 0, 0, false, false,
     R::HitterJoinsHit},
    {"OtherMutualBothRecruit", false, true, 0, 0, false, 0, 0, 1, 1, 0, 0, false, false,
     R::EitherByDraw},
    {"OtherMutualPaidAndRecruited", false, true, 1, 1, false, 0, 0, 1, 0, 100, 50, false, false,
     R::HitJoinsHitter},
    {"OtherOneWayNeutralNoRecruit", false, false, 0, 0, false, 0, 0, 1, 0, 0, 0, false, false,
     R::None},
    {"OtherOneWayEdibleRecruits", false, false, 1, 0, false, 0, 0, 1, 0, 100, 0, false, false,
     R::HitJoinsHitter},
    {"OtherOneWayEdible", false, false, 1, 1, false, 0, 0, 0, 1, 100, 0, false, false, R::None},
    {"OtherOneWayExogamyNeutral", false, false, 0, 0, false, 1, 0, 0, 0, 0, 0, true, false,
     R::None},
    {"OtherOneWayHitsExogamyIgnored", false, false, -1, 1, false, 0, 1, 0, 1, 0, 0, false, false,
     R::None},
};

// The name field becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, HitBreedingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls recruit directly, without a hit, on a Green winner and a Red loser. The members are
// initialised in the order they are declared, so model must stay first and m before the two
// Tumbits.
class RecruitTest : public ::testing::Test {
 protected:
  std::unique_ptr<Model> model = startedModel(55);
  Model& m = *model;
  Tumbit& winner = m.tumbits[m.colonies[kGreen].members[0]];
  Tumbit& loser = m.tumbits[m.colonies[kRed].members[2]];
};

TEST_F(RecruitTest, TrailBudgetFollowsTheRecruit) {
  struct Case {
    uint16_t fromBudget;
    uint16_t toBudget;
    uint16_t fromAfter;
    uint16_t toAfter;
  };
  // Six members each before the move: the loser's colony gives up a sixth,
  // at least twice its count is kept; the winner's gains a sixth, at most 42666.
  const Case cases[] = {
      {1200, 1200, 1000, 1400}, {13, 42000, 12, 42666}, {7, 6, 12, 7}, {1, 0, 12, 0}};
  for (const Case& c : cases) {
    // A new model for each case, because recruit changes the member counts and the next case needs
    // six and six again.
    auto fresh = startedModel(55);
    Model& f = *fresh;
    Tumbit& w = f.tumbits[f.colonies[kGreen].members[0]];
    Tumbit& r = f.tumbits[f.colonies[kRed].members[2]];
    // Both trails must be limited, as budgets of permanent trails do not move.
    f.world.trailLimited[kGreen] = 1;
    f.world.trailLimited[kRed] = 1;
    f.world.trailPixels[kRed] = c.fromBudget;
    f.world.trailPixels[kGreen] = c.toBudget;
    recruit(f, w, r);
    // For 13 the sixth is 2, which leaves 11, so the budget is raised to 12. That is twice the six
    // members from before the move, not twice the five who remain.
    EXPECT_EQ(f.world.trailPixels[kRed], c.fromAfter) << c.fromBudget;
    // 42000 gains 7000 and is held at 42666. For 6 the sixth is 1, which gives 7, and an empty
    // budget gains nothing.
    EXPECT_EQ(f.world.trailPixels[kGreen], c.toAfter) << c.toBudget;
  }
}

TEST_F(RecruitTest, PermanentTrailsAndThreeDimensionsKeepTheirBudgets) {
  // With both flags at 0, neither budget may move; limited trails would have gone to 583 and 417,
  // as a sixth of 500 is 83.
  m.world.trailLimited[kGreen] = 0;
  m.world.trailLimited[kRed] = 0;
  m.world.trailPixels[kGreen] = 500;
  m.world.trailPixels[kRed] = 500;
  recruit(m, winner, loser);
  EXPECT_EQ(m.world.trailPixels[kGreen], 500);
  EXPECT_EQ(m.world.trailPixels[kRed], 500);
}

TEST_F(RecruitTest, TheRecruitBecomesTheLastActiveTumbitWithTheWinnersTraits) {
  shape(m, winner, kDog, 7, 1);
  winner.speed = 4;
  // A recognisable value in the loser's genes lets the checks below tell its own genome from the
  // winner's.
  fillGenome(loser, 0xAB);
  loser.score = 321;
  const uint8_t population = m.world.population;
  recruit(m, winner, loser);
  EXPECT_EQ(m.world.population, population);
  // The recruit goes to the end of the update order, while the population stays the same because
  // it only changes sides.
  EXPECT_EQ(m.world.order[population - 1], loser.slot);
  EXPECT_EQ(loser.colony, kGreen);
  EXPECT_EQ(m.colonies[kGreen].memberCount, 7);
  EXPECT_EQ(m.colonies[kRed].memberCount, 5);
  EXPECT_EQ(m.colonies[kGreen].members[6], loser.slot);
  EXPECT_EQ(loser.tumbitType, kDog);
  EXPECT_EQ(loser.iq, 7);
  EXPECT_EQ(loser.speed, 4);
  // Score and genome stay the recruit's own; type, IQ and speed come from the winner.
  EXPECT_EQ(loser.score, 321);
  EXPECT_EQ(loser.genome[0], 0xAB);
  // Expressed as a Dog of IQ 7 with the recruit's own genes.
  EXPECT_EQ(loser.preyRange[0], 0xAB);
  EXPECT_EQ(loser.penTable[0], 3);  // Green's bright trail
  EXPECT_EQ(m.world.recruitPending, 1);
}

TEST(HitBreedingScores, PaymentsAreClamped) {
  auto m = startedModel(3);
  Tumbit& a = m->tumbits[m->colonies[kGreen].members[0]];
  Tumbit& b = m->tumbits[m->colonies[kGreen].members[1]];
  m->world.eatMatrix[kGreen][kGreen] = 1;
  // Both scores lie just below 32000, so a payment of 50 or more takes each of them to the limit,
  // where it must stop.
  a.score = 31990;
  b.score = 31950;
  recordHit(m->world, a.slot, b.slot);
  recordHit(m->world, b.slot, a.slot);
  hitBreeding(*m);
  EXPECT_EQ(a.score, 32000);
  EXPECT_EQ(b.score, 32000);
}

TEST(HitBreedingScores, AHitOnASlotThatLeftItsColonyIsDropped) {
  auto m = startedModel(3);
  Tumbit& a = m->tumbits[m->colonies[kGreen].members[0]];
  Tumbit& b = m->tumbits[m->colonies[kRed].members[0]];
  recordHit(m->world, a.slot, b.slot);
  m->world.hitPending = 1;
  // The order matters: the hit is recorded while both are members, and b leaves before the
  // breeding runs. The stale hit must then pay nothing and still be cleared.
  leavePopulation(*m, b);
  const int32_t score = a.score;
  hitBreeding(*m);
  EXPECT_EQ(a.score, score);
  EXPECT_EQ(m->world.hitMatrix[a.slot][b.slot], 0);
  EXPECT_EQ(m->world.hitPending, 0);
}

// The set cells are found many at a time; every one of the 729, at the
// edges of those groups too, must still be handled once and cleared.
TEST(HitBreedingScan, EveryCellOfAFullMatrixIsHandledAndCleared) {
  auto m = startedModel(5);
  // With all switches off and all of E at 0, no cross or recruitment can disturb the scores; the
  // one entry set afterwards lets Green eat Green.
  for (int a = 0; a < kColonies; ++a) {
    Colony& col = m->colonies[a];
    col.endogamy = false;
    col.exogamy = false;
    col.preyRecruitment = false;
    // A payment of 1 makes the score count the payments, so a cell handled twice or skipped shows
    // up as a difference.
    col.eatPreyHead = 1;
    for (int b = 0; b < kColonies; ++b) m->world.eatMatrix[a][b] = 0;
  }
  m->world.eatMatrix[kGreen][kGreen] = 1;
  int32_t before[kSlots];
  for (int i = 0; i < kSlots; ++i) before[i] = m->tumbits[i].score;
  for (int i = 0; i < kSlots; ++i) {
    // Records each slot against each other and against itself, 27 times 27 cells, whether or not
    // the slot is in the population.
    for (int j = 0; j < kSlots; ++j) recordHit(m->world, i, j);
  }

  hitBreeding(*m);

  for (int i = 0; i < kSlots; ++i) {
    for (int j = 0; j < kSlots; ++j) {
      // Stops at the first cell left set, instead of reporting up to 729 of them.
      ASSERT_EQ(m->world.hitMatrix[i][j], 0) << i << " " << j;
    }
  }
  EXPECT_EQ(m->world.hitPending, 0);
  // Each pair of Green members is one mutual hit paying both, and a
  // member's hit on itself pays it twice; nobody else eats anybody.
  const int greens = m->colonies[kGreen].memberCount;
  // With a single Green member there would be no pairs, and only the hit on itself would be
  // tested.
  ASSERT_GT(greens, 1);
  for (int i = 0; i < kSlots; ++i) {
    const Tumbit& t = m->tumbits[i];
    // One from each other Green member and two from the hit on itself: with six members, 5 + 2 =
    // 7.
    const int paid = t.colony == kGreen ? greens - 1 + 2 : 0;
    EXPECT_EQ(t.score, before[i] + paid) << "slot " << i;
  }
}

}  // namespace
}  // namespace tumbits
