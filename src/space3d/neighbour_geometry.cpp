/*
 * Gathers the active Tumbits into flat arrays by order position, runs one of three row kernels
 * over them and copies the results into the boid-like records. The kernels write pair relations
 * straight into the model's neighbourRows, while nearest neighbours and crowd directions come back
 * through a local output struct. That struct names neighbours by order position, which is turned
 * back into pointers here.
 */
#include "space3d/neighbour_geometry.h"

#include "core/model.h"
#include "space3d/neighbour_rows.h"

namespace tumbits {

void computeNeighbourGeometry(Model& m) {
  computeNeighbourGeometry(m, GeometryLanes::Widest);
}

void computeNeighbourGeometry(Model& m, GeometryLanes lanes) {
  const World& w = m.world;
  const int n = w.population;
  if (n == 0) return;
  Tumbit* tumbit[kSlots];
  NeighbourRowsInput in;
  in.n = n;
  in.threeD = w.threeD != 0;
  in.rows = m.neighbourRows;
  for (int i = 0; i < n; ++i) {
    Tumbit& t = m.atOrder(i);
    // The rows are indexed by place in `order`, and leaving, joining and
    // recruiting shift the order without renumbering: number the places
    // here, where the rows that the steering reads through them are made.
    t.orderIndex = static_cast<uint8_t>(i);
    tumbit[i] = &t;
    in.slot[i] = t.slot;
    in.x[i] = t.position.x;
    in.y[i] = t.position.y;
    in.z[i] = t.position.z;
    in.colony[i] = t.colony;
    in.boidMask[i] = t.boidLike ? -1 : 0;
    in.headingX[i] = t.velocity.x;
    in.headingY[i] = t.velocity.y;
    in.headingZ[i] = t.velocity.z;
    in.viewCosine[i] = t.viewCosine;
  }
  // The kernels load whole groups, so the tail needs defined values. A zero boidMask keeps these
  // lanes out of the search, and repeating position 0 leaves the coordinate spread unchanged.
  for (int i = n; i < kPaddedRow; ++i) {
    in.x[i] = in.x[0];
    in.y[i] = in.y[0];
    in.z[i] = in.z[0];
    in.boidMask[i] = 0;
    in.colony[i] = kNoColony;
    in.headingX[i] = in.headingY[i] = in.headingZ[i] = 0.0f;
    in.viewCosine[i] = 0.0f;
    in.slot[i] = 0;
  }
  // With extent 600 and half 300, a difference of 400 becomes -200; extent 0 leaves it at 400.
  const int extent[3] = {w.wrapped ? w.worldWidth : 0, w.wrapped ? w.worldHeight : 0,
                         w.wrapped ? w.worldDepth : 0};
  const int half[3] = {w.halfWidth, w.halfHeight, w.halfDepth};
  for (int c = 0; c < 3; ++c) {
    in.extent[c] = extent[c];
    in.half[c] = half[c];
  }

  NeighbourRowsOutput out;
  const bool sixteen = sixteenLaneRowsAvailable();
  const bool eight = eightLaneRowsAvailable();
  // An explicit Sixteen that is unavailable drops to four lanes, not eight; only Widest tries each
  // width in turn.
  if ((lanes == GeometryLanes::Widest || lanes == GeometryLanes::Sixteen) && sixteen) {
    neighbourRowsSixteenLanes(in, out);
  } else if ((lanes == GeometryLanes::Widest || lanes == GeometryLanes::Eight) && eight) {
    neighbourRowsEightLanes(in, out);
  } else {
    neighbourRowsFourLanes(in, out);
  }

  for (int p = 0; p < n; ++p) {
    Tumbit& P = *tumbit[p];
    // Groups without a boid-like position leave their part of out unwritten, so it must not be
    // read for a Turmite.
    if (!P.boidLike) continue;
    // With nobody in view the pointer is P itself, not null, and the distance is kNobodyDistance.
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

bool sixteenLaneGeometryAvailable() {
  return sixteenLaneRowsAvailable();
}

}  // namespace tumbits
