#pragma once
// Trails and bodies in the flat world. Trails are part of the ecology: a
// line eats every pixel it crosses and a node square eats the ring of pixels
// around the Tumbit. A limited trail remembers its pixels in its colony's
// ring and erases the oldest once the ring is full. Bodies are pictures on
// the window only; the Tumbits never see them.

#include <cstdint>
#include <cstdlib>

#include "core/world.h"

namespace tumbits {

struct Model;
struct Tumbit;

// The per-Tumbit drawing steps of the cycle (the 3D versions take over when
// the world is 3D).
// Each colony's trail ring sized anew for its budget, empty.
void rebuildTrailRings(Model& m);
void drawTrail(Model& m, Tumbit& t);
void drawHead(Model& m, Tumbit& t);
void eraseBody(Model& m, Tumbit& t);
void drawBody(Model& m, Tumbit& t);
// All of them for one Tumbit in their order, the score kept in range after
// the trail (which may eat): what the cycle does for each Tumbit.
void drawTumbit(Model& m, Tumbit& t);

// One trail pixel with the ring bookkeeping of T's colony. A pixel that
// already has the colour is left alone (unless a body mark is pending).
// Points outside the surface are ignored.
void plotTrailPixel(Model& m, int x, int y, Colour colour, Tumbit& t);
// Copies the body-sized rectangle centred at world point (x, y) from the
// surface back to the window, in up to four pieces across the world's edges.
void repaintBodyArea(Model& m, int x, int y);

// The outline of half-size trailNodes around olderPosition, eaten quietly
// and drawn in nodeColour (or a mix colour); wall pixels are left alone.
void drawNodeSquare(Model& m, Tumbit& t);

// The ring length in use for colony c: trailPixels kept within 1..42666.
int trailRingLength(const Model& m, int colony);

// Bresenham's line from a to b: visit(x, y) for a and every following pixel
// but not for b; once for a when a = b. The tie-breaks (>= 0 for flat lines,
// > 0 for steep ones) decide which pixels a line eats.
template <class Visit>
void walkLine2d(int ax, int ay, int bx, int by, Visit&& visit) {
  const int dx = bx - ax;
  const int dy = by - ay;
  const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  const int n = std::abs(dx);
  const int mm = std::abs(dy);
  int x = ax;
  int y = ay;
  if (n == 0 && mm == 0) {
    visit(x, y);
    return;
  }
  if (n >= mm) {
    int e = 2 * mm - n;
    for (int i = 0; i < n; ++i) {
      visit(x, y);
      x += sx;
      if (e >= 0) {
        y += sy;
        e += 2 * mm - 2 * n;
      } else {
        e += 2 * mm;
      }
    }
  } else {
    int e = 2 * n - mm;
    for (int i = 0; i < mm; ++i) {
      visit(x, y);
      y += sy;
      if (e > 0) {
        x += sx;
        e += 2 * n - 2 * mm;
      } else {
        e += 2 * n;
      }
    }
  }
}

}  // namespace tumbits
