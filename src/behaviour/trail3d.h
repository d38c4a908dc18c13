#pragma once
// Trails in the 3D world: node squares, the 3D line kinds (thin, edged thin,
// thick and depth-scaled), dots, heads, and the choice of the body picture by
// depth. Every point goes through plotPoint3d, so it is depth-sorted, sensed
// by later Tumbits and drawn as a stereo pair when that view is on.

#include <algorithm>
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

namespace line3d {

// The walk along major axis M (0 x, 1 y, 2 z), its two minor axes A < B
// taken in that order at every step: walkLine3d with the axes known, so
// that no step asks which is which.
template <int M, class Visit, class XStep>
[[gnu::always_inline]] inline void walkAlong(int (&p)[3], const int (&extent)[3],
                                             const int (&sign)[3], Visit& visit, XStep& xStep) {
  constexpr int A = M == 0 ? 1 : 0;
  constexpr int B = M == 2 ? 1 : 2;
  const int dM = extent[M];
  // x moves when its term is above 0, y and z when theirs is at least 0:
  // an x term is tested one lower.
  constexpr int biasA = A == 0 ? 1 : 0;
  const int upA = 2 * extent[A];
  const int upB = 2 * extent[B];
  const int downA = 2 * extent[A] - 2 * dM;
  const int downB = 2 * extent[B] - 2 * dM;
  int errorA = 2 * extent[A] - dM;
  int errorB = 2 * extent[B] - dM;
  int x = p[0], y = p[1], z = p[2];
  int* const at[3] = {&x, &y, &z};
  for (int i = 0; i < dM; ++i) {
    visit(x, y, z);
    *at[M] += sign[M];
    if (errorA - biasA >= 0) {
      if (M == 2 && A == 0) xStep(x, y, z);
      *at[A] += sign[A];
      errorA += downA;
    } else {
      errorA += upA;
    }
    if (errorB >= 0) {
      *at[B] += sign[B];
      errorB += downB;
    } else {
      errorB += upB;
    }
  }
}

}  // namespace line3d

// Bresenham's line in three dimensions. The major axis is the longest, x
// winning ties over y and z, y over z. visit(x, y, z) is called at each point
// before the step along the major axis; the end point is not visited and a
// zero-length line visits its start once. Each minor axis keeps its own error
// term, starting at 2 dk - dM; x moves when its term is above 0, y and z when
// theirs is at least 0. On a z-major line, xStep(x, y, z) is called whenever x
// is about to move, with the old x and y and the new z.
template <class Visit, class XStep>
void walkLine3d(Point3 a, Point3 b, Visit&& visit, XStep&& xStep);

// How many points walkLine3d visits from a to b: one a step along the major
// axis, or the start alone.
inline int walkLine3dPoints(Point3 a, Point3 b) {
  return std::max({1, std::abs(b.x - a.x), std::abs(b.y - a.y), std::abs(b.z - a.z)});
}

template <class Visit, class XStep>
void walkLine3d(Point3 a, Point3 b, Visit&& visit, XStep&& xStep) {
  const int delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  int extent[3];
  int sign[3];
  for (int k = 0; k < 3; ++k) {
    extent[k] = std::abs(delta[k]);
    sign[k] = delta[k] > 0 ? 1 : (delta[k] < 0 ? -1 : 0);
  }
  int p[3] = {a.x, a.y, a.z};
  switch (majorAxis3d(a, b)) {
    case LineAxis::X:
      if (extent[0] == 0) {
        visit(p[0], p[1], p[2]);
        return;
      }
      line3d::walkAlong<0>(p, extent, sign, visit, xStep);
      return;
    case LineAxis::Y:
      line3d::walkAlong<1>(p, extent, sign, visit, xStep);
      return;
    case LineAxis::Z:
      line3d::walkAlong<2>(p, extent, sign, visit, xStep);
      return;
  }
}

}  // namespace tumbits
