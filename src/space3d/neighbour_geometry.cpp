#include "space3d/neighbour_geometry.h"

#include <cmath>

#include "core/model.h"
#include "core/subsystem_calls.h"

namespace tumbits {
namespace {

// The shorter way across a wrapped axis. A difference of exactly half the
// extent keeps its sign, so the two members of a pair agree on it.
int wrapDelta(int d, int extent, int half) {
  if (d < -half) return d + extent;
  if (d > half) return d - extent;
  return d;
}

// Step 1: the relation of the pair (P at p, Q at q), written to both sides.
void relatePair(Model& m, Tumbit& P, int p, Tumbit& Q, int q) {
  const World& w = m.world;
  int dx = Q.position.x - P.position.x;
  int dy = Q.position.y - P.position.y;
  int dz = w.threeD ? Q.position.z - P.position.z : 0;
  if (w.wrapped) {
    dx = wrapDelta(dx, w.worldWidth, w.halfWidth);
    dy = wrapDelta(dy, w.worldHeight, w.halfHeight);
    if (w.threeD) dz = wrapDelta(dz, w.worldDepth, w.halfDepth);
  }
  const Vector3 d(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz));
  const float s = dot(d, d);
  const float r = static_cast<float>(std::sqrt(static_cast<double>(s)));
  const Vector3 toQ = r > 1e-6 ? divided(d, r) : d;

  P.neighbourSquaredDistances[q] = s;
  Q.neighbourSquaredDistances[p] = s;
  P.neighbourDistances[q] = r;
  Q.neighbourDistances[p] = r;
  P.neighbourDirections[q] = toQ;
  Q.neighbourDirections[p] = scaled(-1.0f, toQ);
}

// Step 2 for one boid-like Tumbit: nearest visible neighbours and the pull
// of its own crowd.
void findNeighbours(Model& m, Tumbit& P, int p) {
  const int n = m.world.population;
  Vector3 centre;
  float weightSum = 0.0f;

  P.nearestDistance = kNobodyDistance;
  P.nearest = &P;
  if (P.tracksSecondNeighbour) {
    P.secondDistance = kNobodyDistance;
    P.secondNearest = &P;
    for (int q = 0; q < n; ++q) {
      if (q == p) continue;
      const float r = P.neighbourDistances[q];
      // The view test is inclusive: a neighbour right on the edge is seen.
      if (r < P.secondDistance && dot(P.neighbourDirections[q], P.velocity) >= P.viewCosine) {
        Tumbit& Q = m.atOrder(q);
        if (r >= P.nearestDistance) {
          P.secondNearest = &Q;
          P.secondDistance = r;
        } else {
          P.secondNearest = P.nearest;
          P.secondDistance = P.nearestDistance;
          P.nearest = &Q;
          P.nearestDistance = r;
        }
      }
    }
  } else {
    for (int q = 0; q < n; ++q) {
      if (q == p) continue;
      const float r = P.neighbourDistances[q];
      if (r < P.nearestDistance && dot(P.neighbourDirections[q], P.velocity) >= P.viewCosine) {
        P.nearest = &m.atOrder(q);
        P.nearestDistance = r;
      }
    }
  }

  // The crowd is every colony mate, seen or not; a mate on the very same
  // spot has no direction and is left out.
  for (int q = 0; q < n; ++q) {
    if (q == p) continue;
    if (m.atOrder(q).colony != P.colony) continue;
    const float s = P.neighbourSquaredDistances[q];
    if (!(s > 1e-6)) continue;
    const float weight = 1.0f / s;
    weightSum = static_cast<float>(static_cast<double>(weightSum) + weight);
    centre.add(scaled(weight, P.neighbourDirections[q]));
  }
  if (weightSum > 1e-6) {
    centre = divided(centre, weightSum);
  } else {
    centre = Vector3();
  }
  centre.normalize();
  P.flockCentre = centre;
}

}  // namespace

void computeNeighbourGeometry(Model& m) {
  const int n = m.world.population;
  for (int p = 0; p < n; ++p) {
    Tumbit& P = m.atOrder(p);
    if (!P.boidLike) continue;
    for (int q = 0; q < n; ++q) {
      Tumbit& Q = m.atOrder(q);
      // Boid-like pairs are done once, from the earlier of the two.
      if (Q.boidLike && q <= p) continue;
      relatePair(m, P, p, Q, q);
    }
  }
  for (int p = 0; p < n; ++p) {
    Tumbit& P = m.atOrder(p);
    if (P.boidLike) findNeighbours(m, P, p);
  }
}

}  // namespace tumbits
