#include "behaviour/turmite.h"

#include <gtest/gtest.h>

#include <cstring>

#include "behaviour/sensing.h"
#include "core/windrose.h"
#include "world2d_fixture.h"

namespace tumbits {
namespace {

using testing::World2d;

class Turmite : public World2d {
 protected:
  // A one-state turmite that turns by `onGround` on class 0 and by
  // `onBright` on class 1, always staying in state 0.
  Tumbit& simple(uint8_t windrose, uint8_t speed, uint8_t onGround, uint8_t onBright) {
    Tumbit& t = green();
    t.windrose = windrose;
    t.speed = speed;
    t.iq = 1;
    t.state = 0;
    setWindrose(*m, t);
    std::memset(t.turnTable, 0, kTableSize);
    std::memset(t.nextStateTable, 0, kTableSize);
    std::memset(t.turnHistogram, 0, kMaxDirections * sizeof(uint16_t));
    t.turnTable[0] = onGround;
    t.turnTable[1] = onBright;
    return t;
  }
  // One step from movePosition, taking the candidate as the next start.
  Point3 step(Tumbit& t, uint8_t colourClass) {
    t.colourClass = colourClass;
    turmiteStep2d(*m, t);
    t.movePosition = t.candidatePosition;
    return t.candidatePosition;
  }
};

TEST_F(Turmite, WalksASquareOnEmptyGroundAndStraightOnItsBrightTrail) {
  Tumbit& t = simple(0, 3, 1, 0);
  t.direction = 3;  // (0, -1); the first turn makes it (1, 0)
  placeAt(t, {50, 50, 0});
  const Point3 corners[] = {{53, 50, 0}, {53, 53, 0}, {50, 53, 0}, {50, 50, 0}};
  for (const Point3& c : corners) EXPECT_EQ(step(t, 0), c);
  EXPECT_EQ(t.turnHistogram[1], 4);
  // Direction 3 is (0, -1): on its bright trail it keeps going up.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(step(t, 1), (Point3{50, static_cast<int16_t>(50 - 3 * i), 0}));
  EXPECT_EQ(t.turnHistogram[0], 3);
}

TEST_F(Turmite, Windrose128Direction47AtSpeed2) {
  Tumbit& t = simple(8, 2, 0, 0);
  t.direction = 47;
  placeAt(t, {300, 150, 0});
  EXPECT_EQ(step(t, 0), (Point3{270, 182, 0}));
}

TEST_F(Turmite, TurningByCountMinusOneIsOneStepBack) {
  Tumbit& t = simple(2, 1, 7, 0);  // "8": 7 = one step the other way
  t.direction = 0;
  placeAt(t, {10, 10, 0});
  EXPECT_EQ(step(t, 0), (Point3{11, 9, 0}));  // direction 7 is (1, -1)
  EXPECT_EQ(t.direction, 7);
  step(t, 0);
  EXPECT_EQ(t.direction, 6);
}

TEST_F(Turmite, TablesGivePenAndNextState) {
  Tumbit& t = simple(0, 1, 0, 0);
  t.iq = 3;
  t.state = 2;
  t.penTable[2 * 8 + 5] = 7;
  t.nextStateTable[2 * 8 + 5] = 1;
  t.turnTable[2 * 8 + 5] = 2;
  t.direction = 0;
  placeAt(t, {10, 10, 0});
  EXPECT_EQ(step(t, 5), (Point3{9, 10, 0}));
  EXPECT_EQ(t.penColour, 7);
  EXPECT_EQ(t.state, 1);
}

TEST_F(Turmite, TurnsAreCountedEvenWhenAWallRefusesTheMove) {
  m->world.wrapped = 0;
  setWallBounds(*m);
  Tumbit& t = simple(0, 1, 2, 0);
  t.direction = 0;  // turning by 2 heads to (-1, 0)
  placeAt(t, {10, 40, 0});
  t.colourClass = 0;
  turmiteStep2d(*m, t);
  t.colourClass = 0;
  commitMove2d(*m, t);
  EXPECT_EQ(t.colourClass, kClassWall);
  EXPECT_EQ(t.position.x, 10);
  EXPECT_EQ(t.turnHistogram[2], 1);
}

TEST_F(Turmite, ThreeDimensionalStepUsesTheCornerCubeForUnknownRoses) {
  m->world.threeD = 1;
  Tumbit& t = simple(5, 2, 1, 0);
  EXPECT_EQ(t.windrose, 5);
  EXPECT_EQ(t.directionCount, 6);
  t.direction = 0;  // turning by 1: Corner Cube direction 1 is (1, -2, -1)
  placeAt(t, {100, 100, 100});
  t.colourClass = 0;
  turmiteStep3d(*m, t);
  EXPECT_EQ(t.candidatePosition, (Point3{102, 96, 98}));
  EXPECT_EQ(t.windrose, 5);
}

}  // namespace
}  // namespace tumbits
