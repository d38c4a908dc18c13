#include "space3d/neighbour_geometry.h"

#include "core/model.h"
#include "core/subsystem_calls.h"
#include "space3d/neighbour_rows.h"

namespace tumbits {
namespace {

static_assert(kRowSlots == kSlots && kPaddedRow == kNeighbourRow, "a row entry for every slot");

// Differences this small keep the squared length below 2^31.
constexpr int kSmallDelta = 16384;

}  // namespace

void computeNeighbourGeometry(Model& m) {
  computeNeighbourGeometry(m, GeometryLanes::Widest);
}

void computeNeighbourGeometry(Model& m, GeometryLanes lanes) {
  const World& w = m.world;
  const int n = w.population;
  Tumbit* tumbit[kSlots];
  NeighbourRowsInput in;
  in.n = n;
  in.threeD = w.threeD != 0;
  int lowX = 0, highX = 0, lowY = 0, highY = 0, lowZ = 0, highZ = 0;
  for (int i = 0; i < n; ++i) {
    Tumbit& t = m.atOrder(i);
    tumbit[i] = &t;
    in.x[i] = t.position.x;
    in.y[i] = t.position.y;
    in.z[i] = t.position.z;
    in.colony[i] = t.colony;
    in.boidMask[i] = t.boidLike ? -1 : 0;
    in.headingX[i] = t.velocity.x;
    in.headingY[i] = t.velocity.y;
    in.headingZ[i] = t.velocity.z;
    in.viewCosine[i] = t.viewCosine;
    in.squared[i] = t.neighbourSquaredDistances;
    in.distance[i] = t.neighbourDistances;
    in.directionX[i] = t.neighbourDirections.x;
    in.directionY[i] = t.neighbourDirections.y;
    in.directionZ[i] = t.neighbourDirections.z;
    if (i == 0 || in.x[i] < lowX) lowX = in.x[i];
    if (i == 0 || in.x[i] > highX) highX = in.x[i];
    if (i == 0 || in.y[i] < lowY) lowY = in.y[i];
    if (i == 0 || in.y[i] > highY) highY = in.y[i];
    if (i == 0 || in.z[i] < lowZ) lowZ = in.z[i];
    if (i == 0 || in.z[i] > highZ) highZ = in.z[i];
  }
  for (int i = n; i < kPaddedRow; ++i) {
    in.x[i] = n > 0 ? in.x[0] : 0;
    in.y[i] = n > 0 ? in.y[0] : 0;
    in.z[i] = n > 0 ? in.z[0] : 0;
    in.boidMask[i] = 0;
    in.colony[i] = kNoColony;
    in.headingX[i] = in.headingY[i] = in.headingZ[i] = 0.0;
    in.viewCosine[i] = 0.0f;
  }
  // Wrapping only shortens differences, so the spread bounds them all.
  in.small =
      highX - lowX <= kSmallDelta && highY - lowY <= kSmallDelta && highZ - lowZ <= kSmallDelta;
  const int extent[3] = {w.wrapped ? w.worldWidth : 0, w.wrapped ? w.worldHeight : 0,
                         w.wrapped ? w.worldDepth : 0};
  const int half[3] = {w.halfWidth, w.halfHeight, w.halfDepth};
  for (int c = 0; c < 3; ++c) {
    in.extent[c] = extent[c];
    in.half[c] = half[c];
  }

  NeighbourRowsOutput out;
  if (lanes == GeometryLanes::Widest && eightLaneRowsAvailable()) {
    neighbourRowsEightLanes(in, out);
  } else {
    neighbourRowsFourLanes(in, out);
  }

  for (int p = 0; p < n; ++p) {
    Tumbit& P = *tumbit[p];
    if (!P.boidLike) continue;
    P.nearest = out.nearest[p] >= 0 ? tumbit[out.nearest[p]] : &P;
    P.nearestDistance = out.nearestDistance[p];
    if (P.tracksSecondNeighbour) {
      P.secondNearest = out.second[p] >= 0 ? tumbit[out.second[p]] : &P;
      P.secondDistance = out.secondDistance[p];
    }
    P.flockCentre = Vector3(out.centreX[p], out.centreY[p], out.centreZ[p]);
  }
}

bool eightLaneGeometryAvailable() {
  return eightLaneRowsAvailable();
}

}  // namespace tumbits
