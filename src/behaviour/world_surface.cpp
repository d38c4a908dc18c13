/*
 * Stores the world's picture and colour table and carries single pixels over to the window. A line
 * goes from drawPenLine through putPixel, which either hands the pixel to writePixel, and so on to
 * mirrorPixel, or stores it on the surface alone. Changes to the surface pixels advance its write
 * counter, by which the CA display tells whether its last picture may have been drawn over.
 * Colours set here apply to later drawing; pixels already stored keep theirs.
 */
#include "behaviour/world_surface.h"

#include <algorithm>
#include <cstdlib>

#include "core/model.h"

namespace tumbits {
namespace {

// Entries 0..10 of BaseColors; 11..15 are random.
constexpr Colour kFixedColours[11] = {0x000000, 0x787800, 0x780078, 0x00FF00, 0x008000, 0xFF0000,
                                      0x800000, 0x0000FF, 0x000080, 0x808080, 0xFFFFFF};

}  // namespace

void allocateSurface(Model& m) {
  WorldSurface& s = m.behaviour.surface;
  const int w = m.world.worldWidth;
  const int h = m.world.worldHeight;
  // A surface that already has the right size is left alone, picture included.
  if (s.width == w && s.height == h && !s.pixels.empty()) return;
  // A negative size becomes 0, which leaves no pixels and makes the bounds checks refuse all
  // points.
  s.width = w > 0 ? w : 0;
  s.height = h > 0 ? h : 0;
  s.pixels.assign(static_cast<size_t>(s.width) * static_cast<size_t>(s.height),
                  m.world.backgroundColour);
  ++s.writes;
}

WindowPoint windowPoint(const Model& m, int x, int y) {
  const World& w = m.world;
  WindowPoint p;
  // Points left of the view origin reappear at the far side. With worldWidth 640, maxX 639 and
  // origin 100, x = 150 maps to 50 and x = 50 to 590. The second correction catches an x beyond
  // the world: 745 gives 645, then 5.
  p.x = x < w.viewOriginX ? x + w.worldWidth - w.viewOriginX : x - w.viewOriginX;
  if (p.x > w.maxX) p.x -= w.worldWidth;
  p.y = y < w.viewOriginY ? y + w.worldHeight - w.viewOriginY : y - w.viewOriginY;
  if (p.y > w.maxY) p.y -= w.worldHeight;
  return p;
}

void mirrorPixel(Model& m, int x, int y, Colour c) {
  DirectWindow* d = m.platform->directWindow();
  if (d != nullptr && d->hold) return;
  const WindowPoint p = windowPoint(m, x, y);
  // A platform that keeps its picture in memory lends it: the pixel then
  // costs one call and a store instead of two calls through the seam.
  if (d != nullptr) {
    // The comparisons are strict, so the lens border itself is still drawn: left 10 and right 20
    // hide columns 11 to 19.
    if (d->lensOn && p.x > d->lensLeft && p.x < d->lensRight && p.y > d->lensTop &&
        p.y < d->lensBottom) {
      return;
    }
    // Cast to unsigned, a negative coordinate becomes a huge one, so a single comparison checks
    // both ends.
    if (static_cast<unsigned>(p.x) >= static_cast<unsigned>(d->width) ||
        static_cast<unsigned>(p.y) >= static_cast<unsigned>(d->height)) {
      return;
    }
    d->bits[static_cast<size_t>(p.y) * static_cast<size_t>(d->stride) + p.x] = 0xFF000000u | c;
    d->dirty = true;
    return;
  }
  int left = 0, top = 0, right = 0, bottom = 0;
  if (m.platform->lensRectangle(left, top, right, bottom) && p.x > left && p.x < right &&
      p.y > top && p.y < bottom) {
    return;
  }
  m.platform->windowPixel(p.x, p.y, c);
}

void putPixel(Model& m, DrawTarget target, int x, int y, Colour c) {
  if (target == DrawTarget::Window) {
    writePixel(m, x, y, c);
    return;
  }
  WorldSurface& s = m.behaviour.surface;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(s.height)) {
    return;
  }
  s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + x] = c;
  ++s.writes;
}

void fillSurface(Model& m, Colour c) {
  std::fill(m.behaviour.surface.pixels.begin(), m.behaviour.surface.pixels.end(), c);
  // One count for the whole fill is enough, since the counter is compared for change and not read
  // as a number of pixels.
  ++m.behaviour.surface.writes;
}

void fillSurfaceBackground(Model& m) {
  fillSurface(m, m.world.backgroundColour);
}

// An integer error term decides when to step along each axis, and one pass may step both. From
// (0,0) to (4,2) it starts at 2 and visits (0,0), (1,0), (2,1), (3,1), (4,2).
void drawPenLine(Model& m, DrawTarget target, int x0, int y0, int x1, int y1, Colour c, int width) {
  const int dx = std::abs(x1 - x0);
  const int dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  const bool flat = dx >= dy;
  int err = dx - dy;
  int x = x0;
  int y = y0;
  for (;;) {
    putPixel(m, target, x, y, c);
    if (width > 1) {
      if (flat) {
        putPixel(m, target, x, y + 1, c);
      } else {
        putPixel(m, target, x + 1, y, c);
      }
    }
    // Tested after drawing, so the end point is included and a line of zero length still leaves
    // its one pixel.
    if (x == x1 && y == y1) break;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

void buildBaseColors(Model& m) {
  uint32_t* base = m.behaviour.baseColors;
  for (int i = 0; i < 11; ++i) base[i] = kFixedColours[i];
  for (int i = 11; i < kBaseColours; ++i) {
    const uint32_t r = m.rng.randomByte();
    const uint32_t g = m.rng.randomByte();
    const uint32_t b = m.rng.randomByte();
    base[i] = (r << 16) | (g << 8) | b;
  }
  World& w = m.world;
  w.foodColour = base[kFoodIndex];
  w.poisonColour = base[kPoisonIndex];
  w.wallColour = base[kWallIndex];
  w.yellowColour = 0xFFFF00;
  w.cyanColour = 0x00FFFF;
  w.magentaColour = 0xFF00FF;
  w.redColour = 0xFF0000;
  w.blueColour = 0x0000FF;
  // Must come after the table is filled, because it overwrites the background and head entries
  // just copied from the fixed colours.
  setWhiteBackground(m, w.whiteBackground != 0);
}

void setWhiteBackground(Model& m, bool white) {
  World& w = m.world;
  w.whiteBackground = white ? 1 : 0;
  w.backgroundColour = white ? kWhite : kBlack;
  w.headColour = white ? kBlack : kWhite;
  m.behaviour.baseColors[kBackgroundIndex] = w.backgroundColour;
  m.behaviour.baseColors[kHeadIndex] = w.headColour;
}

}  // namespace tumbits
