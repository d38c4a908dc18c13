#include "space3d/neighbour_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "cycle/cycle.h"
#include "flock_fixture.h"

namespace tumbits {
namespace {

using testing::flockOf;
using testing::place;

TEST(NeighbourGeometry, TwoOnTheSameSpotHaveNoDirectionAndNoPull) {
  auto m = flockOf(2, 0, 0);
  Tumbit& a = m->atOrder(0);
  Tumbit& b = m->atOrder(1);
  place(a, 100, 100);
  place(b, 100, 100);
  a.viewCosine = 0.0f;   // a direction of (0,0,0) has cosine 0: just seen
  b.viewCosine = 0.01f;  // just not seen
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.neighbourDistances[1], 0.0f);
  EXPECT_EQ(a.neighbourSquaredDistances[1], 0.0f);
  EXPECT_EQ(a.neighbourDirections[1], Vector3());
  EXPECT_EQ(b.neighbourDirections[0], Vector3());
  EXPECT_EQ(a.flockCentre, Vector3());
  EXPECT_EQ(b.flockCentre, Vector3());
  EXPECT_EQ(a.nearest, &b);
  EXPECT_EQ(a.nearestDistance, 0.0f);
  EXPECT_EQ(b.nearest, &b);
  EXPECT_EQ(b.nearestDistance, kNobodyDistance);
}

struct WrapCase {
  uint8_t wrapped;
  int x1, x2;
  float distance;
  float directionX;  // from the first toward the second
};

class NeighbourGeometryWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(NeighbourGeometryWrap, TakesTheShortWayOnlyWhenWrapped) {
  const WrapCase c = GetParam();
  auto m = flockOf(1, 1, 0);
  ASSERT_EQ(m->world.worldWidth, 648);
  m->world.wrapped = c.wrapped;
  Tumbit& a = m->atOrder(0);
  Tumbit& b = m->atOrder(1);
  place(a, c.x1, 50);
  place(b, c.x2, 50);
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.neighbourDistances[1], c.distance);
  EXPECT_EQ(b.neighbourDistances[0], c.distance);
  EXPECT_EQ(a.neighbourSquaredDistances[1], c.distance * c.distance);
  EXPECT_EQ(a.neighbourDirections[1], Vector3(c.directionX, 0, 0));
  EXPECT_EQ(b.neighbourDirections[0], Vector3(-c.directionX, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourGeometryWrap,
    ::testing::Values(WrapCase{1, 5, 643, 10.0f, -1.0f},     // across the seam
                      WrapCase{0, 5, 643, 638.0f, 1.0f},     // walls: the long way
                      WrapCase{1, 643, 5, 10.0f, 1.0f},      // the seam the other way
                      WrapCase{1, 0, 324, 324.0f, 1.0f},     // exactly half stays
                      WrapCase{1, 0, 325, 323.0f, -1.0f}));  // just over half wraps

TEST(NeighbourGeometry, WrapsTheDepthAxisIn3d) {
  auto m = flockOf(2, 0, 0);
  m->world.threeD = 1;
  Tumbit& a = m->atOrder(0);
  Tumbit& b = m->atOrder(1);
  place(a, 10, 10, 2);
  place(b, 13, 10, m->world.worldDepth - 2);  // 4 away in z across the seam
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.neighbourDistances[1], 5.0f);
  EXPECT_FLOAT_EQ(a.neighbourDirections[1].x, 0.6f);
  EXPECT_FLOAT_EQ(a.neighbourDirections[1].z, -0.8f);
  // In 2D the same positions ignore z.
  m->world.threeD = 0;
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.neighbourDistances[1], 3.0f);
  EXPECT_EQ(a.neighbourDirections[1], Vector3(1, 0, 0));
}

TEST(NeighbourGeometry, FarApartCoordinatesStayExact) {
  // Far outside any world (a walled world never wraps them back): squared
  // lengths beyond 32 bits, rounded to float once.
  auto m = flockOf(2, 0, 0);
  m->world.wrapped = 0;
  Tumbit& a = m->atOrder(0);
  Tumbit& b = m->atOrder(1);
  place(a, -32000, -3);
  place(b, 32000, 0);
  computeNeighbourGeometry(*m);
  const double s = 64000.0 * 64000.0 + 9.0;  // 4096000009
  EXPECT_EQ(a.neighbourSquaredDistances[1], static_cast<float>(s));
  EXPECT_EQ(a.neighbourDistances[1], std::sqrt(static_cast<float>(s)));
  EXPECT_FLOAT_EQ(a.neighbourDirections[1].x, 1.0f);
  EXPECT_EQ(b.neighbourDirections[0].x, -a.neighbourDirections[1].x);
}

TEST(NeighbourGeometry, NobodyInViewLeavesTheTumbitItsOwnNearest) {
  auto m = flockOf(3, 0, 0);
  Tumbit& a = m->atOrder(0);
  place(a, 200, 200);
  place(m->atOrder(1), 150, 200);  // behind
  place(m->atOrder(2), 200, 260);  // beside: cosine 0
  a.viewCosine = 0.5f;
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.nearest, &a);
  EXPECT_EQ(a.nearestDistance, kNobodyDistance);
  EXPECT_EQ(a.secondNearest, &a);
  EXPECT_EQ(a.secondDistance, kNobodyDistance);
}

// The view test rounds the dot product once, from double. These two
// neighbours lie where a float dot product rounds to the other side of the
// edge: (1, 3) is just outside a view whose cosine is its float product, and
// (1, -25) is just inside one whose cosine is its exact product.
TEST(NeighbourGeometry, TheViewsEdgeIsDecidedByTheExactProduct) {
  struct EdgeCase {
    int dx, dy;
    float viewCosine;
    bool seen;
  };
  const EdgeCase cases[] = {{1, 3, 0x1.c9f25cp-1f, false},
                            {1, 3, 0x1.c9f25ap-1f, true},
                            {1, -25, 0x1.5b4786p-1f * -1, true},
                            {1, -25, 0x1.5b4784p-1f * -1, false}};
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy << " at " << c.viewCosine);
    auto m = flockOf(2, 0, 0);
    Tumbit& a = m->atOrder(0);
    Tumbit& b = m->atOrder(1);
    place(a, 200, 200);
    place(b, 200 + c.dx, 200 + c.dy);
    a.velocity = Vector3(1, 1, 0).normalize();
    a.viewCosine = c.viewCosine;
    computeNeighbourGeometry(*m);
    EXPECT_EQ(a.nearest, c.seen ? &b : &a);
  }
}

TEST(NeighbourGeometry, LoneColonyMemberFeelsNoPull) {
  auto m = flockOf(1, 2, 0);
  place(m->atOrder(0), 100, 100);
  place(m->atOrder(1), 120, 100);
  place(m->atOrder(2), 100, 140);
  m->atOrder(0).flockCentre = Vector3(1, 1, 1);
  computeNeighbourGeometry(*m);
  EXPECT_EQ(m->atOrder(0).flockCentre, Vector3());
  // The two Red ones pull toward each other.
  EXPECT_FLOAT_EQ(m->atOrder(1).flockCentre.x, -20.0f / std::sqrt(2000.0f));
  EXPECT_FLOAT_EQ(m->atOrder(1).flockCentre.y, 40.0f / std::sqrt(2000.0f));
}

TEST(NeighbourGeometry, FlockCentreWeighsMatesByInverseSquare) {
  auto m = flockOf(3, 1, 0);
  Tumbit& a = m->atOrder(0);
  place(a, 100, 100);
  place(m->atOrder(1), 110, 100);  // 10 away: weight 1/100
  place(m->atOrder(2), 100, 120);  // 20 away: weight 1/400
  place(m->atOrder(3), 101, 101);  // Red, very close: no pull on a Green
  computeNeighbourGeometry(*m);
  // (0.01 (1,0) + 0.0025 (0,1)) / 0.0125 = (0.8, 0.2), then unit length.
  const float len = std::sqrt(0.8f * 0.8f + 0.2f * 0.2f);
  EXPECT_FLOAT_EQ(a.flockCentre.x, 0.8f / len);
  EXPECT_FLOAT_EQ(a.flockCentre.y, 0.2f / len);
  EXPECT_EQ(a.flockCentre.z, 0.0f);
  // The view does not matter for the crowd, only for the nearest.
  a.viewCosine = 1.0f;
  computeNeighbourGeometry(*m);
  EXPECT_FLOAT_EQ(a.flockCentre.x, 0.8f / len);
  EXPECT_EQ(a.nearest, &m->atOrder(1));  // dead ahead, cosine exactly 1
}

TEST(NeighbourGeometry, OneVisibleNeighbourLeavesSecondAtNobody) {
  auto m = flockOf(2, 0, 0);
  Tumbit& a = m->atOrder(0);
  place(a, 100, 100);
  place(m->atOrder(1), 130, 100);
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.nearest, &m->atOrder(1));
  EXPECT_EQ(a.nearestDistance, 30.0f);
  EXPECT_EQ(a.secondNearest, &a);
  EXPECT_EQ(a.secondDistance, kNobodyDistance);
}

TEST(NeighbourGeometry, SecondNearestTracksAndTiesKeepTheEarlierPosition) {
  auto m = flockOf(4, 0, 0);
  Tumbit& a = m->atOrder(0);
  place(a, 100, 100);
  place(m->atOrder(1), 150, 100);  // 50
  place(m->atOrder(2), 100, 130);  // 30
  place(m->atOrder(3), 70, 100);   // 30, later in order: loses the tie
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.nearest, &m->atOrder(2));
  EXPECT_EQ(a.nearestDistance, 30.0f);
  EXPECT_EQ(a.secondNearest, &m->atOrder(3));
  EXPECT_EQ(a.secondDistance, 30.0f);

  // Without tracking, the second is left as it was.
  a.tracksSecondNeighbour = 0;
  a.secondNearest = nullptr;
  a.secondDistance = -1.0f;
  computeNeighbourGeometry(*m);
  EXPECT_EQ(a.nearest, &m->atOrder(2));
  EXPECT_EQ(a.secondNearest, nullptr);
  EXPECT_EQ(a.secondDistance, -1.0f);
}

TEST(NeighbourGeometry, TurmitesOnlyKnowTheirBoidLikeNeighbours) {
  auto m = flockOf(3, 0, 0);
  Tumbit& boid = m->atOrder(0);
  Tumbit& t1 = m->atOrder(1);
  Tumbit& t2 = m->atOrder(2);
  for (Tumbit* t : {&t1, &t2}) {
    t->tumbitType = kTurmite;
    setTumbitType(*m, *t);
  }
  place(boid, 10, 10);
  place(t1, 13, 14);
  place(t2, 40, 10);
  t1.neighbourDistances[2] = -7.0f;
  t2.neighbourDistances[1] = -7.0f;
  computeNeighbourGeometry(*m);
  EXPECT_EQ(t1.neighbourDistances[0], 5.0f);
  EXPECT_FLOAT_EQ(t1.neighbourDirections[0].x, -0.6f);
  EXPECT_FLOAT_EQ(t1.neighbourDirections[0].y, -0.8f);
  EXPECT_EQ(t1.neighbourDistances[2], -7.0f);
  EXPECT_EQ(t2.neighbourDistances[1], -7.0f);
  // A boid's crowd includes colony mates that are Turmites.
  EXPECT_NE(boid.flockCentre, Vector3());
  EXPECT_EQ(boid.nearest, &t1);
}

TEST(NeighbourGeometry, CycleLeavesFieldsAloneWithoutBoidLikeTumbits) {
  auto m = flockOf(2, 0, 0, kTurmite);
  EXPECT_EQ(m->world.anyBoidLike, 0);
  Tumbit& a = m->atOrder(0);
  a.nearestDistance = 12.5f;
  a.neighbourDistances[1] = -3.0f;
  runStep(*m);
  EXPECT_EQ(a.nearestDistance, 12.5f);
  EXPECT_EQ(a.neighbourDistances[1], -3.0f);
}

// Both sides of every pair, against the pair worked out one at a time by
// its owner (the earlier of two boid-like Tumbits, the boid-like one of a
// pair with a Turmite), bit for bit: the other side holds the same
// distances and the negated direction, zero components with their sign.
// Entries that are no relation (a Tumbit's own, a pair of two Turmites)
// keep what they held.
struct Relation {
  float squared, distance;
  Vector3 direction;
};

Relation ownerRelation(const World& w, const Tumbit& from, const Tumbit& to) {
  auto wrap = [&](int d, int extent, int half) {
    if (!w.wrapped) return d;
    if (d < -half) return d + extent;
    if (d > half) return d - extent;
    return d;
  };
  const int dx = wrap(to.position.x - from.position.x, w.worldWidth, w.halfWidth);
  const int dy = wrap(to.position.y - from.position.y, w.worldHeight, w.halfHeight);
  const int dz = w.threeD ? wrap(to.position.z - from.position.z, w.worldDepth, w.halfDepth) : 0;
  Relation r;
  r.squared = static_cast<float>(int64_t{dx} * dx + int64_t{dy} * dy + int64_t{dz} * dz);
  r.distance = std::sqrt(r.squared);
  const float by = r.distance > 1e-6f ? r.distance : 1.0f;
  r.direction = Vector3(static_cast<float>(dx) / by, static_cast<float>(dy) / by,
                        static_cast<float>(dz) / by);
  return r;
}

uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

struct RowCase {
  const char* name;
  uint8_t colonies[3];
  const char* types;  // B boid, T Turmite, by order position, repeated
  uint8_t wrapped;
  uint8_t threeD;
  int spread;  // coordinates within this range, some moved half a world on
};

class NeighbourGeometryRows : public ::testing::TestWithParam<RowCase> {
 protected:
  // The case's world: coordinates, headings, fields of view and second
  // tracking from a fixed sequence, every row entry set to a marker.
  std::unique_ptr<Model> world() const {
    const RowCase& c = GetParam();
    auto m = flockOf(c.colonies[0], c.colonies[1], c.colonies[2]);
    World& w = m->world;
    w.wrapped = c.wrapped;
    w.threeD = c.threeD;
    const int n = w.population;
    uint32_t seed = 12345;
    auto next = [&](int range) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < n; ++i) {
      Tumbit& t = m->atOrder(i);
      if (c.types[i % std::strlen(c.types)] == 'T') {
        t.tumbitType = kTurmite;
        setTumbitType(*m, t);
      }
      int x = next(c.spread), y = next(c.spread), z = next(c.spread);
      // Exactly half a world apart, and the seam, show the wrap's sign rule.
      if (i % 5 == 1) x += w.halfWidth;
      if (i % 7 == 2) y += w.halfHeight;
      if (i % 4 == 3) z += w.halfDepth;
      if (c.spread > 30000) {
        x -= 32000;
        y -= 32000;
      }
      place(t, x, y, c.threeD ? z : 5 * i);  // a flat world ignores z
      // Headings all round (level ones among them in depth), views from
      // narrow to all round, and only some tracking a second neighbour.
      const float hx = static_cast<float>(next(200) - 100);
      const float hy = static_cast<float>(next(200) - 100);
      const float hz = c.threeD && i % 3 != 0 ? static_cast<float>(next(200) - 100) : 0.0f;
      t.velocity = Vector3(hx, hy, hz).normalize();
      t.viewCosine = static_cast<float>(next(200) - 100) / 100.0f;
      t.tracksSecondNeighbour = i % 3 != 1;
      for (int q = 0; q < kSlots; ++q) {
        t.neighbourDistances[q] = -7.0f;
        t.neighbourSquaredDistances[q] = -9.0f;
        t.neighbourDirections[q] = Vector3(-5.0f, -5.0f, -5.0f);
      }
    }
    return m;
  }
};

TEST_P(NeighbourGeometryRows, BothSidesHoldTheOwnersValues) {
  auto m = world();
  const World& w = m->world;
  const int n = w.population;

  computeNeighbourGeometry(*m);

  for (int p = 0; p < n; ++p) {
    const Tumbit& P = m->atOrder(p);
    for (int q = 0; q < n; ++q) {
      const Tumbit& Q = m->atOrder(q);
      SCOPED_TRACE(::testing::Message() << p << " -> " << q);
      const bool pOwns = P.boidLike && (!Q.boidLike || p < q);
      const bool qOwns = Q.boidLike && (!P.boidLike || q < p);
      if (p == q || (!pOwns && !qOwns)) {
        EXPECT_EQ(P.neighbourDistances[q], -7.0f);
        EXPECT_EQ(P.neighbourSquaredDistances[q], -9.0f);
        EXPECT_EQ(P.neighbourDirections[q], Vector3(-5.0f, -5.0f, -5.0f));
        continue;
      }
      Relation e = pOwns ? ownerRelation(w, P, Q) : ownerRelation(w, Q, P);
      if (!pOwns) e.direction = Vector3(-e.direction.x, -e.direction.y, -e.direction.z);
      EXPECT_EQ(bitsOf(P.neighbourSquaredDistances[q]), bitsOf(e.squared));
      EXPECT_EQ(bitsOf(P.neighbourDistances[q]), bitsOf(e.distance));
      EXPECT_EQ(bitsOf(P.neighbourDirections[q].x), bitsOf(e.direction.x));
      EXPECT_EQ(bitsOf(P.neighbourDirections[q].y), bitsOf(e.direction.y));
      EXPECT_EQ(bitsOf(P.neighbourDirections[q].z), bitsOf(e.direction.z));
    }
  }
}

// The search after the rows in its plainest form, one neighbour after
// another; the geometry must agree with it bit for bit.
struct Search {
  const Tumbit* nearest;
  float nearestDistance;
  const Tumbit* second;
  float secondDistance;
  Vector3 centre;
};

Search referenceSearch(const Model& m, int p) {
  const World& w = m.world;
  const Tumbit& P = m.tumbits[w.order[p]];
  Search s{&P, kNobodyDistance, &P, kNobodyDistance, Vector3()};
  float weightSum = 0.0f, cx = 0.0f, cy = 0.0f, cz = 0.0f;
  for (int q = 0; q < w.population; ++q) {
    if (q == p) continue;
    const Tumbit& Q = m.tumbits[w.order[q]];
    const float r = P.neighbourDistances[q];
    const Vector3 d = P.neighbourDirections[q];
    const bool seen = dot(d, P.velocity) >= P.viewCosine;
    if (seen && r < s.secondDistance) {
      if (r < s.nearestDistance) {
        s.second = s.nearest;
        s.secondDistance = s.nearestDistance;
        s.nearest = &Q;
        s.nearestDistance = r;
      } else {
        s.second = &Q;
        s.secondDistance = r;
      }
    }
    const float sq = P.neighbourSquaredDistances[q];
    if (Q.colony == P.colony && sq > 1e-6f) {
      const float weight = 1.0f / sq;
      weightSum += weight;
      cx += weight * d.x;
      cy += weight * d.y;
      cz += weight * d.z;
    }
  }
  if (weightSum > 1e-6)
    s.centre = Vector3(cx / weightSum, cy / weightSum, cz / weightSum).normalize();
  return s;
}

TEST_P(NeighbourGeometryRows, SearchFindsWhatTheOneByOneSearchFinds) {
  auto m = world();
  computeNeighbourGeometry(*m);
  int seenSome = 0;
  for (int p = 0; p < m->world.population; ++p) {
    const Tumbit& P = m->atOrder(p);
    if (!P.boidLike) continue;
    SCOPED_TRACE(::testing::Message() << "position " << p);
    const Search e = referenceSearch(*m, p);
    EXPECT_EQ(P.nearest, e.nearest);
    EXPECT_EQ(bitsOf(P.nearestDistance), bitsOf(e.nearestDistance));
    if (P.tracksSecondNeighbour) {
      EXPECT_EQ(P.secondNearest, e.second);
      EXPECT_EQ(bitsOf(P.secondDistance), bitsOf(e.secondDistance));
    }
    EXPECT_EQ(bitsOf(P.flockCentre.x), bitsOf(e.centre.x));
    EXPECT_EQ(bitsOf(P.flockCentre.y), bitsOf(e.centre.y));
    EXPECT_EQ(bitsOf(P.flockCentre.z), bitsOf(e.centre.z));
    seenSome += P.nearest != &P;
  }
  EXPECT_GT(seenSome, 0);
}

// Every lane width gives the bits of four lanes in every field the geometry
// writes, its untouched entries included.
void expectSameAsFourLanes(Model& four, Model& wide) {
  const int n = four.world.population;
  for (int p = 0; p < n; ++p) {
    const Tumbit& a = four.atOrder(p);
    const Tumbit& b = wide.atOrder(p);
    SCOPED_TRACE(::testing::Message() << "position " << p);
    // A Tumbit that tracks no second neighbour may have none at all.
    auto position = [](const Tumbit* t) { return t != nullptr ? t->orderIndex : -1; };
    EXPECT_EQ(position(a.nearest), position(b.nearest));
    EXPECT_EQ(position(a.secondNearest), position(b.secondNearest));
    EXPECT_EQ(bitsOf(a.nearestDistance), bitsOf(b.nearestDistance));
    EXPECT_EQ(bitsOf(a.secondDistance), bitsOf(b.secondDistance));
    EXPECT_EQ(bitsOf(a.flockCentre.x), bitsOf(b.flockCentre.x));
    EXPECT_EQ(bitsOf(a.flockCentre.y), bitsOf(b.flockCentre.y));
    EXPECT_EQ(bitsOf(a.flockCentre.z), bitsOf(b.flockCentre.z));
    for (int q = 0; q < n; ++q) {
      EXPECT_EQ(bitsOf(a.neighbourSquaredDistances[q]), bitsOf(b.neighbourSquaredDistances[q]));
      EXPECT_EQ(bitsOf(a.neighbourDistances[q]), bitsOf(b.neighbourDistances[q]));
      EXPECT_EQ(bitsOf(a.neighbourDirections[q].x), bitsOf(b.neighbourDirections[q].x));
      EXPECT_EQ(bitsOf(a.neighbourDirections[q].y), bitsOf(b.neighbourDirections[q].y));
      EXPECT_EQ(bitsOf(a.neighbourDirections[q].z), bitsOf(b.neighbourDirections[q].z));
    }
  }
}

TEST_P(NeighbourGeometryRows, WideLanesAgreeWithFour) {
  const struct {
    GeometryLanes lanes;
    bool available;
  } widths[] = {{GeometryLanes::Eight, eightLaneGeometryAvailable()},
                {GeometryLanes::Sixteen, sixteenLaneGeometryAvailable()}};
  int tried = 0;
  for (const auto& width : widths) {
    if (!width.available) continue;
    SCOPED_TRACE(::testing::Message()
                 << "lanes " << (width.lanes == GeometryLanes::Eight ? 8 : 16));
    auto four = world();
    auto wide = world();
    computeNeighbourGeometry(*four, GeometryLanes::Four);
    computeNeighbourGeometry(*wide, width.lanes);
    expectSameAsFourLanes(*four, *wide);
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "neither AVX2 nor AVX-512 on this processor";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourGeometryRows,
    ::testing::Values(
        RowCase{"FullFlockWrapped", {9, 9, 9}, "B", 1, 0, 12},
        RowCase{"MixedWalled", {9, 9, 9}, "BBT", 0, 0, 40},
        RowCase{"ThreeDeepWrapped", {2, 1, 0}, "B", 1, 1, 6},
        RowCase{"MixedDeepWalled", {5, 4, 4}, "TBBB", 0, 1, 20},
        RowCase{"OneBoidAmongTurmites", {1, 2, 2}, "BTTTT", 1, 0, 8},
        // Whole lane groups of Turmites between groups of boids.
        RowCase{"TurmiteBlocks", {9, 9, 9}, "BBBBBBBBTTTTTTTT", 0, 0, 30},
        RowCase{
            "SixteenTurmitesAfterSixteenBoids", {9, 9, 9}, "BBBBBBBBBBBBBBBBTTTTTTTTTTT", 1, 1, 30},
        RowCase{"FarApart", {3, 3, 0}, "BT", 0, 0, 64000}),
    [](const ::testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tumbits
