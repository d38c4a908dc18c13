/*
 * Checks the direction tables that tumbits step along, then how setWindrose installs one in a
 * tumbit. The table tests read the shared windroses directly; the last test needs a started model
 * because the result also depends on the world's threeD flag.
 */
#include "core/windrose.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/model.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

TEST(Windrose, CountsAndNames) {
  const int counts[] = {4, 6, 8, 12, 16, 24, 32, 64, 128};
  const char* names[] = {"4", "6", "8", "12", "16", "24", "32", "64", "128"};
  for (int i = 0; i < kWindroses2d; ++i) {
    EXPECT_EQ(windrose2d(i).count, counts[i]);
    EXPECT_STREQ(windrose2d(i).name, names[i]);
  }
  EXPECT_STREQ(windrose3d(0).name, "Corner Cube");
  EXPECT_EQ(windrose3d(2).count, 8);
}

TEST(Windrose, SquareRingRadiusTwoInOrder) {
  const int expected[16][2] = {{2, 0},  {2, 1},   {2, 2},   {1, 2},   {0, 2},  {-1, 2},
                               {-2, 2}, {-2, 1},  {-2, 0},  {-2, -1}, {-2, -2}, {-1, -2},
                               {0, -2}, {1, -2},  {2, -2},  {2, -1}};
  const Windrose& r = windrose2d(4);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(r.dx[i], expected[i][0]) << i;
    EXPECT_EQ(r.dy[i], expected[i][1]) << i;
  }
}

// A square ring of radius r has 8r points, so distinct points at the right distance fill it:
// radius 3 has 24. The first four radii are unused placeholders.
TEST(Windrose, RingsHaveEveryPointOfTheirRadiusOnce) {
  const int radius[] = {0, 0, 0, 0, 2, 3, 4, 8, 16};
  for (int i = 4; i < kWindroses2d; ++i) {
    const Windrose& r = windrose2d(i);
    for (int k = 0; k < r.count; ++k) {
      EXPECT_EQ(std::max(std::abs(r.dx[k]), std::abs(r.dy[k])), radius[i]);
      for (int j = 0; j < k; ++j) EXPECT_FALSE(r.dx[j] == r.dx[k] && r.dy[j] == r.dy[k]);
    }
  }
}

// From (16, 0), 16 steps reach the corner (16, 16) and 31 more along x reach (-15, 16).
TEST(Windrose, Direction47Of128) {
  const Windrose& r = windrose2d(8);
  EXPECT_EQ(r.dx[47] * 2, -30);
  EXPECT_EQ(r.dy[47] * 2, 32);
}

TEST(Windrose, SetWindroseValidatesAndWraps) {
  auto m = testing::startedModel();
  Tumbit& t = m->tumbits[0];
  t.windrose = 8;
  setWindrose(*m, t);
  // Valid among 128 directions, but not among 4; 100 modulo 4 is 0.
  t.direction = 100;
  t.windrose = 0;
  setWindrose(*m, t);
  EXPECT_EQ(t.direction, 0);
  EXPECT_EQ(t.directionCount, 4);
  t.windrose = 12;
  setWindrose(*m, t);
  EXPECT_EQ(t.windrose, 0);

  // In 3D index 5 gives 6 directions, where the 2D table has 24.
  m->world.threeD = 1;
  t.windrose = 5;
  setWindrose(*m, t);
  EXPECT_EQ(t.windrose, 5);
  EXPECT_EQ(t.directionCount, 6);
  EXPECT_EQ(t.directionTable[1][1], -2);  // Corner Cube's second step
  EXPECT_EQ(t.directionTable[2][1], -1);
}

}  // namespace
}  // namespace tumbits
