#include "behaviour/stereo.h"

#include "behaviour/depth_index.h"
#include "core/model.h"

namespace tumbits {
namespace {

struct Eye {
  double x;
  Colour colour;
  uint8_t colourIndex;
};

void eyes(const Model& m, Eye (&out)[2]) {
  const World& w = m.world;
  out[0] = {w.leftEyeX, w.redColour, kLeftEyeColourIndex};
  out[1] = {w.rightEyeX, w.blueColour, kRightEyeColourIndex};
}

}  // namespace

void setProjectionConstants(Model& m) {
  World& w = m.world;
  const double width = w.worldWidth;
  w.eyeOffset = width / 11.0 * 0.5;
  w.viewerDistance = width / 11.0 * 15.0;
  // The centre is an integer half, as the eyes straddle a pixel column.
  const int centre = w.worldWidth / 2;
  w.leftEyeX = centre - w.eyeOffset;
  w.rightEyeX = centre + w.eyeOffset;
}

int stereoX(const Model& m, int x, int z, double eyeX) {
  const World& w = m.world;
  const int depth = w.worldDepth;
  double shifted = x + (depth - z) * (x - eyeX) / (z + w.viewerDistance);
  if (shifted < 0) {
    shifted += w.worldWidth;
  } else if (shifted > w.maxX) {
    shifted -= w.worldWidth;
  }
  return static_cast<int>(shifted);
}

void plotPoint3d(Model& m, int x, int y, int z, Colour colour, Tumbit& t) {
  if (!m.world.stereoView) {
    insertPoint(m, x, y, z, colour, t);
    return;
  }
  Eye pair[2];
  eyes(m, pair);
  for (const Eye& e : pair) {
    t.penColour = e.colourIndex;
    insertPoint(m, stereoX(m, x, z, e.x), y, z, e.colour, t);
  }
}

void plotThickPoint3d(Model& m, int x, int y, int z, Colour colour, uint8_t colourIndex) {
  if (!m.world.stereoView) {
    insertThickPoint(m, x, y, z, colour, colourIndex);
    return;
  }
  Eye pair[2];
  eyes(m, pair);
  for (const Eye& e : pair)
    insertThickPoint(m, stereoX(m, x, z, e.x), y, z, e.colour, e.colourIndex);
}

void stereoWidthPoints(const Model& m, const WidthPoint& p, int z, WidthPoint* out) {
  Eye pair[2];
  eyes(m, pair);
  for (int i = 0; i < 2; ++i) {
    out[i] = p;
    out[i].x = stereoX(m, p.x, z, pair[i].x);
    out[i].colour = pair[i].colour;
    out[i].colourIndex = pair[i].colourIndex;
  }
}

void plotEdgePoint3d(Model& m, int x, int y, int z) {
  if (!m.world.stereoView) {
    insertEdgePoint(m, x, y, z);
    return;
  }
  Eye pair[2];
  eyes(m, pair);
  for (const Eye& e : pair) insertEdgePoint(m, stereoX(m, x, z, e.x), y, z);
}

}  // namespace tumbits
