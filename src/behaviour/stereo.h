#pragma once
// Plotting 3D trail points, alone or as a red-blue stereo pair. With the
// stereo view on, each point is drawn twice, shifted for a left eye (red) and a
// right eye (blue) that look at the world from in front of it.

#include <cstdint>

#include "core/world.h"

namespace tumbits {

struct Model;
struct Tumbit;
struct WidthPoint;

// BaseColors indices of the two eye images.
inline constexpr uint8_t kLeftEyeColourIndex = 5;
inline constexpr uint8_t kRightEyeColourIndex = 7;

// Where an eye is and the colour and colour index of its image.
struct Eye {
  double x;
  Colour colour;
  uint8_t colourIndex;
};
// The left eye, then the right.
inline void eyes(const World& w, Eye (&out)[2]) {
  out[0] = {w.leftEyeX, w.redColour, kLeftEyeColourIndex};
  out[1] = {w.rightEyeX, w.blueColour, kRightEyeColourIndex};
}

// eyeOffset, viewerDistance and the two eye positions, from worldWidth.
void setProjectionConstants(Model& m);

// Where an eye at eyeX sees the point (x, z), wrapped once into the world and
// truncated toward zero.
int stereoX(const Model& m, int x, int z, double eyeX);
// stereoX's arithmetic, inlined where a line's width points are shifted.
[[gnu::always_inline]] inline int stereoShift(const World& w, int x, int z, double eyeX) {
  const int depth = w.worldDepth;
  double shifted = x + (depth - z) * (x - eyeX) / (z + w.viewerDistance);
  if (shifted < 0) {
    shifted += w.worldWidth;
  } else if (shifted > w.maxX) {
    shifted -= w.worldWidth;
  }
  return static_cast<int>(shifted);
}

// Draws and records one trail point. With the stereo view on, T's penColour
// is set to each eye's colour index in turn and is left at the right eye's.
void plotPoint3d(Model& m, int x, int y, int z, Colour colour, Tumbit& t);
// A thickness point and an edge point of a wide line, through the stereo pair
// when it is on.
void plotThickPoint3d(Model& m, int x, int y, int z, Colour colour, uint8_t colourIndex);
void plotEdgePoint3d(Model& m, int x, int y, int z);
// A wide line's width points as the two eyes see them at depth z, each
// point's pair into out[2i] (left) and out[2i + 1] (right): what
// plotThickPoint3d or plotEdgePoint3d inserts for it. With sameX, all the
// points share one x, so each eye's shift is worked out once.
void stereoWidthPoints(const Model& m, const WidthPoint* points, int count, int z, bool sameX,
                       WidthPoint* out);

}  // namespace tumbits
