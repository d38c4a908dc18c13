#include "behaviour/boid_motion.h"

#include <gtest/gtest.h>

#include "space3d/flock_fixture.h"
#include "space3d/neighbour_geometry.h"
#include "support/recording_platform.h"

namespace tumbits {
namespace {

using testing::flockOf;
using testing::place;

// A boid with plain traits, heading along +x, nobody in view.
void plainBoid(Tumbit& t) {
  t.velocity = t.previousVelocity = Vector3(1, 0, 0);
  t.flockCentre = Vector3();
  t.speed = 1;
  t.maxSpeedFactor = 6;
  t.speedChange = 1.1f;
  t.alignWeight = 0.4f;
  t.centreWeight = 0.2f;
  t.tracksSecondNeighbour = 0;
  t.nearest = &t;
  t.nearestDistance = kNobodyDistance;
  t.movePosition = {100, 100, 0};
  t.candidatePosition = t.movePosition;
}

TEST(BoidStep, AloneItKeepsItsHeadingAndSpeedsUpToItsTop) {
  auto m = flockOf(1, 0, 0);
  Tumbit& t = m->atOrder(0);
  plainBoid(t);
  t.currentSpeed = 1.0f;
  // A lone mate of itself is "ahead" (its own direction entry is zero) and
  // farther than the flock distance, so every step multiplies the speed.
  float expected = 3.0f * 1.1f;  // from 3 on, every step multiplies
  boidStep2d(*m, t);
  EXPECT_FLOAT_EQ(t.currentSpeed, 3.0f);  // 1.1 is below 3: held at 3
  EXPECT_EQ(t.velocity, Vector3(1, 0, 0));
  EXPECT_EQ(t.candidatePosition.x, 103);
  EXPECT_EQ(t.candidatePosition.y, 100);
  for (int step = 0; step < 10; ++step) {
    boidStep2d(*m, t);
    EXPECT_FLOAT_EQ(t.currentSpeed, expected < 6.0f ? expected : 6.0f);
    expected *= 1.1f;
  }
  EXPECT_EQ(t.currentSpeed, 6.0f);
  EXPECT_EQ(t.candidatePosition.x, 106);
  EXPECT_EQ(t.penColour, 3);  // Green's bright trail
}

TEST(BoidStep, SpeedNeverStaysBelowThreeTimesSpeed) {
  auto m = flockOf(1, 1, 0);
  Tumbit& t = m->atOrder(0);
  Tumbit& o = m->atOrder(1);
  plainBoid(t);
  t.speed = 2;
  m->world.eatMatrix[0][1] = 0;  // neutral: every step divides the speed
  t.nearest = &o;
  t.nearestDistance = 40.0f;
  t.speedChange = 5.0f;
  t.currentSpeed = 7.0f;
  boidStep2d(*m, t);
  EXPECT_EQ(t.currentSpeed, 6.0f);
  EXPECT_EQ(t.candidatePosition.x, 106);
}

TEST(BoidStep, CandidateIsTruncatedTowardZero) {
  auto m = flockOf(1, 0, 0);
  m->world.wrapped = 0;  // where no edge wraps: across the seam see below
  Tumbit& t = m->atOrder(0);
  plainBoid(t);
  t.velocity = t.previousVelocity = Vector3(-0.6f, 0.8f, 0.0f);
  t.alignWeight = 0.0f;
  t.currentSpeed = 3.0f;
  t.movePosition = {1, 0, 0};
  t.candidatePosition = {100, 100, 0};  // far from the walls: no push
  t.speedChange = 1.0f;
  boidStep2d(*m, t);
  // 3 x -0.6 + 1 = -0.8 -> 0; 3 x 0.8 = 2.4 -> 2.
  EXPECT_EQ(t.candidatePosition.x, 0);
  EXPECT_EQ(t.candidatePosition.y, 2);
}

// In a wrapped world row and column 0 are rows like any other: a move of
// less than a pixel up or left goes over the seam (the commit then wraps
// it), as it goes from row 5 to row 4.
TEST(BoidStep, AcrossTheSeamOfAWrappedWorldAMoveGoesOnAsAnywhereElse) {
  auto m = flockOf(1, 0, 0);
  ASSERT_EQ(m->world.wrapped, 1);
  Tumbit& t = m->atOrder(0);
  const struct {
    Point3 from;
    Vector3 heading;
    Point3 aim;
  } cases[] = {
      {{100, 0, 0}, Vector3(0.6f, -0.8f, 0), {101, -3, 0}},    // 3 x -0.8 = -2.4 -> -3
      {{100, 5, 0}, Vector3(0.6f, -0.8f, 0), {101, 2, 0}},     // 5 - 2.4 = 2.6 -> 2
      {{0, 100, 0}, Vector3(-0.28f, 0.96f, 0), {-1, 102, 0}},  // -0.84 -> -1, not 0
      {{2, 100, 0}, Vector3(-0.6f, 0.8f, 0), {0, 102, 0}},     // 2 - 1.8 = 0.2 -> 0
  };
  for (const auto& c : cases) {
    plainBoid(t);
    t.velocity = t.previousVelocity = c.heading;
    t.alignWeight = 0.0f;
    t.speedChange = 1.0f;
    t.currentSpeed = 3.0f;
    t.movePosition = c.from;
    boidStep2d(*m, t);
    EXPECT_EQ(t.candidatePosition.x, c.aim.x) << c.from.x << "," << c.from.y;
    EXPECT_EQ(t.candidatePosition.y, c.aim.y) << c.from.x << "," << c.from.y;
    t.commitMove(*m, t);
    EXPECT_EQ(t.position.y, (c.aim.y + m->world.worldHeight) % m->world.worldHeight);
  }
}

struct WallCase {
  int candidateX;
  bool pushed;
};

class BoidWallPush : public ::testing::TestWithParam<WallCase> {};

TEST_P(BoidWallPush, InsideTheMarginOrBeyondTheWallPushesAndPays) {
  const WallCase c = GetParam();
  auto m = flockOf(1, 0, 0);
  m->world.wrapped = 0;
  m->world.wallLow = {10, 10, 10};
  m->world.wallHigh = {600, 480, 480};
  Tumbit& t = m->atOrder(0);
  plainBoid(t);
  t.velocity = t.previousVelocity = Vector3(0, 1, 0);
  t.alignWeight = 0.0f;
  t.wallMargin = 40;
  t.wallPush = 0.5f;
  t.candidatePosition = {static_cast<int16_t>(c.candidateX), 200, 0};
  t.score = 0;
  boidStep2d(*m, t);
  EXPECT_EQ(t.score, c.pushed ? -1 : 0);
  if (c.pushed) {
    EXPECT_GT(t.velocity.x, 0.0f);
  } else {
    EXPECT_EQ(t.velocity.x, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoidWallPush,
                         ::testing::Values(WallCase{45, true}, WallCase{-5, true},
                                           WallCase{49, true}, WallCase{50, false},
                                           WallCase{300, false}));

TEST(BoidStep, WallPushFromTheHighSideAndTheSound) {
  testing::RecordingPlatform ears;
  auto m = flockOf(1, 0, 0);
  m->platform = &ears;
  m->world.wrapped = 0;
  m->world.wallLow = {10, 10, 10};
  m->world.wallHigh = {600, 480, 480};
  m->world.soundFlag = 1;
  Tumbit& t = m->atOrder(0);
  m->world.selectedTumbit = t.slot;
  plainBoid(t);
  t.alignWeight = 0.0f;
  t.velocity = t.previousVelocity = Vector3(0.6f, 0.8f, 0);
  t.candidatePosition = {300, 470, 0};
  boidStep2d(*m, t);
  EXPECT_LT(t.velocity.y, 0.8f);  // pushed up, then made unit again
  ASSERT_EQ(ears.sounds.size(), 1u);
  EXPECT_EQ(ears.sounds[0], 4);  // "Wall"
  // In a wrapped world nothing pushes.
  m->world.wrapped = 1;
  ears.sounds.clear();
  t.score = 0;
  boidStep2d(*m, t);
  EXPECT_TRUE(ears.sounds.empty());
  EXPECT_EQ(t.score, 0);
}

TEST(BoidStep, HitsItsNearestOnlyWhenCloserThanTheRadius) {
  for (const float distance : {0.5f, 1.0f}) {
    auto m = flockOf(2, 0, 0);
    Tumbit& t = m->atOrder(0);
    Tumbit& o = m->atOrder(1);
    plainBoid(t);
    m->colonies[0].boidHitRadius = 1;
    t.nearest = &o;
    t.nearestDistance = distance;
    boidStep2d(*m, t);
    const bool hit = distance < 1.0f;
    EXPECT_EQ(m->world.hitMatrix[t.slot][o.slot], hit ? 1 : 0) << distance;
    EXPECT_EQ(m->world.hitPending, hit ? 1 : 0) << distance;
  }
}

TEST(BoidStep, In3dTheZAxisFliesAndIsPushedToo) {
  auto m = flockOf(1, 0, 0);
  m->world.threeD = 1;
  m->world.wrapped = 0;
  m->world.wallLow = {10, 10, 10};
  m->world.wallHigh = {600, 480, 480};
  Tumbit& t = m->atOrder(0);
  plainBoid(t);
  t.alignWeight = 0.0f;
  t.velocity = t.previousVelocity = Vector3(0, 0, 1);
  t.movePosition = {300, 200, 20};
  t.candidatePosition = {300, 200, 470};
  t.currentSpeed = 3.0f;
  t.speedChange = 1.0f;
  t.wallPush = 0.5f;
  boidStep3d(*m, t);
  EXPECT_EQ(t.score, -1);
  EXPECT_EQ(t.velocity, Vector3(0, 0, 1));  // 1 - 0.5, made unit again
  EXPECT_EQ(t.candidatePosition.z, 23);
  // The 2D step flattens the heading first.
  t.velocity = Vector3(0.6f, 0, 0.8f);
  boidStep2d(*m, t);
  EXPECT_EQ(t.velocity.z, 0.0f);
}

// interact as a table: what happens to speed and heading for each kind of
// neighbour.
struct InteractCase {
  const char* name;
  uint8_t otherColony;
  int eat;            // E(Green, other colony)
  float aheadCosine;  // x of t's direction toward the other (t heads +x)
  float nearestDistance;
  float speedFactor;  // currentSpeed afterwards / before
  Vector3 turn;       // velocity afterwards - before
};

class Interact : public ::testing::TestWithParam<InteractCase> {};

TEST_P(Interact, ChangesSpeedAndHeadingByTheRelation) {
  const InteractCase c = GetParam();
  auto m = flockOf(1, 1, 0);
  Tumbit& t = m->atOrder(0);
  Tumbit& o = m->atOrder(1);
  o.colony = c.otherColony;
  m->world.eatMatrix[0][1] = static_cast<int16_t>(c.eat);
  t.velocity = t.previousVelocity = Vector3(1, 0, 0);
  o.previousVelocity = Vector3(0, 1, 0);
  t.neighbourDirections[o.orderIndex] = Vector3(c.aheadCosine, 0.6f, 0);
  o.neighbourDirections[t.orderIndex] = Vector3(-c.aheadCosine, -0.6f, 0);
  t.nearestDistance = c.nearestDistance;
  t.flockDistance = 30;
  t.speedChange = 2.0f;
  t.alignWeight = 0.25f;
  t.chaseWeight = 0.5f;
  t.fleeWeight = 0.125f;
  t.currentSpeed = 8.0f;
  interact(*m, t, o);
  EXPECT_FLOAT_EQ(t.currentSpeed, 8.0f * c.speedFactor) << c.name;
  EXPECT_FLOAT_EQ(t.velocity.x - 1.0f, c.turn.x) << c.name;
  EXPECT_FLOAT_EQ(t.velocity.y, c.turn.y) << c.name;
  EXPECT_EQ(t.penColour, 3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Interact,
    ::testing::Values(
        // Mates align with the other's heading; ahead and too close: slow down.
        InteractCase{"mate ahead close", 0, 1, 0.8f, 20.0f, 0.5f, {0, 0.25f, 0}},
        InteractCase{"mate ahead far", 0, 1, 0.8f, 40.0f, 2.0f, {0, 0.25f, 0}},
        InteractCase{"mate behind close", 0, 1, -0.8f, 20.0f, 2.0f, {0, 0.25f, 0}},
        InteractCase{"mate behind far", 0, 1, -0.8f, 40.0f, 0.5f, {0, 0.25f, 0}},
        // A mate exactly abeam counts as ahead.
        InteractCase{"mate abeam", 0, 1, 0.0f, 40.0f, 2.0f, {0, 0.25f, 0}},
        // A mate even when the matrix says it is prey.
        InteractCase{"mate not eaten", 0, 5, 0.8f, 40.0f, 2.0f, {0, 0.25f, 0}},
        InteractCase{"prey", 1, 1, 0.8f, 20.0f, 2.0f, {0.4f, 0.3f, 0}},
        InteractCase{"danger", 1, -1, 0.8f, 20.0f, 0.5f, {-0.1f, -0.075f, 0}},
        InteractCase{"neutral", 1, 0, 0.8f, 20.0f, 0.5f, {0, 0, 0}}),
    [](const auto& info) {
      std::string s = info.param.name;
      for (char& ch : s) ch = ch == ' ' ? '_' : ch;
      return s;
    });

TEST(HeadingFromStep, PointsWhereTheStepWent) {
  Tumbit t;
  t.movePosition = {10, 10, 10};
  t.candidatePosition = {13, 14, 30};
  headingFromStep(t, false);
  EXPECT_FLOAT_EQ(t.velocity.x, 0.6f);
  EXPECT_FLOAT_EQ(t.velocity.y, 0.8f);
  EXPECT_EQ(t.velocity.z, 0.0f);
  t.candidatePosition = {10, 10, 12};
  headingFromStep(t, true);
  EXPECT_EQ(t.velocity, Vector3(0, 0, 1));
  t.candidatePosition = t.movePosition;  // no step: no heading at all
  headingFromStep(t, true);
  EXPECT_EQ(t.velocity, Vector3());
}

TEST(TruncateToCoordinate, HoldsAtTheEndsOfTheRange) {
  EXPECT_EQ(truncateToCoordinate(-0.9f), 0);
  EXPECT_EQ(truncateToCoordinate(12.99f), 12);
  EXPECT_EQ(truncateToCoordinate(1e9f), INT16_MAX);
  EXPECT_EQ(truncateToCoordinate(-1e9f), INT16_MIN);
}

}  // namespace
}  // namespace tumbits
