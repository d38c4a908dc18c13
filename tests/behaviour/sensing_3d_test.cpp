/*
 * Checks how a Tumbit's move is settled in 3D and what it then senses. commitMove3d wraps or
 * refuses the candidate position and marks a refusal with colour class 6; senseAndEat3d reads that
 * class, looks for a trail point at the Tumbit's place and pays the score. The two therefore have
 * to run in this order, with the class set to 0 before the commit. The last tests cover permanent
 * trails, where no points are kept but walls must still be met.
 */
#include "behaviour/sensing_3d.h"

#include <gtest/gtest.h>

#include "behaviour/sensing.h"
#include "fixture_3d.h"

namespace tumbits {
namespace {

using testing::started3dModel;

// 648 x 480 x 480 world: maxX 647, maxY 479, maxZ 479.
struct CommitCase {
  // Also the suffix of the generated test's name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  uint8_t wrapped;
  uint8_t depthWrapped;
  Point3 candidate;
  Point3 expected;
  uint8_t expectedClass;
};

class CommitMove3d : public ::testing::TestWithParam<CommitCase> {};

TEST_P(CommitMove3d, WrapsOrStops) {
  const CommitCase c = GetParam();
  auto m = started3dModel();
  m->world.wrapped = c.wrapped;
  m->world.depthWrapped = c.depthWrapped;
  // Called after the wrap flags are set, because the bounds depend on them.
  setWallBounds(*m);
  Tumbit& t = m->slot(0);
  // The start differs from the candidates on each axis, so a 100 in the expected point marks an
  // axis that was held back.
  t.position = {100, 100, 100};
  t.candidatePosition = c.candidate;
  t.colourClass = 0;
  commitMove3d(*m, t);
  EXPECT_EQ(t.position, c.expected);
  EXPECT_EQ(t.colourClass, c.expectedClass);
}

// Wrapping adds or takes off one world size: -3 + 648 is 645, 482 - 480 is 2. With only depth
// unwrapped, z alone is held, and x still wraps. In a walled world one bad axis refuses the whole
// move: x at 9, below the wall at 10, leaves y and z at 100 too. There z is walled even with
// depthWrapped at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommitMove3d,
    ::testing::Values(CommitCase{"wrapsAllThree", 1, 1, {-3, 482, -1}, {645, 2, 479}, 0},
                      CommitCase{"wrapsAbove", 1, 1, {650, -2, 481}, {2, 478, 1}, 0},
                      CommitCase{"depthInside", 1, 0, {-3, 5, 479}, {645, 5, 479}, 0},
                      CommitCase{"depthStopsFront", 1, 0, {-3, 5, -1}, {645, 5, 100}, 6},
                      CommitCase{"depthStopsBack", 1, 0, {20, 30, 480}, {20, 30, 100}, 6},
                      CommitCase{"walledInside", 0, 1, {10, 200, 10}, {10, 200, 10}, 0},
                      CommitCase{"walledX", 0, 1, {9, 200, 200}, {100, 100, 100}, 6},
                      CommitCase{"walledZ", 0, 1, {200, 200, 9}, {100, 100, 100}, 6},
                      CommitCase{"walledZHigh", 0, 1, {200, 200, 451}, {100, 100, 100}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

class SenseAndEat3d : public ::testing::Test {
 protected:
  void SetUp() override {
    m = started3dModel();
    // A Green Tumbit with the default matrix: 1 for each other colony.
    green = &m->tumbits[m->colonies[kGreen].members[0]];
    green->score = 0;
    green->position = {10, 10, 50};
    // Two steps away in x and y, so a step back to where the cycle began can be told from staying
    // put.
    green->movePosition = {8, 8, 50};
    green->colourClass = 0;
  }

  void plantRed(int x, int y, int z) {
    Tumbit& red = m->tumbits[m->colonies[kRed].members[0]];
    // Kept in step with the colour passed below, which is also index 6.
    red.penColour = 6;  // Red, dark
    insertPoint(*m, x, y, z, m->behaviour.baseColors[6], red);
  }

  std::unique_ptr<Model> m;
  Tumbit* green = nullptr;
};

TEST_F(SenseAndEat3d, EatsThePointAtExactlyItsPosition) {
  plantRed(10, 10, 50);
  senseAndEat3d(*m, *green);
  EXPECT_EQ(green->seenColour, m->behaviour.baseColors[6]);
  EXPECT_EQ(green->colourClass, 3);  // Red is Green's other colony B
  EXPECT_EQ(green->ateTumbit, 2);
  EXPECT_EQ(green->score, 1);
}

TEST_F(SenseAndEat3d, APointOneStepDeeperIsNotMet) {
  // Both points share Green's pixel, one a step behind and one a step in front, so a lookup by x
  // and y alone would wrongly find Red.
  plantRed(10, 10, 51);
  plantRed(10, 10, 49);
  senseAndEat3d(*m, *green);
  EXPECT_EQ(green->seenColour, m->world.backgroundColour);
  EXPECT_EQ(green->colourClass, 0);
  EXPECT_EQ(green->score, 0);
}

TEST_F(SenseAndEat3d, AWallMetByTheMovePaysAndStepsBackInXAndY) {
  // Red food at the very same place would pay 1. A score of exactly -1 shows that the wall is
  // dealt with first and the point is not eaten as well.
  plantRed(10, 10, 50);
  green->colourClass = 6;
  senseAndEat3d(*m, *green);
  EXPECT_EQ(green->seenColour, m->world.wallColour);
  EXPECT_EQ(green->colourClass, 6);
  EXPECT_EQ(green->score, -1);
  EXPECT_EQ(green->position, (Point3{8, 8, 50}));
}

// With a permanent 3D trail nothing is kept, so Turmites see only empty ground
// in a wrapped world, however much trail is drawn around them.
TEST(PermanentTrail3d, TurmitesSeeOnlyEmptyGround) {
  auto m = started3dModel();
  m->world.trailLimited3d = 0;
  m->world.trailLength3d = kPermanentTrail3d;
  for (int i = 0; i < m->world.population; ++i) m->atOrder(i).trailLines = 3;
  // Without this flag the test would also pass if the Turmites drew nothing at all.
  bool drewSomething = false;
  for (int cycle = 0; cycle < 300; ++cycle) {
    runStep(*m);
    for (int i = 0; i < m->world.population; ++i) {
      const Tumbit& t = m->atOrder(i);
      ASSERT_EQ(t.colourClass, 0) << "cycle " << cycle;
      ASSERT_EQ(t.seenColour, m->world.backgroundColour);
      drewSomething = drewSomething || readPixel(*m, t.movePosition.x, t.movePosition.y) !=
                                           m->world.backgroundColour;
    }
  }
  EXPECT_TRUE(drewSomething);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
}

TEST(PermanentTrail3d, WallsAreStillMetInAWalledWorld) {
  auto m = started3dModel();
  m->world.trailLimited3d = 0;
  m->world.wrapped = 0;
  setWallBounds(*m);
  Tumbit& t = m->slot(m->world.order[0]);
  // One past the high wall is the nearest x that must be refused. The class 6 has to come from the
  // commit and survive the sensing.
  t.candidatePosition = {static_cast<int16_t>(m->world.wallHigh.x + 1), 100, 100};
  t.colourClass = 0;
  commitMove3d(*m, t);
  senseAndEat3d(*m, t);
  EXPECT_EQ(t.colourClass, 6);
}

}  // namespace
}  // namespace tumbits
