/*
 * Checks how a drag step turns the mouse cursor into a Tumbit's candidate position and unit
 * heading. The tests place the fake cursor, run the step on the model, then read back the Tumbit
 * and the cursor moves the platform recorded. Distances are measured from movePosition, the
 * shorter way round a wrapped world, and the candidate may lie outside the world's range.
 */
#include "behaviour/dragged_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "space3d/flock_fixture.h"
#include "support/recording_platform.h"

namespace tumbits {
namespace {

using testing::flockOf;

// A mouse over a world view of 600 x 400 pixels.
struct FakeMouse : testing::RecordingPlatform {
  FakeMouse() {
    client[0] = 600;
    client[1] = 400;
  }
};

struct DragFixture {
  DragFixture() : m(flockOf(1, 0, 0)), t(m->atOrder(0)) {
    m->platform = &mouse;
    t.movePosition = t.candidatePosition = {300, 200, 7};
  }
  // Declared before t, which refers to a Tumbit inside this model: members are initialised in the
  // order of their declaration.
  std::unique_ptr<Model> m;
  Tumbit& t;
  FakeMouse mouse;
};

// Origin (100, 50) plus cursor (230, 154) is world point (330, 204). From (300, 200) that is a way
// of (30, 4), whose length is the root of 916.
TEST(DraggedStep, FollowsTheCursorThroughTheViewOrigin) {
  DragFixture f;
  f.m->world.viewOriginX = 100;
  f.m->world.viewOriginY = 50;
  f.mouse.cursor = {230, 154};
  draggedStep2d(*f.m, f.t);
  EXPECT_EQ(f.t.candidatePosition, (Point3{330, 204, 7}));
  EXPECT_FLOAT_EQ(f.t.velocity.x, 30.0f / std::sqrt(916.0f));
  EXPECT_FLOAT_EQ(f.t.velocity.y, 4.0f / std::sqrt(916.0f));
  EXPECT_TRUE(f.mouse.cursorMoves.empty());
}

TEST(DraggedStep, CursorOverTheMenuLeavesEverythingAlone) {
  DragFixture f;
  // Values that a step taken by mistake would overwrite; the cursor's row 0 counts as the menu.
  f.t.candidatePosition = {1, 2, 3};
  f.t.velocity = Vector3(0, 0, 1);
  f.mouse.cursor = {100, 0};
  draggedStep2d(*f.m, f.t);
  EXPECT_EQ(f.t.candidatePosition, (Point3{1, 2, 3}));
  EXPECT_EQ(f.t.velocity, Vector3(0, 0, 1));
}

TEST(DraggedStep, TakesTheShortWayAcrossTheSeam) {
  DragFixture f;
  ASSERT_EQ(f.m->world.worldWidth, 648);
  f.t.movePosition = {640, 200, 0};
  f.mouse.cursor = {11, 200};  // at the left edge of the view, origin 0
  draggedStep2d(*f.m, f.t);
  // 11 is 19 to the right of 640 across the seam; the commit wraps it.
  EXPECT_EQ(f.t.candidatePosition.x, 659);
  EXPECT_EQ(f.t.velocity, Vector3(1, 0, 0));
  // And back the other way, vertically.
  f.t.movePosition = {300, 3, 0};
  // The world is 504 high: 495 - 3 = 492 is more than half of that, so the way becomes 492 - 504 =
  // -12.
  f.m->world.viewOriginY = 100;
  f.mouse.cursor = {300, 395};  // world y 495: 12 above, across the seam
  draggedStep2d(*f.m, f.t);
  EXPECT_EQ(f.t.candidatePosition.y, 3 - 12);
  EXPECT_EQ(f.t.velocity, Vector3(0, -1, 0));
}

struct CursorWrapCase {
  CursorPoint in;
  CursorPoint out;
};

class DraggedCursorWrap : public ::testing::TestWithParam<CursorWrapCase> {};

TEST_P(DraggedCursorWrap, KeepsTheCursorInsideTheView) {
  const CursorWrapCase c = GetParam();
  DragFixture f;
  f.mouse.cursor = c.in;
  draggedStep2d(*f.m, f.t);
  EXPECT_EQ(f.mouse.cursor.x, c.out.x);
  EXPECT_EQ(f.mouse.cursor.y, c.out.y);
  // The Tumbit goes to the world point under the cursor's new place.
  const int x = f.t.candidatePosition.x;
  EXPECT_EQ((x % 648 + 648) % 648, c.out.x);
  // A second step with the cursor left where it was put does not move it.
  f.mouse.cursorMoves.clear();
  draggedStep2d(*f.m, f.t);
  EXPECT_TRUE(f.mouse.cursorMoves.empty());
}

// Sideways the cursor jumps by 589, which is 11 less than the view's width: 10 goes to 599 and 600
// to 11, and neither landing place sets off a jump back. Vertically it jumps by the full 400, and
// 399 is still inside.
INSTANTIATE_TEST_SUITE_P(Cases, DraggedCursorWrap,
                         ::testing::Values(CursorWrapCase{{10, 50}, {599, 50}},
                                           CursorWrapCase{{4, 50}, {593, 50}},
                                           CursorWrapCase{{600, 50}, {11, 50}},
                                           CursorWrapCase{{603, 50}, {14, 50}},
                                           CursorWrapCase{{300, 400}, {300, 0 + 0}},
                                           CursorWrapCase{{300, 405}, {300, 5}},
                                           CursorWrapCase{{300, 399}, {300, 399}}));

TEST(DraggedStep, WithoutAViewNothingMoves) {
  // Declared before the fixture, so it outlives the model that is pointed at it.
  FakeMouse mouse;
  mouse.client[0] = 0;
  DragFixture f;
  f.m->platform = &mouse;
  mouse.cursor = {5, 50};
  f.t.candidatePosition = {1, 2, 3};
  draggedStep2d(*f.m, f.t);
  EXPECT_EQ(f.t.candidatePosition, (Point3{1, 2, 3}));
  EXPECT_TRUE(mouse.cursorMoves.empty());
}

TEST(DraggedStep, In3dTheDepthStays) {
  DragFixture f;
  f.m->world.threeD = 1;
  f.mouse.cursor = {303, 204};
  draggedStep3d(*f.m, f.t);
  EXPECT_EQ(f.t.candidatePosition, (Point3{303, 204, 7}));
  EXPECT_FLOAT_EQ(f.t.velocity.x, 0.6f);
  EXPECT_FLOAT_EQ(f.t.velocity.y, 0.8f);
  EXPECT_EQ(f.t.velocity.z, 0.0f);
}

// The shorter way is at most half the world, 324 across and 252 down, however far out the cursor
// is.
TEST(DraggedStep, ACursorFarOutsideStillLandsInTheWorld) {
  DragFixture f;
  f.mouse.cursor = {-5000, 5000};
  draggedStep2d(*f.m, f.t);
  const Point3 c = f.t.candidatePosition;
  EXPECT_GE(c.x, 300 - 324);
  EXPECT_LE(c.x, 300 + 324);
  EXPECT_GE(c.y, 200 - 252);
  EXPECT_LE(c.y, 200 + 252);
}

}  // namespace
}  // namespace tumbits
