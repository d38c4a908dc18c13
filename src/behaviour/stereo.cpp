/*
 * Passes a 3D point on as one insertion, or as two with x shifted for each eye when the stereo
 * view is on. Only x is shifted; y and z are the same for both eyes. The shift depends on values
 * derived from worldWidth, so setProjectionConstants must run before stereo plotting and again
 * whenever that width changes.
 */
#include "behaviour/stereo.h"

#include "behaviour/depth_index.h"
#include "core/model.h"

namespace tumbits {

void setProjectionConstants(Model& m) {
  World& w = m.world;
  const double width = w.worldWidth;
  // For a width of 1100 the offset is 50, the distance 1500 and the eyes sit at 500 and 600. With
  // a depth of 300, x = 550 at z = 0 shifts to 560 and 540; at z = 300 it would not shift.
  w.eyeOffset = width / 11.0 * 0.5;
  w.viewerDistance = width / 11.0 * 15.0;
  // The centre is an integer half, as the eyes straddle a pixel column.
  const int centre = w.worldWidth / 2;
  w.leftEyeX = centre - w.eyeOffset;
  w.rightEyeX = centre + w.eyeOffset;
}

int stereoX(const Model& m, int x, int z, double eyeX) {
  return stereoShift(m.world, x, z, eyeX);
}

void plotPoint3d(Model& m, int x, int y, int z, Colour colour, Tumbit& t) {
  if (!m.world.stereoView) {
    insertPoint(m, x, y, z, colour, t);
    return;
  }
  Eye pair[2];
  eyes(m.world, pair);
  const int shifted[2] = {stereoShift(m.world, x, z, pair[0].x),
                          stereoShift(m.world, x, z, pair[1].x)};
  insertStereoPoint(m, shifted, y, z, t);
}

void plotThickPoint3d(Model& m, int x, int y, int z, Colour colour, uint8_t colourIndex) {
  if (!m.world.stereoView) {
    insertThickPoint(m, x, y, z, colour, colourIndex);
    return;
  }
  Eye pair[2];
  eyes(m.world, pair);
  for (const Eye& e : pair)
    insertThickPoint(m, stereoX(m, x, z, e.x), y, z, e.colour, e.colourIndex);
}

void stereoWidthPoints(const Model& m, const WidthPoint* points, int count, int z, bool sameX,
                       WidthPoint* out) {
  Eye pair[2];
  eyes(m.world, pair);
  int shifted[2] = {0, 0};
  if (sameX && count > 0) {
    for (int e = 0; e < 2; ++e) shifted[e] = stereoShift(m.world, points[0].x, z, pair[e].x);
  }
  for (int i = 0; i < count; ++i) {
    for (int e = 0; e < 2; ++e) {
      // Needs room for 2 * count entries. The whole point is copied first, so fields other than x
      // and the two colours survive.
      WidthPoint& o = out[2 * i + e];
      o = points[i];
      o.x = sameX ? shifted[e] : stereoShift(m.world, points[i].x, z, pair[e].x);
      o.colour = pair[e].colour;
      o.colourIndex = pair[e].colourIndex;
    }
  }
}

void plotEdgePoint3d(Model& m, int x, int y, int z) {
  if (!m.world.stereoView) {
    insertEdgePoint(m, x, y, z);
    return;
  }
  Eye pair[2];
  eyes(m.world, pair);
  for (const Eye& e : pair) insertEdgePoint(m, stereoX(m, x, z, e.x), y, z);
}

}  // namespace tumbits
