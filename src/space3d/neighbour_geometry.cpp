#include "space3d/neighbour_geometry.h"

#include <cmath>
#include <cstdint>

#include "core/model.h"
#include "core/subsystem_calls.h"

// Arithmetic note. Vector3 computes in double and rounds each result to
// float. For a single +, -, x, / or square root of floats that is exactly the
// float operation itself (the double result rounds to the same float), so the
// per-pair work below uses plain float operations, which the compiler can
// keep in registers and pack. Only dot, which rounds once after three
// products and two sums, differs from float arithmetic.

namespace tumbits {
namespace {

// dot() and Vector3::normalize() with exactly their arithmetic, written here
// so they inline into the loops below: the view test runs hundreds of times a
// cycle, and a call each time cost a fifth of the whole geometry.
inline float dotHere(const Vector3& a, const Vector3& b) {
  return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                            static_cast<double>(a.z) * b.z);
}

inline Vector3 normalizedHere(Vector3 v) {
  const float r = static_cast<float>(std::sqrt(static_cast<double>(dotHere(v, v))));
  if (static_cast<double>(r) >= 1e-6) {
    v.x = static_cast<float>(static_cast<double>(v.x) / r);
    v.y = static_cast<float>(static_cast<double>(v.y) / r);
    v.z = static_cast<float>(static_cast<double>(v.z) / r);
  }
  return v;
}

// Four floats handled by one instruction where the target has them; each
// lane is an ordinary IEEE float operation, so the results are the same as
// three separate divisions.
typedef float Float4 __attribute__((vector_size(16)));

// The shorter way across a wrapped axis. A difference of exactly half the
// extent keeps its sign, so the two members of a pair agree on it. Written
// without branches: in a flock that straddles the seam they would be
// mispredicted half of the time.
inline int wrapDelta(int d, int extent, int half) {
  return d + extent * (static_cast<int>(d < -half) - static_cast<int>(d > half));
}

// What the loops need of each order position, gathered once so that the
// quadratic loops do not chase order and the large Tumbit records.
struct Standing {
  Tumbit* tumbit;
  int x, y, z;
  uint8_t colony;
  uint8_t boidLike;
};

// Step 1: the relation of the pair (P at p, Q at q), written to both sides.
inline void relatePair(const World& w, const Standing& sp, int p, const Standing& sq, int q) {
  int dx = sq.x - sp.x;
  int dy = sq.y - sp.y;
  int dz = w.threeD ? sq.z - sp.z : 0;
  if (w.wrapped) {
    dx = wrapDelta(dx, w.worldWidth, w.halfWidth);
    dy = wrapDelta(dy, w.worldHeight, w.halfHeight);
    if (w.threeD) dz = wrapDelta(dz, w.worldDepth, w.halfDepth);
  }
  // The squared length of an integer difference is exact in 64 bits; one
  // rounding to float, as dot(d, d) gives.
  const int64_t s64 = int64_t{dx} * dx + int64_t{dy} * dy + int64_t{dz} * dz;
  const float s = static_cast<float>(s64);
  const float r = std::sqrt(s);
  // r is 0 or at least 1. At 0 the direction is d itself, (0, 0, 0), which
  // dividing by 1 leaves as it is: no branch on how crowded the flock is.
  const float divisor = r > 1e-6f ? r : 1.0f;
  const Float4 d =
      Float4{static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz), 0.0f} /
      divisor;

  Tumbit& P = *sp.tumbit;
  Tumbit& Q = *sq.tumbit;
  P.neighbourSquaredDistances[q] = s;
  Q.neighbourSquaredDistances[p] = s;
  P.neighbourDistances[q] = r;
  Q.neighbourDistances[p] = r;
  P.neighbourDirections[q] = Vector3(d[0], d[1], d[2]);
  Q.neighbourDirections[p] = Vector3(-d[0], -d[1], -d[2]);
}

// Step 2 for one boid-like Tumbit: nearest visible neighbours and the pull
// of its own crowd. The two searches are independent; they share one pass
// over the others, each keeping its own order of operations.
void findNeighbours(const Standing* standing, int n, int p) {
  Tumbit& P = *standing[p].tumbit;
  const float* distance = P.neighbourDistances;
  const float* squared = P.neighbourSquaredDistances;
  const Vector3* direction = P.neighbourDirections;
  const Vector3 heading = P.velocity;
  const float viewCosine = P.viewCosine;
  const uint8_t colony = standing[p].colony;
  const bool second = P.tracksSecondNeighbour != 0;

  Tumbit* nearest = &P;
  float nearestDistance = kNobodyDistance;
  Tumbit* secondNearest = &P;
  float secondDistance = kNobodyDistance;
  float cx = 0.0f, cy = 0.0f, cz = 0.0f;
  float weightSum = 0.0f;

  for (int q = 0; q < n; ++q) {
    if (q == p) continue;
    const float r = distance[q];
    // The view test is inclusive: a neighbour right on its edge is seen.
    // Distances are compared first, so the dot is only taken for a
    // neighbour that would count.
    if (second) {
      if (r < secondDistance && dotHere(direction[q], heading) >= viewCosine) {
        if (r >= nearestDistance) {
          secondNearest = standing[q].tumbit;
          secondDistance = r;
        } else {
          secondNearest = nearest;
          secondDistance = nearestDistance;
          nearest = standing[q].tumbit;
          nearestDistance = r;
        }
      }
    } else if (r < nearestDistance && dotHere(direction[q], heading) >= viewCosine) {
      nearest = standing[q].tumbit;
      nearestDistance = r;
    }

    // The crowd is every colony mate, seen or not; a mate on the very same
    // spot has no direction and is left out.
    if (standing[q].colony == colony && squared[q] > 1e-6) {
      const float weight = 1.0f / squared[q];
      weightSum += weight;
      cx += weight * direction[q].x;
      cy += weight * direction[q].y;
      cz += weight * direction[q].z;
    }
  }

  P.nearest = nearest;
  P.nearestDistance = nearestDistance;
  if (second) {
    P.secondNearest = secondNearest;
    P.secondDistance = secondDistance;
  }
  Vector3 centre;
  if (weightSum > 1e-6) centre = Vector3(cx / weightSum, cy / weightSum, cz / weightSum);
  P.flockCentre = normalizedHere(centre);
}

}  // namespace

void computeNeighbourGeometry(Model& m) {
  const World& w = m.world;
  const int n = w.population;
  Standing standing[kSlots];
  for (int i = 0; i < n; ++i) {
    Tumbit& t = m.atOrder(i);
    standing[i] = {&t, t.position.x, t.position.y, t.position.z, t.colony, t.boidLike};
  }
  for (int p = 0; p < n; ++p) {
    if (!standing[p].boidLike) continue;
    for (int q = 0; q < n; ++q) {
      // Boid-like pairs are done once, from the earlier of the two.
      if (standing[q].boidLike && q <= p) continue;
      relatePair(w, standing[p], p, standing[q], q);
    }
  }
  for (int p = 0; p < n; ++p) {
    if (standing[p].boidLike) findNeighbours(standing, n, p);
  }
}

}  // namespace tumbits
