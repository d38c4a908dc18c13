#include "behaviour/trail3d.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "behaviour/stereo.h"
#include "fixture_3d.h"

namespace tumbits {
namespace {

using testing::pointsOn;
using testing::poolEntry;
using testing::started3dModel;

using P = std::array<int, 3>;

struct WalkCase {
  const char* name;
  Point3 a;
  Point3 b;
  std::vector<P> visited;
  std::vector<P> xSteps;
};

class WalkLine3d : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkLine3d, VisitsThePointsOfTheStatedTieBreaks) {
  const WalkCase c = GetParam();
  std::vector<P> visited;
  std::vector<P> xSteps;
  walkLine3d(
      c.a, c.b,
      [&](int x, int y, int z) {
        visited.push_back({x, y, z});
      },
      [&](int x, int y, int z) {
        xSteps.push_back({x, y, z});
      });
  EXPECT_EQ(visited, c.visited);
  EXPECT_EQ(xSteps, c.xSteps);
}

// Worked by hand from the error terms: a minor y or z moves at 0, a minor x
// only above 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, WalkLine3d,
    ::testing::Values(
        WalkCase{"xMajorYMovesAtZero",
                 {0, 0, 0},
                 {4, 2, 0},
                 {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 2, 0}},
                 {}},
        WalkCase{"yMajorXWaitsAtZero",
                 {0, 0, 0},
                 {2, 4, 0},
                 {{0, 0, 0}, {0, 1, 0}, {1, 2, 0}, {1, 3, 0}},
                 {}},
        WalkCase{"xMajorZMinor",
                 {10, 10, 10},
                 {7, 10, 12},
                 {{10, 10, 10}, {9, 10, 11}, {8, 10, 11}},
                 {}},
        WalkCase{"zMajorReportsXSteps",
                 {0, 0, 0},
                 {2, 2, 4},
                 {{0, 0, 0}, {0, 1, 1}, {1, 1, 2}, {1, 2, 3}},
                 {{0, 1, 2}, {1, 2, 4}}},
        WalkCase{"tieGoesToX", {0, 0, 0}, {3, 3, 3}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {}},
        WalkCase{"tieYOverZ", {0, 0, 0}, {0, -2, 2}, {{0, 0, 0}, {0, -1, 1}}, {}},
        WalkCase{"zeroLengthVisitsOnce", {5, 6, 7}, {5, 6, 7}, {{5, 6, 7}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk as its comment states it, axis by axis through arrays: each
// minor axis keeps its own term from 2 dk - dM, x moving above 0, y and z at
// 0 or above, the x step reported on a z-major line.
void walkAsStated(Point3 a, Point3 b, std::vector<P>& visited, std::vector<P>& xSteps) {
  const int d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  int extent[3], sign[3];
  for (int k = 0; k < 3; ++k) {
    extent[k] = std::abs(d[k]);
    sign[k] = (d[k] > 0) - (d[k] < 0);
  }
  const int major = extent[0] >= extent[1] && extent[0] >= extent[2] ? 0
                    : extent[1] >= extent[2]                         ? 1
                                                                     : 2;
  int p[3] = {a.x, a.y, a.z};
  const int dM = extent[major];
  if (dM == 0) {
    visited.push_back({p[0], p[1], p[2]});
    return;
  }
  int error[3];
  for (int k = 0; k < 3; ++k) error[k] = 2 * extent[k] - dM;
  for (int i = 0; i < dM; ++i) {
    visited.push_back({p[0], p[1], p[2]});
    p[major] += sign[major];
    for (int k = 0; k < 3; ++k) {
      if (k == major) continue;
      if (k == 0 ? error[k] > 0 : error[k] >= 0) {
        if (major == 2 && k == 0) xSteps.push_back({p[0], p[1], p[2]});
        p[k] += sign[k];
        error[k] += 2 * extent[k] - 2 * dM;
      } else {
        error[k] += 2 * extent[k];
      }
    }
  }
}

TEST(WalkLine3dAsStated, EveryShortLineAndLongOnesAlongEachAxis) {
  auto check = [](Point3 a, Point3 b) {
    std::vector<P> want, wantX, got, gotX;
    walkAsStated(a, b, want, wantX);
    walkLine3d(
        a, b,
        [&](int x, int y, int z) {
          got.push_back({x, y, z});
        },
        [&](int x, int y, int z) {
          gotX.push_back({x, y, z});
        });
    ASSERT_EQ(got, want) << a.x << "," << a.y << "," << a.z << " to " << b.x << "," << b.y << ","
                         << b.z;
    ASSERT_EQ(gotX, wantX) << a.x << "," << a.y << "," << a.z << " to " << b.x << "," << b.y << ","
                           << b.z;
  };
  const Point3 a{20, 30, 40};
  for (int dx = -6; dx <= 6; ++dx)
    for (int dy = -6; dy <= 6; ++dy)
      for (int dz = -6; dz <= 6; ++dz) {
        check(a, {static_cast<int16_t>(a.x + dx), static_cast<int16_t>(a.y + dy),
                  static_cast<int16_t>(a.z + dz)});
      }
  // Long lines whose minor terms wrap through many steps, each axis major.
  for (int k = 1; k < 60; ++k) {
    check({0, 0, 0},
          {static_cast<int16_t>(97), static_cast<int16_t>(k), static_cast<int16_t>(-k / 2)});
    check({5, 5, 5},
          {static_cast<int16_t>(-k), static_cast<int16_t>(-90), static_cast<int16_t>(k / 3)});
    check({9, 8, 7},
          {static_cast<int16_t>(k), static_cast<int16_t>(60 - k), static_cast<int16_t>(95)});
  }
}

class Trail3d : public ::testing::Test {
 protected:
  void SetUp() override {
    m = started3dModel();
    t = &m->tumbits[m->colonies[kRed].members[0]];
    t->penColour = 5;  // Red, bright
    t->trailNodes = 0;
    t->bodyIcon = 0;
    t->lastAte = 0;
    t->ateTumbit = 0;
    t->colourClass = 0;
  }

  Colour base(uint8_t i) const { return m->behaviour.baseColors[i]; }
  Colour background() const { return m->world.backgroundColour; }

  void move(Point3 from, Point3 to, uint8_t lines) {
    t->trailLines = lines;
    t->movePosition = from;
    t->candidatePosition = to;
    t->position = to;
    drawTrail3d(*m, *t);
  }

  // A Blue point far behind, to see whether something in front hides it.
  void plantBehind(int x, int y) {
    Tumbit& blue = m->tumbits[m->colonies[kBlue].members[0]];
    blue.penColour = 7;
    insertPoint(*m, x, y, m->world.maxZ, base(7), blue);
  }

  std::unique_ptr<Model> m;
  Tumbit* t = nullptr;
};

TEST_F(Trail3d, ThinLineDrawsFromTheStartAndNotTheEnd) {
  move({100, 100, 50}, {105, 100, 50}, 1);
  for (int x = 100; x < 105; ++x) EXPECT_EQ(readPixel(*m, x, 100), base(5)) << x;
  EXPECT_EQ(readPixel(*m, 105, 100), background());
  EXPECT_EQ(readPixel(*m, 100, 99), background());
  EXPECT_EQ(m->world.trailPoolIndex, 5);
}

TEST_F(Trail3d, ThickLineIsThreeWideWithBackgroundEdges) {
  for (int x = 100; x < 110; ++x) {
    plantBehind(x, 98);
    plantBehind(x, 102);
  }
  move({100, 100, 50}, {110, 100, 50}, 3);
  for (int x = 100; x < 110; ++x) {
    EXPECT_EQ(readPixel(*m, x, 98), background()) << x;
    EXPECT_EQ(readPixel(*m, x, 99), base(5)) << x;
    EXPECT_EQ(readPixel(*m, x, 100), base(5)) << x;
    EXPECT_EQ(readPixel(*m, x, 101), base(5)) << x;
    EXPECT_EQ(readPixel(*m, x, 102), background()) << x;
  }
  EXPECT_EQ(readPixel(*m, 110, 100), background());
  // The widening is shown but never sensed; the centre is.
  lookupPoint3d(*m, 104, 99, 50, *t);
  EXPECT_EQ(t->seenColour, background());
  lookupPoint3d(*m, 104, 100, 50, *t);
  EXPECT_EQ(t->seenColour, base(5));
}

TEST_F(Trail3d, EdgedThinLineHidesBothSides) {
  plantBehind(102, 99);
  plantBehind(102, 101);
  move({100, 100, 50}, {104, 100, 50}, 2);
  EXPECT_EQ(readPixel(*m, 102, 99), background());
  EXPECT_EQ(readPixel(*m, 102, 100), base(5));
  EXPECT_EQ(readPixel(*m, 102, 101), background());
  // The two planted points, then 4 line points each with two edges.
  EXPECT_EQ(m->world.trailPoolIndex, 2 + 4 * 3);
}

TEST_F(Trail3d, NoWidthIsAddedAfterAWall) {
  t->trailLines = 3;
  t->colourClass = 6;
  lineExtras(*m, 100, 100, 50, base(5), *t, ScreenAxis::Y);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  EXPECT_EQ(readPixel(*m, 100, 99), background());
}

TEST_F(Trail3d, AYMajorLineWidensAlongX) {
  move({100, 100, 50}, {100, 104, 50}, 3);
  for (int y = 100; y < 104; ++y) {
    EXPECT_EQ(readPixel(*m, 99, y), base(5));
    EXPECT_EQ(readPixel(*m, 101, y), base(5));
    EXPECT_EQ(readPixel(*m, 100, y), base(5));
  }
  EXPECT_EQ(pointsOn(*m, 98, 101).size(), 1u);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 98, 101)[0]).colourIndex, 0);
}

// Depth-scaled lines: k = 7 - z * 8 / D colour points on each side, then an
// edge; 15 wide at the front, 1 (with its edges) at the back.
struct DepthWidthCase {
  int z;
  int k;
};

class DepthScaled : public Trail3d, public ::testing::WithParamInterface<DepthWidthCase> {};

TEST_P(DepthScaled, WidthFollowsDepth) {
  const DepthWidthCase c = GetParam();
  const int x = 300;
  const int y = 200;
  move({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(c.z)},
       {static_cast<int16_t>(x + 1), static_cast<int16_t>(y), static_cast<int16_t>(c.z)}, 4);
  for (int o = -c.k; o <= c.k; ++o) EXPECT_EQ(readPixel(*m, x, y + o), base(5)) << o;
  for (int o : {-c.k - 1, c.k + 1}) {
    ASSERT_EQ(pointsOn(*m, x, y + o).size(), 1u) << o;
    EXPECT_EQ(poolEntry(*m, pointsOn(*m, x, y + o)[0]).colourIndex, 0) << o;
  }
  EXPECT_TRUE(pointsOn(*m, x, y - c.k - 2).empty());
  EXPECT_TRUE(pointsOn(*m, x, y + c.k + 2).empty());
}

// D = 480: eighths of 60.
INSTANTIATE_TEST_SUITE_P(Depths, DepthScaled,
                         ::testing::Values(DepthWidthCase{0, 7}, DepthWidthCase{59, 7},
                                           DepthWidthCase{60, 6}, DepthWidthCase{240, 3},
                                           DepthWidthCase{479, 0}));

TEST_F(Trail3d, ALineMainlyIntoDepthWidensOnlyWhereXMoves) {
  // dz 4, dx 2, dy 2: x moves before the third point and on the last step
  // (see the walk), reported at old x and y and new z: (100, 101, 102) and
  // (101, 102, 104).
  move({100, 100, 100}, {102, 102, 104}, 3);
  const auto below = pointsOn(*m, 100, 102);
  ASSERT_EQ(below.size(), 1u);
  EXPECT_EQ(poolEntry(*m, below[0]).z, 102);
  EXPECT_EQ(poolEntry(*m, below[0]).colourIndex, kThickPoint | 5);
  // Above, the thickness lies behind the line's own start point.
  const auto above = pointsOn(*m, 100, 100);
  ASSERT_EQ(above.size(), 2u);
  EXPECT_EQ(poolEntry(*m, above[0]).z, 100);
  EXPECT_EQ(poolEntry(*m, above[1]).z, 102);
  EXPECT_EQ(poolEntry(*m, above[1]).colourIndex, kThickPoint | 5);
  for (int y : {99, 103}) {
    ASSERT_EQ(pointsOn(*m, 100, y).size(), 1u) << y;
    EXPECT_EQ(poolEntry(*m, pointsOn(*m, 100, y)[0]).colourIndex, 0) << y;
  }
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 101, 104)[0]).z, 104);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 101, 104)[0]).colourIndex, 0);
  // 4 line points and two sets of extras (2 colour, 2 edge each).
  EXPECT_EQ(m->world.trailPoolIndex, 12);
}

TEST_F(Trail3d, AWrappedMoveDrawsNoLine) {
  // Farther than half the world on one axis: the step went round the wrap.
  move({10, 100, 50}, {400, 100, 50}, 1);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  move({100, 100, 470}, {100, 100, 200}, 1);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  move({100, 100, 470}, {100, 100, 230}, 1);
  EXPECT_GT(m->world.trailPoolIndex, 0);
}

TEST_F(Trail3d, LineEatsThePointsItCrossesButNotItsStart) {
  Tumbit& green = m->tumbits[m->colonies[kGreen].members[0]];
  green.penColour = 3;
  insertPoint(*m, 100, 100, 50, base(3), green);
  insertPoint(*m, 102, 100, 50, base(3), green);
  insertPoint(*m, 103, 100, 51, base(3), green);  // one step deeper: not met
  t->score = 0;
  move({100, 100, 50}, {105, 100, 50}, 1);
  // Red eats Green (its other colony A) once, at x = 102; the trail there
  // is drawn in Red's mix colour for A.
  EXPECT_EQ(t->score, 1);
  EXPECT_EQ(readPixel(*m, 102, 100), t->mixColourA);
  EXPECT_EQ(readPixel(*m, 101, 100), base(5));
}

TEST_F(Trail3d, DotAndHeadAreDepthSortedPoints) {
  t->lastAte = 2;
  move({200, 200, 30}, {201, 200, 30}, 0);
  EXPECT_EQ(readPixel(*m, 200, 200), t->mixColourB);
  drawHead3d(*m, *t);
  EXPECT_EQ(readPixel(*m, 201, 200), m->world.headColour);
  // The head is remembered with the pen's index, so it is sensed as trail.
  const auto head = pointsOn(*m, 201, 200);
  ASSERT_EQ(head.size(), 1u);
  EXPECT_EQ(poolEntry(*m, head[0]).colourIndex, 5);
  EXPECT_EQ(poolEntry(*m, head[0]).z, 30);
}

TEST_F(Trail3d, NodeSquareLeavesWallsAloneAndSitsAtTheOlderDepth) {
  t->trailNodes = 1;
  t->olderPosition = {50, 50, 70};
  writePixel(*m, 49, 49, m->world.wallColour);
  t->nodeColour = base(4);
  move({60, 60, 20}, {61, 60, 20}, 1);
  EXPECT_EQ(readPixel(*m, 49, 49), m->world.wallColour);
  EXPECT_TRUE(pointsOn(*m, 49, 49).empty());
  int outline = 0;
  for (int y = 49; y <= 51; ++y) {
    for (int x = 49; x <= 51; ++x) {
      const auto points = pointsOn(*m, x, y);
      if (x == 50 && y == 50) {
        EXPECT_TRUE(points.empty());
        continue;
      }
      if (points.empty()) continue;
      ++outline;
      EXPECT_EQ(poolEntry(*m, points[0]).z, 70);
      EXPECT_EQ(readPixel(*m, x, y), base(4));
    }
  }
  EXPECT_EQ(outline, 7);
  // The next square is drawn in this cycle's pen.
  EXPECT_EQ(t->nodeColour, base(5));
}

TEST_F(Trail3d, BodyTrailMarksTheFirstPointDrawn) {
  t->bodyIcon = 2;
  move({300, 300, 10}, {303, 300, 10}, 3);
  EXPECT_EQ(m->world.bodyMarkPending, 0);
  const auto first = pointsOn(*m, 300, 300);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(poolEntry(*m, first[0]).bodyMark, 0);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 300, 299)[0]).bodyMark, 0);
}

struct BodyCase {
  int z;
  uint8_t picture;
};

class BodyBitmap3d : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyBitmap3d, FrontEighthIsTheLargest) {
  auto m = started3dModel();
  Tumbit& t = m->slot(0);
  t.position.z = static_cast<int16_t>(GetParam().z);
  EXPECT_EQ(bodyBitmap3d(*m, t), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Depths, BodyBitmap3d,
                         ::testing::Values(BodyCase{0, 7}, BodyCase{59, 7}, BodyCase{60, 6},
                                           BodyCase{420, 0}, BodyCase{479, 0}, BodyCase{480, 0},
                                           BodyCase{-5, 7}));

// Two runs of the same 3D world from the same seed give the same picture,
// the same pool and the same scores.
TEST(Trail3dRun, IsDeterministic) {
  auto run = [](std::unique_ptr<Model>& m) {
    m = started3dModel(testing::kScreen648, 4321);
    m->world.trailLength3d = 3000;
    for (int i = 0; i < m->world.population; ++i) {
      Tumbit& t = m->atOrder(i);
      t.trailLines = static_cast<uint8_t>(i % 5);
      t.trailNodes = static_cast<uint8_t>(i % 3);
    }
    for (int i = 0; i < 500; ++i) runStep(*m);
  };
  std::unique_ptr<Model> a;
  std::unique_ptr<Model> b;
  run(a);
  run(b);
  EXPECT_EQ(a->behaviour.surface.pixels, b->behaviour.surface.pixels);
  for (int i = 0; i < kTrailPoolEntries; ++i) {
    const TrailPoint& pa = poolEntry(*a, static_cast<uint16_t>(i));
    const TrailPoint& pb = poolEntry(*b, static_cast<uint16_t>(i));
    ASSERT_TRUE(pa == pb) << i;
  }
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(a->tumbits[i].score, b->tumbits[i].score);
}

}  // namespace
}  // namespace tumbits
