#include "behaviour/switching_motion.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/windrose.h"
#include "space3d/flock_fixture.h"
#include "space3d/neighbour_geometry.h"

namespace tumbits {
namespace {

using testing::flockOf;

// Makes t's turmite walk one pixel along +x whatever it meets (windrose
// "4", direction 0, no turn) and heads it along +y for flying, so a walked
// step goes to (101, 100) and a flown one straight down from (100, 100).
void walkOrFlySetup(Model& m, Tumbit& t, int iq = 1) {
  t.windrose = 0;
  setWindrose(m, t);
  t.direction = 0;
  t.iq = static_cast<uint8_t>(iq);
  std::memset(t.turnTable, 0, kTableSize);
  std::memset(t.nextStateTable, 0, kTableSize);
  t.speed = 1;
  t.state = 0;
  t.neighbourState = 0;
  t.colourClass = 0;
  t.velocity = t.previousVelocity = Vector3(0, 1, 0);
  t.flockCentre = Vector3();
  t.tracksSecondNeighbour = 0;
  t.alignWeight = 0.0f;
  t.chaseWeight = 0.0f;
  t.fleeWeight = 0.0f;
  t.currentSpeed = 3.0f;
  t.speedChange = 1.0f;
  t.movePosition = t.candidatePosition = {100, 100, 0};
  t.nearest = &t;
  t.nearestDistance = kNobodyDistance;
}

bool walked(const Tumbit& t) {
  return t.candidatePosition == Point3{101, 100, 0} && t.velocity == Vector3(1, 0, 0);
}
bool flew(const Tumbit& t) {
  return t.candidatePosition == Point3{100, 103, 0} && t.velocity == Vector3(0, 1, 0);
}

TEST(WolfStep, WalksAfterAGainAndFliesOtherwise) {
  struct Case {
    int lastScore, score;
    bool walks;
  };
  for (const Case c : {Case{0, 3, true}, Case{5, 5, false}, Case{5, 4, false}}) {
    auto m = flockOf(1, 0, 0, kWolf);
    Tumbit& t = m->atOrder(0);
    walkOrFlySetup(*m, t);
    t.lastScore = c.lastScore;
    t.score = c.score;
    wolfStep2d(*m, t);
    EXPECT_EQ(walked(t), c.walks) << c.lastScore << " -> " << c.score;
    EXPECT_EQ(flew(t), !c.walks) << c.lastScore << " -> " << c.score;
    EXPECT_EQ(t.lastScore, c.score);
  }
}

// The Beaver: its neighbour class and whether it walks, by what the nearest
// is and how far. preyRange 50 and predatorRange 300 in its only state.
struct BeaverCase {
  const char* name;
  uint8_t colony;  // of the nearest; the Beaver is Green
  int eat;         // E(Green, Red)
  float distance;
  uint8_t neighbourClass;
  bool walks;
};

class BeaverStep : public ::testing::TestWithParam<BeaverCase> {};

TEST_P(BeaverStep, ClassAndRangeDecide) {
  const BeaverCase c = GetParam();
  auto m = flockOf(2, 1, 0, kBeaver);
  Tumbit& t = m->atOrder(0);
  walkOrFlySetup(*m, t);
  Tumbit& o = c.colony == 0 ? m->atOrder(1) : m->atOrder(2);
  m->world.eatMatrix[0][1] = static_cast<int16_t>(c.eat);
  t.preyRange[0] = 50;
  t.predatorRange[0] = 300;
  t.nearest = &o;
  t.nearestDistance = c.distance;
  beaverStep2d(*m, t);
  EXPECT_EQ(t.neighbourClass, c.neighbourClass) << c.name;
  EXPECT_EQ(walked(t), c.walks) << c.name;
  if (!c.walks) {
    EXPECT_EQ(t.candidatePosition.x, 100) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BeaverStep,
                         ::testing::Values(BeaverCase{"mate", 0, 1, 500.0f, 1, true},
                                           BeaverCase{"prey_near", 1, 1, 40.0f, 2, true},
                                           BeaverCase{"prey_at_range", 1, 1, 50.0f, 2, true},
                                           BeaverCase{"prey_far", 1, 1, 60.0f, 2, false},
                                           BeaverCase{"danger_far", 1, -1, 300.0f, 3, true},
                                           BeaverCase{"danger_near", 1, -1, 200.0f, 3, false},
                                           BeaverCase{"neutral", 1, 0, 10.0f, 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BeaverStep, StateFollowsTheClassOfThePreviousStep) {
  auto m = flockOf(1, 1, 0, kBeaver);
  Tumbit& t = m->atOrder(0);
  walkOrFlySetup(*m, t, 2);
  m->world.eatMatrix[0][1] = 1;
  t.nearest = &m->atOrder(1);  // prey
  t.nearestDistance = 60.0f;
  t.neighbourClass = 3;             // a danger last time...
  t.nextStateTable[0 * 8 + 3] = 1;  // ...leads to state 1
  t.preyRange[0] = 10;
  t.preyRange[1] = 100;  // in which the prey is within range
  beaverStep2d(*m, t);
  EXPECT_EQ(t.neighbourState, 1);
  EXPECT_EQ(t.neighbourClass, 2);
  EXPECT_TRUE(walked(t));
}

// The Dog: its class and the flight decision. With eight states whose next
// state is the class itself and preyRange[s] = s, it flies after odd classes.
struct DogCase {
  const char* name;
  bool threeD;
  uint8_t colourClass;
  uint8_t nearestColony;
  int eat;
  float distance;  // predatorRange is 300
  uint8_t neighbourClass;
};

class DogStep : public ::testing::TestWithParam<DogCase> {};

TEST_P(DogStep, ClassOfWhatItMeetsOrSees) {
  const DogCase c = GetParam();
  auto m = flockOf(2, 1, 0, kDog);
  m->world.threeD = c.threeD;  // before the windrose is bound
  Tumbit& t = m->atOrder(0);
  walkOrFlySetup(*m, t, 8);
  m->world.eatMatrix[0][1] = static_cast<int16_t>(c.eat);
  for (int k = 0; k < 8; ++k) t.nextStateTable[k] = static_cast<uint8_t>(k);
  for (int s = 0; s < 8; ++s) {
    t.preyRange[s] = static_cast<uint8_t>(s);
    t.predatorRange[s] = 300;
  }
  t.colourClass = c.colourClass;
  t.nearest = c.nearestColony == 0 ? &m->atOrder(1) : &m->atOrder(2);
  t.nearestDistance = c.distance;
  if (c.threeD) {
    dogStep3d(*m, t);
  } else {
    dogStep2d(*m, t);
  }
  EXPECT_EQ(t.neighbourClass, c.neighbourClass) << c.name;
  EXPECT_EQ(t.neighbourState, c.neighbourClass) << c.name;
  if (!c.threeD) {
    EXPECT_EQ(walked(t), c.neighbourClass % 2 == 0) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DogStep,
                         ::testing::Values(DogCase{"food_beats_a_near_danger", false, 4, 1, -1,
                                                   5.0f, 4},
                                           DogCase{"poison", false, 5, 0, 1, 5.0f, 5},
                                           DogCase{"nobody_in_range", false, 0, 1, -1, 301.0f, 0},
                                           DogCase{"at_range", false, 0, 1, -1, 300.0f, 3},
                                           DogCase{"mate", false, 1, 0, 1, 20.0f, 1},
                                           DogCase{"prey", false, 2, 1, 1, 20.0f, 2},
                                           DogCase{"neutral", false, 0, 1, 0, 20.0f, 7},
                                           DogCase{"no_food_in_3d", true, 4, 1, 1, 20.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OwlStep, TakesItsBoidTraitsFromTheBlockOfItsNewState) {
  auto m = flockOf(1, 0, 0, kOwl);
  Tumbit& t = m->atOrder(0);
  walkOrFlySetup(*m, t, 4);
  // Alone it sees itself, a mate: class 1 takes state 0 to state 2.
  t.nextStateTable[0 * 8 + 1] = 2;
  uint8_t* block = t.genome + 18 * 2;
  std::memset(block, 0, 18);
  block[0] = 200;  // tracks a second neighbour
  block[1] = 128;  // maxSpeedFactor 6
  block[4] = 255;  // viewCosine 1
  block[6] = 255;  // alignWeight 0.5
  block[16] = 0;   // speedChange 1.0
  owlStep2d(*m, t);
  EXPECT_EQ(t.neighbourClass, 1);
  EXPECT_EQ(t.state, 2);
  EXPECT_EQ(t.tracksSecondNeighbour, 1);
  EXPECT_EQ(t.maxSpeedFactor, 6);
  EXPECT_FLOAT_EQ(t.viewCosine, 1.0f);
  EXPECT_FLOAT_EQ(t.alignWeight, 0.5f);
  EXPECT_FLOAT_EQ(t.speedChange, 1.0f);
  // It always flies, with the new traits: aligned with itself.
  EXPECT_EQ(t.velocity, Vector3(0, 1, 0));
  EXPECT_EQ(t.candidatePosition.x, 100);
  EXPECT_GT(t.candidatePosition.y, 100);
}

TEST(OwlStep, FoodCountsIn2dOnly) {
  for (const bool threeD : {false, true}) {
    auto m = flockOf(1, 0, 0, kOwl);
    m->world.threeD = threeD;
    Tumbit& t = m->atOrder(0);
    walkOrFlySetup(*m, t, 4);
    t.colourClass = 4;
    t.nextStateTable[4] = 3;
    t.nextStateTable[1] = 1;
    if (threeD) {
      owlStep3d(*m, t);
    } else {
      owlStep2d(*m, t);
    }
    EXPECT_EQ(t.state, threeD ? 1 : 3);
  }
}

}  // namespace
}  // namespace tumbits
