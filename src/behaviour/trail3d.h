#pragma once
// Trails in the 3D world: node squares, the 3D line kinds (thin, edged thin,
// thick and depth-scaled), dots, heads, and the choice of the body picture by
// depth. Every point goes through plotPoint3d, so it is depth-sorted, sensed
// by later Tumbits and drawn as a stereo pair when that view is on.

#include <cstdint>
#include <cstdlib>

#include "core/world.h"

namespace tumbits {

struct Model;
struct Tumbit;

// The per-Tumbit drawing steps of the cycle when the world is 3D.
void drawTrail3d(Model& m, Tumbit& t);
void drawHead3d(Model& m, Tumbit& t);

// The outline of half-size trailNodes around olderPosition, at its depth.
// Pixels are eaten as the picture shows them; walls are left alone.
void drawNodeSquare3d(Model& m, Tumbit& t);
// A line from a to b (end point not drawn) eating the points it crosses, with
// the extra width of trailLines 2 to 4.
void drawLine3d(Model& m, Point3 a, Point3 b, Colour colour, Tumbit& t);

// One point of a line; firstPixel is set before the line starts and cleared
// by the first call, whose point (the start) is drawn but not eaten.
void linePixel3d(Model& m, int x, int y, int z, Colour colour, Tumbit& t, bool& firstPixel);

enum class ScreenAxis : uint8_t { X, Y };
// The extra width of a wide line at one of its points, taken along one
// screen axis.
void lineExtras(Model& m, int x, int y, int z, Colour colour, Tumbit& t, ScreenAxis axis);

// 0..7: the 3D body picture for T's depth, 7 at the front of the world.
uint8_t bodyBitmap3d(const Model& m, const Tumbit& t);

enum class LineAxis : uint8_t { X = 0, Y = 1, Z = 2 };

// The longest axis of the line from a to b; x wins ties over y and z, y over z.
inline LineAxis majorAxis3d(Point3 a, Point3 b) {
  const int ex = std::abs(b.x - a.x);
  const int ey = std::abs(b.y - a.y);
  const int ez = std::abs(b.z - a.z);
  if (ex >= ey && ex >= ez) return LineAxis::X;
  return ey >= ez ? LineAxis::Y : LineAxis::Z;
}

// Bresenham's line in three dimensions. The major axis is the longest, x
// winning ties over y and z, y over z. visit(x, y, z) is called at each point
// before the step along the major axis; the end point is not visited and a
// zero-length line visits its start once. Each minor axis keeps its own error
// term, starting at 2 dk - dM; x moves when its term is above 0, y and z when
// theirs is at least 0. On a z-major line, xStep(x, y, z) is called whenever x
// is about to move, with the old x and y and the new z.
template <class Visit, class XStep>
void walkLine3d(Point3 a, Point3 b, Visit&& visit, XStep&& xStep) {
  const int delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  int extent[3];
  int sign[3];
  for (int k = 0; k < 3; ++k) {
    extent[k] = std::abs(delta[k]);
    sign[k] = delta[k] > 0 ? 1 : (delta[k] < 0 ? -1 : 0);
  }
  const int major = static_cast<int>(majorAxis3d(a, b));
  int p[3] = {a.x, a.y, a.z};
  const int dM = extent[major];
  if (dM == 0) {
    visit(p[0], p[1], p[2]);
    return;
  }
  int error[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    if (k != major) error[k] = 2 * extent[k] - dM;
  }
  for (int i = 0; i < dM; ++i) {
    visit(p[0], p[1], p[2]);
    p[major] += sign[major];
    for (int k = 0; k < 3; ++k) {
      if (k == major) continue;
      const bool moves = k == 0 ? error[k] > 0 : error[k] >= 0;
      if (moves) {
        if (major == 2 && k == 0) xStep(p[0], p[1], p[2]);
        p[k] += sign[k];
        error[k] += 2 * extent[k] - 2 * dM;
      } else {
        error[k] += 2 * extent[k];
      }
    }
  }
}

}  // namespace tumbits
