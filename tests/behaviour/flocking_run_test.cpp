// Whole runs of 27 Boids: the same seed flies the same way every time, and
// the steering rules make visible flocks out of a random start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "persist/randomize.h"

namespace tumbits {
namespace {

std::unique_ptr<Model> boids27(uint16_t seed, bool threeD = false) {
  auto m = std::make_unique<Model>();
  startUp(*m, {1024, 768}, seed);
  uint8_t targets[3] = {9, 9, 9};
  setPopulations(*m, targets);
  if (threeD) {
    m->world.threeD = 1;
    rebuildWorldBuffers(*m);
  }
  for (int i = 0; i < m->world.population; ++i) {
    Tumbit& t = m->atOrder(i);
    t.tumbitType = kBoid;
    setWindrose(*m, t);
    setTumbitType(*m, t);
    express(*m, t);
  }
  clearWorld(*m);
  return m;
}

// Mean over the colonies of the length of the members' mean heading: about
// 1/3 for random headings of 9 members, 1 for a colony flying as one.
double alignment(Model& m) {
  double sum = 0.0;
  for (const Colony& c : m.colonies) {
    double x = 0.0, y = 0.0;
    for (int k = 0; k < c.memberCount; ++k) {
      x += m.tumbits[c.members[k]].velocity.x;
      y += m.tumbits[c.members[k]].velocity.y;
    }
    sum += std::sqrt(x * x + y * y) / c.memberCount;
  }
  return sum / kColonies;
}

// Mean distance from each Tumbit to its nearest colony mate, across the wrap.
double mateDistance(Model& m) {
  const World& w = m.world;
  double sum = 0.0;
  for (int p = 0; p < w.population; ++p) {
    const Tumbit& a = m.atOrder(p);
    double best = 1e9;
    for (int q = 0; q < w.population; ++q) {
      const Tumbit& b = m.atOrder(q);
      if (q == p || b.colony != a.colony) continue;
      int dx = std::abs(b.position.x - a.position.x);
      int dy = std::abs(b.position.y - a.position.y);
      if (dx > w.halfWidth) dx = w.worldWidth - dx;
      if (dy > w.halfHeight) dy = w.worldHeight - dy;
      best = std::min(best, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    }
    sum += best;
  }
  return sum / w.population;
}

TEST(FlockingRun, SameSeedFliesTheSameWay) {
  auto a = boids27(7);
  auto b = boids27(7);
  // Past the first timed breeding at 800, which re-expresses the traits.
  for (int i = 0; i < 1000; ++i) {
    runStep(*a);
    runStep(*b);
  }
  for (int s = 0; s < kSlots; ++s) {
    const Tumbit& x = a->tumbits[s];
    const Tumbit& y = b->tumbits[s];
    EXPECT_EQ(x.position, y.position) << s;
    EXPECT_EQ(x.velocity, y.velocity) << s;
    EXPECT_EQ(x.currentSpeed, y.currentSpeed) << s;
    EXPECT_EQ(x.score, y.score) << s;
    EXPECT_EQ(std::memcmp(x.neighbourDistances, y.neighbourDistances, sizeof(float) * kSlots), 0);
  }
  EXPECT_EQ(std::memcmp(a->world.order, b->world.order, kSlots), 0);
}

TEST(FlockingRun, RandomStartsBecomeFlocks) {
  for (const uint16_t seed : {7, 11, 1234}) {
    auto m = boids27(seed);
    const double startAlignment = alignment(*m);
    const double startDistance = mateDistance(*m);
    // Flocks form, split and meet again: their alignment is taken over a
    // stretch of the run, not at one moment of it.
    double aligned = 0.0;
    for (int i = 1; i <= 600; ++i) {
      runStep(*m);
      if (i == 300) {
        EXPECT_LT(mateDistance(*m), 0.6 * startDistance) << seed;
      }
      if (i > 100) aligned += alignment(*m);
    }
    EXPECT_LT(startAlignment, 0.35) << seed;
    EXPECT_GT(aligned / 500, 0.5) << seed;
  }
}

// A whole population flying level, a little upward, in step: each cycle
// every Boid rises by one row (3 x -0.05 rounds down to -1) and crosses the
// top edge into the bottom row as it crosses any other row. Rows and
// columns are the same everywhere in a wrapped world, so the flock keeps
// its shape. (Row 0 once held every Boid that reached it: all 27 then flew
// along it for good, x changing, y 0.)
TEST(FlockingRun, ALevelFlockCrossesTheTopEdgeOfAWrappedWorld) {
  auto m = std::make_unique<Model>();
  startUp(*m, {1024, 768}, 77);
  uint8_t targets[3] = {27, 0, 0};
  setPopulations(*m, targets);
  World& w = m->world;
  ASSERT_EQ(w.wrapped, 1);
  m->colonies[0].breedingOn = 0;  // the traits below stay as set
  Vector3 heading(-1.0f, -0.05f, 0.0f);
  heading.normalize();
  int startRow[kSlots] = {};
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m->atOrder(i);
    t.tumbitType = kBoid;
    setTumbitType(*m, t);
    express(*m, t);
    // Only alignment steers, at a speed of 3 pixels a cycle.
    t.alignWeight = 0.5f;
    t.centreWeight = t.chaseWeight = t.fleeWeight = 0.0f;
    t.speed = 1;
    t.maxSpeedFactor = 3;
    t.speedChange = 1.0f;
    t.viewCosine = -1.0f;
    t.velocity = heading;
    startRow[i] = 100 + 7 * i;
    placeAt(t, Point3{static_cast<int16_t>(36 * i), static_cast<int16_t>(startRow[i]), 0});
  }
  clearWorld(*m);
  const int cycles = 1000;  // past the top edge for every one of them
  for (int k = 0; k < cycles; ++k) runStep(*m);
  for (int i = 0; i < w.population; ++i) {
    const Tumbit& t = m->atOrder(i);
    const int row = ((startRow[i] - cycles) % w.worldHeight + w.worldHeight) % w.worldHeight;
    EXPECT_EQ(t.position.y, row) << "slot " << +t.slot;
  }
}

// All on one row and flying exactly level, a flock has nothing left that
// could turn it: every neighbour direction and its crowd lie along the row.
// It flies along that row for good, whatever its traits, until Randomize,
// Positions gives every Boid a new place and a new heading.
TEST(FlockingRun, AFlockFlyingAlongOneRowKeepsToItUntilNewPositions) {
  auto m = boids27(31);
  World& w = m->world;
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m->atOrder(i);
    placeAt(t, Point3{static_cast<int16_t>(37 * i), 0, 0});
    t.velocity = Vector3(i % 2 ? 1.0f : -1.0f, 0.0f, 0.0f);
  }
  auto rowsAndColumns = [&](int cycles) {
    int top = w.maxY, bottom = 0, columns = 0;
    for (int k = 0; k < cycles; ++k) {
      const int before = m->atOrder(0).position.x;
      runStep(*m);
      columns += m->atOrder(0).position.x != before;
      for (int i = 0; i < w.population; ++i) {
        top = std::min<int>(top, m->atOrder(i).position.y);
        bottom = std::max<int>(bottom, m->atOrder(i).position.y);
      }
    }
    return std::make_pair(bottom - top, columns);
  };
  const auto held = rowsAndColumns(3000);
  EXPECT_EQ(held.first, 0) << "the flock left its row";
  EXPECT_GT(held.second, 1000) << "the flock stopped";
  EXPECT_EQ(m->atOrder(0).position.y, 0);

  randomizePositions(*m);
  EXPECT_GT(rowsAndColumns(3000).first, w.worldHeight / 4);
}

TEST(FlockingRun, In3dBoidsStayInTheWorldWithUnitHeadings) {
  auto m = boids27(7, true);
  const World& w = m->world;
  for (int i = 0; i < 400; ++i) runStep(*m);
  bool leftTheFlatPlane = false;
  for (int p = 0; p < w.population; ++p) {
    const Tumbit& t = m->atOrder(p);
    EXPECT_GE(t.position.x, 0);
    EXPECT_LE(t.position.x, w.maxX);
    EXPECT_GE(t.position.y, 0);
    EXPECT_LE(t.position.y, w.maxY);
    EXPECT_GE(t.position.z, 0);
    EXPECT_LE(t.position.z, w.maxZ);
    const float len = std::sqrt(dot(t.velocity, t.velocity));
    EXPECT_NEAR(len, 1.0f, 1e-5f);
    if (t.velocity.z != 0.0f) leftTheFlatPlane = true;
  }
  EXPECT_TRUE(leftTheFlatPlane);
}

}  // namespace
}  // namespace tumbits
