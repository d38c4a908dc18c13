/*
 * Checks the food and poison patches, the border and the maze by drawing them on a small flat
 * world and reading back its pixels. Placing a patch sets its centre and half sizes in the world,
 * and laying it draws from those fields and updates the food or poison count. Most tests therefore
 * write the fields themselves, to get exact areas, while the cycle tests let the model choose
 * them.
 */
#include "behaviour/furniture.h"

#include <gtest/gtest.h>

#include "cycle/cycle.h"
#include "world2d_fixture.h"

namespace tumbits {
namespace {

using testing::World2d;

class Furniture : public World2d {
 protected:
  // Scans the whole surface, so a pixel drawn outside the expected area changes the result too.
  int count(Colour c) const {
    int n = 0;
    for (Colour p : m->behaviour.surface.pixels) n += p == c;
    return n;
  }
};

// The centre is a fifth of the world's size plus a multiple of 3. Across, 648 / 5 is 129 and the
// last place is 129 + 3 x 128 = 513; down, 312 / 5 is 62 and the last is 62 + 3 x 61 = 245.
TEST_F(Furniture, PatchPlacesStayInTheirRanges) {
  ASSERT_EQ(m->world.worldWidth, 648);
  for (int i = 0; i < 2000; ++i) {
    placeFoodPatch(*m);
    const World& w = m->world;
    EXPECT_GE(w.foodPatchX, 129);
    EXPECT_LE(w.foodPatchX, 513);
    EXPECT_EQ((w.foodPatchX - 129) % 3, 0);
    EXPECT_GE(w.foodPatchHalfWidth, 20);
    EXPECT_LE(w.foodPatchHalfWidth, 59);
    placePoisonPatch(*m);
    EXPECT_GE(w.poisonPatchY, 312 / 5);
    EXPECT_LE(w.poisonPatchY, 312 / 5 + 3 * (312 / 5 - 1));
  }
}

// With half sizes 20 and 10, food covers x 80 to 119 and y 90 to 109, 40 x 20 = 800 pixels. Poison
// includes its far edges as well, 41 x 21 = 861.
TEST_F(Furniture, FoodIsHalfOpenPoisonInclusive) {
  World& w = m->world;
  w.foodPatchX = 100;
  w.foodPatchY = 100;
  w.foodPatchHalfWidth = 20;
  w.foodPatchHalfHeight = 10;
  layFoodPatch(*m, DrawTarget::Surface);
  EXPECT_EQ(w.foodCount, 800);
  EXPECT_EQ(count(w.foodColour), 800);
  EXPECT_EQ(pixel(80, 90), w.foodColour);
  EXPECT_EQ(pixel(120, 100), w.backgroundColour);
  w.poisonPatchX = 400;
  w.poisonPatchY = 200;
  w.poisonPatchHalfWidth = 20;
  w.poisonPatchHalfHeight = 10;
  layPoisonPatch(*m, DrawTarget::Surface);
  EXPECT_EQ(w.poisonCount, 861);
  EXPECT_EQ(pixel(420, 210), w.poisonColour);
}

TEST_F(Furniture, PatchesLeaveTrailsAndOnlyFoodCoversWalls) {
  World& w = m->world;
  writePixel(*m, 100, 100, base(5));  // a trail pixel
  writePixel(*m, 101, 100, w.wallColour);
  w.foodPatchX = 100;
  w.foodPatchY = 100;
  w.foodPatchHalfWidth = 5;
  w.foodPatchHalfHeight = 5;
  layFoodPatch(*m, DrawTarget::Surface);
  EXPECT_EQ(pixel(100, 100), base(5));
  EXPECT_EQ(pixel(101, 100), w.foodColour);
  // 10 x 10 pixels less the trail pixel; the wall pixel is replaced and counts.
  EXPECT_EQ(w.foodCount, 99);
  fillSurfaceBackground(*m);
  writePixel(*m, 101, 100, w.wallColour);
  w.poisonPatchX = 100;
  w.poisonPatchY = 100;
  w.poisonPatchHalfWidth = 5;
  w.poisonPatchHalfHeight = 5;
  layPoisonPatch(*m, DrawTarget::Surface);
  EXPECT_EQ(pixel(101, 100), w.wallColour);
  // 11 x 11 pixels less the wall pixel, which poison leaves standing.
  EXPECT_EQ(w.poisonCount, 120);
}

TEST_F(Furniture, RenewedInTheCycleWhenTheCountFallsBelowTheLimit) {
  World& w = m->world;
  w.foodPatch = 1;
  w.foodCount = 350;
  runStep(*m);
  EXPECT_EQ(w.foodCount, 350);  // not below the limit: nothing laid
  w.foodCount = 349;
  runStep(*m);
  // A new patch adds to the count instead of restarting it: 349 + 720 is the least before anything
  // covers food, and the test allows for some loss.
  EXPECT_GT(w.foodCount, 349 + 600);  // the smallest patch here is 40 x 18
  // A patch with too few free pixels leaves the count low: another follows.
  fillSurface(*m, base(6));
  w.foodCount = 0;
  runStep(*m);
  EXPECT_LT(w.foodCount, 350);
  const int16_t x = w.foodPatchX, y = w.foodPatchY, hw = w.foodPatchHalfWidth;
  runStep(*m);
  // The count stayed low, so this step chose a new patch; one changed field is enough to show it.
  EXPECT_TRUE(w.foodPatchX != x || w.foodPatchY != y || w.foodPatchHalfWidth != hw);
}

TEST_F(Furniture, NothingInThreeDimensions) {
  World& w = m->world;
  w.threeD = 1;
  w.foodPatchX = 100;
  w.foodPatchY = 100;
  w.foodPatchHalfWidth = 20;
  w.foodPatchHalfHeight = 10;
  layFoodPatch(*m, DrawTarget::Window);
  w.mazeStep = 20;
  w.mazeX = 300;
  w.mazeY = 150;
  drawMaze(*m, DrawTarget::Window);
  EXPECT_EQ(count(w.backgroundColour), 648 * 312);
  EXPECT_EQ(w.foodCount, 0);
}

// The corners (5, 5) and (619, 295) lie on the wall line, and the limits wallLow and wallHigh are
// 5 pixels inside it: 10 and 614. Beyond the line the surface is black.
TEST_F(Furniture, BorderOnlyInAWalledWorld) {
  World& w = m->world;
  drawBorder(*m, DrawTarget::Surface);
  EXPECT_EQ(count(w.backgroundColour), 648 * 312);
  w.wrapped = 0;
  drawBorder(*m, DrawTarget::Surface);
  EXPECT_EQ(w.wallLow.x, 10);
  EXPECT_EQ(w.wallHigh.x, 614);
  EXPECT_EQ(pixel(5, 5), w.wallColour);
  EXPECT_EQ(pixel(619, 295), w.wallColour);
  EXPECT_EQ(pixel(300, 5), w.wallColour);
  EXPECT_EQ(pixel(4, 100), kBlack);
  EXPECT_EQ(pixel(300, 6), w.backgroundColour);
}

TEST_F(Furniture, MazeIsASpiralOfWallsWithFoodInItsCentre) {
  World& w = m->world;
  w.mazeX = 300;
  w.mazeY = 150;
  w.mazeStep = 20;
  drawMaze(*m, DrawTarget::Surface);
  // The first arm goes left from (310, 140) to (290, 140), inside the food
  // square, which replaces it; the second goes down at x = 290 to y = 160.
  // Further out: the arm going right at y = 160 from x = 290 to 330.
  EXPECT_EQ(pixel(325, 160), w.wallColour);
  EXPECT_EQ(pixel(300, 150), w.foodColour);
  EXPECT_EQ(w.foodPatchHalfWidth, 20);
  // The count must match the food really on the surface, after the square has replaced the walls
  // inside it.
  EXPECT_EQ(w.foodCount, count(w.foodColour));
  EXPECT_GT(count(w.wallColour), 1000);
}

TEST_F(Furniture, ClearScreenOrderRebuildsOnTheSurface) {
  World& w = m->world;
  w.foodPatch = 1;
  w.poisonPatch = 1;
  w.maze = 1;
  placeMaze(*m);
  placePoisonPatch(*m);
  refurnishWorld(*m);
  EXPECT_GT(w.poisonCount, 0);
  // The maze comes after the patches and lays its own food in its centre,
  // restarting the count there.
  EXPECT_EQ(w.foodPatchX, w.mazeX);
  EXPECT_EQ(pixel(w.mazeX, w.mazeY), w.foodColour);
  EXPECT_GT(w.foodCount, 0);
  // The centre square is at most 2 x mazeStep on each side, so a larger count would mean that the
  // earlier patch's food was still included.
  EXPECT_LE(w.foodCount, 4 * w.mazeStep * w.mazeStep);
}

}  // namespace
}  // namespace tumbits
