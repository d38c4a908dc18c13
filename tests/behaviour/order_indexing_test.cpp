// The neighbour rows are indexed by the other Tumbit's place in `order`, and
// the boid steering finds that place through `orderIndex`. Leaving, joining
// and recruiting shift `order`; these tests check the steering still reads
// the direction toward the Tumbit it means, with the expected directions
// worked out from the positions by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "behaviour/boid_motion.h"
#include "behaviour/population.h"
#include "cycle/cycle.h"
#include "genetics/hit_breeding.h"
#include "space3d/flock_fixture.h"
#include "space3d/neighbour_geometry.h"

namespace tumbits {
namespace {

using testing::flockOf;
using testing::place;

// Green A, Red B, a Green Turmite C and a Red D, in this update order, placed
// so that the directions between them are whole 3-4-5 triangles:
//   A (100,100)  B (100,130)  C (110,100)  D (103,104)
// Green eats Red (Red is Green's prey), Red is eaten by Green (Green is
// Red's danger).
struct Mixed {
  std::unique_ptr<Model> m;
  Tumbit* a;
  Tumbit* b;
  Tumbit* c;
  Tumbit* d;
};

Mixed mixedFour() {
  Mixed x{flockOf(2, 2, 0), nullptr, nullptr, nullptr, nullptr};
  Model& m = *x.m;
  Tumbit* green[2];
  Tumbit* red[2];
  int g = 0;
  int r = 0;
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    if (t.colony == kGreen) green[g++] = &t;
    if (t.colony == kRed) red[r++] = &t;
  }
  x.a = green[0];
  x.b = red[0];
  x.c = green[1];
  x.d = red[1];
  const Tumbit* wanted[4] = {x.a, x.b, x.c, x.d};
  for (int i = 0; i < 4; ++i) m.world.order[i] = wanted[i]->slot;
  for (int i = 0; i < kSlots; ++i) m.atOrder(i).orderIndex = static_cast<uint8_t>(i);
  x.c->tumbitType = kTurmite;
  setTumbitType(m, *x.c);
  place(*x.a, 100, 100);
  place(*x.b, 100, 130);
  place(*x.c, 110, 100);
  place(*x.d, 103, 104);
  m.world.eatMatrix[kGreen][kRed] = 1;
  m.world.eatMatrix[kRed][kGreen] = -1;
  return x;
}

// The unit direction from p to q in the wrapped world: the shorter way
// across each seam.
Vector3 handDirection(const Model& m, const Tumbit& p, const Tumbit& q) {
  double dx = q.position.x - p.position.x;
  double dy = q.position.y - p.position.y;
  if (dx < -m.world.halfWidth) dx += m.world.worldWidth;
  if (dx > m.world.halfWidth) dx -= m.world.worldWidth;
  if (dy < -m.world.halfHeight) dy += m.world.worldHeight;
  if (dy > m.world.halfHeight) dy -= m.world.worldHeight;
  const double r = std::sqrt(dx * dx + dy * dy);
  return Vector3(static_cast<float>(dx / r), static_cast<float>(dy / r), 0.0f);
}

// Every boid-like active Tumbit's row entry for every other active Tumbit,
// as the steering looks it up, against the hand direction.
void expectRowsMatchPositions(Model& m, const char* when) {
  for (int p = 0; p < m.world.population; ++p) {
    Tumbit& P = m.atOrder(p);
    if (!P.boidLike) continue;
    for (int q = 0; q < m.world.population; ++q) {
      if (q == p) continue;
      Tumbit& Q = m.atOrder(q);
      const Vector3 got = P.neighbourDirections[Q.orderIndex];
      const Vector3 want = handDirection(m, P, Q);
      EXPECT_NEAR(got.x, want.x, 1e-6f)
          << when << ": slot " << int(P.slot) << " toward slot " << int(Q.slot);
      EXPECT_NEAR(got.y, want.y, 1e-6f)
          << when << ": slot " << int(P.slot) << " toward slot " << int(Q.slot);
    }
  }
}

TEST(OrderIndexing, RowsMatchAfterLeavingAndJoining) {
  Mixed x = mixedFour();
  Model& m = *x.m;
  computeNeighbourGeometry(m);
  expectRowsMatchPositions(m, "before");

  // B leaves from position 1: C and D move up one place.
  leavePopulation(m, *x.b);
  ASSERT_EQ(m.world.population, 3);
  ASSERT_EQ(m.world.order[1], x.c->slot);
  computeNeighbourGeometry(m);
  expectRowsMatchPositions(m, "after leavePopulation");

  // B comes back at the end of the active part, as the first free slot.
  ASSERT_EQ(m.world.order[3], x.b->slot);
  joinColony(m, *x.b, kRed);
  computeNeighbourGeometry(m);
  expectRowsMatchPositions(m, "after joinColony");
}

TEST(OrderIndexing, RecruitedFromTheFrontThenSteeringNextCycle) {
  Mixed x = mixedFour();
  Model& m = *x.m;
  computeNeighbourGeometry(m);

  // A recruits B (position 1) into Green: the order becomes A, C, D, B.
  recruit(m, *x.a, *x.b);
  ASSERT_EQ(m.world.order[1], x.c->slot);
  ASSERT_EQ(m.world.order[2], x.d->slot);
  ASSERT_EQ(m.world.order[3], x.b->slot);
  ASSERT_EQ(x.b->colony, kGreen);

  // The next cycle's rows.
  computeNeighbourGeometry(m);
  expectRowsMatchPositions(m, "cycle after the recruit");

  // A chases its prey D: A -> D is (3, 4) / 5.
  Tumbit& a = *x.a;
  a.velocity = a.previousVelocity = Vector3(1, 0, 0);
  a.chaseWeight = 0.5f;
  a.speedChange = 2.0f;
  a.currentSpeed = 4.0f;
  interact(m, a, *x.d);
  EXPECT_FLOAT_EQ(a.velocity.x, 1.0f + 0.5f * 0.6f);
  EXPECT_FLOAT_EQ(a.velocity.y, 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(a.currentSpeed, 8.0f);

  // D flees its danger A along A's direction toward D, (3, 4) / 5 again.
  Tumbit& d = *x.d;
  d.velocity = d.previousVelocity = Vector3(1, 0, 0);
  d.fleeWeight = 0.25f;
  d.speedChange = 2.0f;
  d.currentSpeed = 4.0f;
  interact(m, d, a);
  EXPECT_FLOAT_EQ(d.velocity.x, 1.0f + 0.25f * 0.6f);
  EXPECT_FLOAT_EQ(d.velocity.y, 0.25f * 0.8f);
  EXPECT_FLOAT_EQ(d.currentSpeed, 2.0f);

  // The recruit B, now Green, meets its mate A: A lies straight below B,
  // (0, -1), so for a B heading +y A is behind, and B, far from its mates,
  // slows down.
  Tumbit& b = *x.b;
  b.velocity = b.previousVelocity = Vector3(0, 1, 0);
  b.alignWeight = 0.0f;
  b.flockDistance = 10;
  b.nearestDistance = 30.0f;
  b.speedChange = 2.0f;
  b.currentSpeed = 4.0f;
  interact(m, b, a);
  EXPECT_FLOAT_EQ(b.currentSpeed, 2.0f);
  // And for a B heading -y it is ahead: faster.
  b.previousVelocity = Vector3(0, -1, 0);
  interact(m, b, a);
  EXPECT_FLOAT_EQ(b.currentSpeed, 4.0f);
}

TEST(OrderIndexing, ARecruitmentFollowedByAWholeBoidStep) {
  Mixed x = mixedFour();
  Model& m = *x.m;
  computeNeighbourGeometry(m);
  recruit(m, *x.a, *x.b);  // order A, C, D, B; B now Green
  computeNeighbourGeometry(m);

  // A sees all around: nearest D at 5, second the Turmite C at 10 (B is 30
  // away). Its mates C and B pull it by 1/100 along (1, 0) and by 1/900
  // along (0, 1): the crowd lies along (9, 1) / sqrt(82).
  Tumbit& a = *x.a;
  ASSERT_EQ(a.nearest, x.d);
  ASSERT_EQ(a.secondNearest, x.c);
  a.velocity = a.previousVelocity = Vector3(1, 0, 0);
  a.currentSpeed = 4.0f;
  a.speed = 1;
  a.maxSpeedFactor = 6;
  a.speedChange = 2.0f;
  a.chaseWeight = 0.5f;
  a.alignWeight = 0.0f;
  a.centreWeight = 0.2f;
  a.flockDistance = 10;
  a.movePosition = {100, 100, 0};
  boidStep2d(m, a);
  // Chase D: speed x 2, heading + 0.5 (0.6, 0.8). Mate C ahead and closer
  // than the flock distance: speed / 2. Crowd: + 0.2 (9, 1) / sqrt(82).
  // Then made unit: (1.49878, 0.42209) / 1.55708.
  const double cx = 1.3 + 0.2 * 9 / std::sqrt(82.0);
  const double cy = 0.4 + 0.2 * 1 / std::sqrt(82.0);
  const double len = std::sqrt(cx * cx + cy * cy);
  EXPECT_NEAR(a.velocity.x, cx / len, 1e-5);
  EXPECT_NEAR(a.velocity.y, cy / len, 1e-5);
  EXPECT_FLOAT_EQ(a.currentSpeed, 4.0f);
  EXPECT_EQ(a.candidatePosition.x, 103);  // 100 + 4 x 0.9626, truncated
  EXPECT_EQ(a.candidatePosition.y, 101);  // 100 + 4 x 0.2711
}

TEST(OrderIndexing, WithinTheRecruitsOwnCycleTheRowsOfThatCycleHold) {
  Mixed x = mixedFour();
  Model& m = *x.m;
  computeNeighbourGeometry(m);
  // The recruit happens in the middle of the cycle: the rows were computed
  // for the old order, and the steering later in this cycle must read them
  // by the old places.
  recruit(m, *x.a, *x.b);
  expectRowsMatchPositions(m, "the recruit's own cycle");
  Tumbit& a = *x.a;
  a.velocity = a.previousVelocity = Vector3(1, 0, 0);
  a.chaseWeight = 0.5f;
  interact(m, a, *x.d);
  EXPECT_FLOAT_EQ(a.velocity.x, 1.3f);
  EXPECT_FLOAT_EQ(a.velocity.y, 0.4f);
}

TEST(OrderIndexing, EighteenBoidsOneRecruitFromPositionOneAllSteerRight) {
  // The case from the field: 18 Boids, one recruit from position 1, then a
  // whole cycle of flocking; every Boid's nearest direction must be the one
  // toward the Tumbit that the geometry named nearest.
  auto mp = flockOf(6, 6, 6);
  Model& m = *mp;
  for (int i = 0; i < m.world.population; ++i) {
    place(m.atOrder(i), 40 + 29 * i, 60 + 17 * ((i * 7) % 11));
  }
  Tumbit& winner = m.atOrder(0);
  // A Tumbit of another colony at position 1.
  if (m.atOrder(1).colony == winner.colony) {
    int i = 2;
    while (m.atOrder(i).colony == winner.colony) ++i;
    swapOrder(m, m.atOrder(1), m.atOrder(i));
  }
  computeNeighbourGeometry(m);
  recruit(m, winner, m.atOrder(1));
  computeNeighbourGeometry(m);
  int wrong = 0;
  for (int p = 0; p < m.world.population; ++p) {
    Tumbit& P = m.atOrder(p);
    if (P.nearest == &P) continue;
    const Vector3 got = P.neighbourDirections[P.nearest->orderIndex];
    const Vector3 want = handDirection(m, P, *P.nearest);
    if (std::fabs(got.x - want.x) > 1e-6f || std::fabs(got.y - want.y) > 1e-6f) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace tumbits
