#include "behaviour/stereo.h"

#include <gtest/gtest.h>

#include "fixture_3d.h"

namespace tumbits {
namespace {

using testing::pointsOn;
using testing::poolEntry;
using testing::started3dModel;

TEST(StereoProjection, ConstantsComeFromTheWorldWidth) {
  auto m = started3dModel();
  ASSERT_EQ(m->world.worldWidth, 648);
  EXPECT_DOUBLE_EQ(m->world.eyeOffset, 648 / 11.0 * 0.5);
  EXPECT_NEAR(m->world.eyeOffset, 29.45, 0.01);
  EXPECT_NEAR(m->world.viewerDistance, 883.64, 0.01);
  EXPECT_DOUBLE_EQ(m->world.leftEyeX, 324 - m->world.eyeOffset);
  EXPECT_DOUBLE_EQ(m->world.rightEyeX, 324 + m->world.eyeOffset);
}

// x' = x + (D - z) (x - eye) / (z + viewerDistance), one wrap, truncated; in
// the 648 x 480 x 480 world the left eye is at 294.55, the right at 353.45.
struct StereoCase {
  int x;
  int z;
  int left;
  int right;
};

class StereoX : public ::testing::TestWithParam<StereoCase> {};

TEST_P(StereoX, ShiftsEachEyeAndWrapsOnce) {
  const StereoCase c = GetParam();
  auto m = started3dModel();
  EXPECT_EQ(stereoX(*m, c.x, c.z, m->world.leftEyeX), c.left);
  EXPECT_EQ(stereoX(*m, c.x, c.z, m->world.rightEyeX), c.right);
}

INSTANTIATE_TEST_SUITE_P(World648, StereoX,
                         ::testing::Values(StereoCase{324, 0, 340, 308},  // 324 +- 480/30
                                           StereoCase{0, 0, 488, 456},    // -160, -192 wrapped
                                           StereoCase{647, 0, 190, 158},  // 838.5, 806.5 wrapped
                                           StereoCase{100, 240, 58, 45},  // 58.4, 45.9
                                           StereoCase{600, 479, 600, 600},
                                           StereoCase{10, 100, 548, 525}));  // -99.9, -122.7

TEST(StereoPlot, DrawsARedLeftAndABlueRightImage) {
  auto m = started3dModel();
  m->world.stereoView = 1;
  Tumbit& t = m->slot(m->world.order[0]);
  t.penColour = 3;
  plotPoint3d(*m, 324, 200, 0, m->behaviour.baseColors[3], t);
  EXPECT_EQ(readPixel(*m, 340, 200), m->world.redColour);
  EXPECT_EQ(readPixel(*m, 308, 200), m->world.blueColour);
  EXPECT_EQ(readPixel(*m, 324, 200), m->world.backgroundColour);
  ASSERT_EQ(pointsOn(*m, 340, 200).size(), 1u);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 340, 200)[0]).colourIndex, kLeftEyeColourIndex);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 308, 200)[0]).colourIndex, kRightEyeColourIndex);
  // The pen is left at the right eye's colour until the next motion step.
  EXPECT_EQ(t.penColour, kRightEyeColourIndex);

  // What is sensed is the shifted point, in the eye's base colour.
  lookupPoint3d(*m, 340, 200, 0, t);
  EXPECT_EQ(t.seenColour, m->behaviour.baseColors[kLeftEyeColourIndex]);
  lookupPoint3d(*m, 324, 200, 0, t);
  EXPECT_EQ(t.seenColour, m->world.backgroundColour);
}

TEST(StereoPlot, ThickAndEdgePointsGoThroughThePairToo) {
  auto m = started3dModel();
  m->world.stereoView = 1;
  plotThickPoint3d(*m, 324, 100, 0, m->behaviour.baseColors[3], 3);
  EXPECT_EQ(readPixel(*m, 340, 100), m->world.redColour);
  EXPECT_EQ(readPixel(*m, 308, 100), m->world.blueColour);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 340, 100)[0]).colourIndex,
            kThickPoint | kLeftEyeColourIndex);
  plotEdgePoint3d(*m, 324, 100, 0);
  EXPECT_EQ(readPixel(*m, 340, 100), m->world.backgroundColour);
  EXPECT_EQ(readPixel(*m, 308, 100), m->world.backgroundColour);
}

// In a world far taller than wide, the shift can exceed the width, and one
// correction does not bring the point back: such a point is not drawn rather
// than written outside the picture.
TEST(StereoPlot, APointBeyondOneWrapIsDropped) {
  auto m = started3dModel({100, 2000});
  ASSERT_EQ(m->world.worldWidth, 120);
  ASSERT_EQ(m->world.worldDepth, 2016);
  m->world.stereoView = 1;
  // At x = 49 the left eye sees -19.3, wrapped to 100.7; the right eye
  // -153.7, still outside after the one correction.
  EXPECT_EQ(stereoX(*m, 49, 0, m->world.leftEyeX), 100);
  EXPECT_LT(stereoX(*m, 49, 0, m->world.rightEyeX), 0);
  Tumbit& t = m->slot(m->world.order[0]);
  plotPoint3d(*m, 49, 10, 0, m->behaviour.baseColors[3], t);
  int drawn = 0;
  for (int x = 0; x < m->world.worldWidth; ++x) {
    drawn += readPixel(*m, x, 10) != m->world.backgroundColour;
  }
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(readPixel(*m, 100, 10), m->world.redColour);
  EXPECT_EQ(m->world.trailPoolIndex, 1);
}

}  // namespace
}  // namespace tumbits
