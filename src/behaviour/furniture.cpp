/*
 * Patches and maze are kept in World as a centre plus sizes, and the painting functions turn those
 * fields into surface pixels. Placing only draws random numbers, so it comes before painting, and
 * a repaint reuses the stored fields. The food and poison counters rise with each pixel painted.
 * drawMaze also moves the food patch onto the maze's centre, so food laid afterwards lands there.
 */
#include "behaviour/furniture.h"

#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {
namespace {

// below() of a 16-bit extent fraction; negative or zero extents draw nothing.
uint16_t draw(Model& m, int n) {
  return m.rng.below(static_cast<uint16_t>(n > 0 ? n : 0));
}

}  // namespace

void placeFoodPatch(Model& m) {
  World& w = m.world;
  const int W = w.worldWidth;
  const int H = w.worldHeight;
  // With W = 1000 and draws below 200 and 62, the centre lies between 200 and 797 in steps of 3
  // and the half width between 31 and 92, which keeps the patch inside the world.
  w.foodPatchX = static_cast<int16_t>(draw(m, W / 5) * 3 + W / 5);
  w.foodPatchY = static_cast<int16_t>(draw(m, H / 5) * 3 + H / 5);
  w.foodPatchHalfWidth = static_cast<int16_t>(draw(m, W / 16) + W / 32);
  w.foodPatchHalfHeight = static_cast<int16_t>(draw(m, H / 16) + H / 32);
}

void placePoisonPatch(Model& m) {
  World& w = m.world;
  const int W = w.worldWidth;
  const int H = w.worldHeight;
  w.poisonPatchX = static_cast<int16_t>(draw(m, W / 5) * 3 + W / 5);
  w.poisonPatchY = static_cast<int16_t>(draw(m, H / 5) * 3 + H / 5);
  w.poisonPatchHalfWidth = static_cast<int16_t>(draw(m, W / 16) + W / 32);
  w.poisonPatchHalfHeight = static_cast<int16_t>(draw(m, H / 16) + H / 32);
}

void layFoodPatch(Model& m, DrawTarget target) {
  World& w = m.world;
  if (w.threeD) return;
  // The far edges are excluded: a half width of 31 paints 62 columns, where the poison patch,
  // which includes them, paints 63.
  for (int y = w.foodPatchY - w.foodPatchHalfHeight; y < w.foodPatchY + w.foodPatchHalfHeight;
       ++y) {
    for (int x = w.foodPatchX - w.foodPatchHalfWidth; x < w.foodPatchX + w.foodPatchHalfWidth;
         ++x) {
      const Colour c = readPixel(m, x, y);
      if (c == w.backgroundColour || c == w.wallColour) {
        putPixel(m, target, x, y, w.foodColour);
        ++w.foodCount;
      }
    }
  }
}

void layPoisonPatch(Model& m, DrawTarget target) {
  World& w = m.world;
  if (w.threeD) return;
  for (int y = w.poisonPatchY - w.poisonPatchHalfHeight;
       y <= w.poisonPatchY + w.poisonPatchHalfHeight; ++y) {
    for (int x = w.poisonPatchX - w.poisonPatchHalfWidth;
         x <= w.poisonPatchX + w.poisonPatchHalfWidth; ++x) {
      if (readPixel(m, x, y) == w.backgroundColour) {
        putPixel(m, target, x, y, w.poisonColour);
        ++w.poisonCount;
      }
    }
  }
}

void placeMaze(Model& m) {
  World& w = m.world;
  const int W = w.worldWidth;
  const int H = w.worldHeight;
  w.mazeX = static_cast<int16_t>(draw(m, W / 5) * 3 + W / 5);
  w.mazeY = static_cast<int16_t>(draw(m, H / 5) * 3 + H / 5);
  w.mazeStep = static_cast<int16_t>(draw(m, H / 16) + H / 16);
}

void drawMaze(Model& m, DrawTarget target) {
  World& w = m.world;
  if (w.threeD) return;
  const int c = w.mazeStep;
  const Colour wall = w.wallColour;
  int x = w.mazeX + c / 2;
  int y = w.mazeY - c / 2;
  int h = c;
  int v = c;
  // A corridor width of 0 would never leave the world.
  if (c > 0) {
    // With the centre at (100, 100) and c = 20, the pen starts at (110, 90) and turns at (90, 90),
    // (90, 110), (130, 110) and (130, 70). Both lengths grow by c after every second side, which
    // keeps neighbouring walls c apart. A side that would end outside the world is not drawn and
    // ends the spiral.
    for (;;) {
      int px = x;
      int py = y;
      x -= h;
      if (x < 0) break;
      drawPenLine(m, target, px, py, x, y, wall, 2);
      px = x;
      y += v;
      if (y > w.maxY) break;
      drawPenLine(m, target, px, py, x, y, wall, 2);
      py = y;
      h += c;
      v += c;
      x += h;
      if (x > w.maxX) break;
      drawPenLine(m, target, px, py, x, y, wall, 2);
      px = x;
      y -= v;
      if (y < 0) break;
      drawPenLine(m, target, px, py, x, y, wall, 2);
      h += c;
      v += c;
    }
  }
  // The half sizes are a full corridor but the innermost walls stand only half a corridor from the
  // centre, so the food paints over them.
  w.foodPatchX = w.mazeX;
  w.foodPatchY = w.mazeY;
  w.foodPatchHalfWidth = w.mazeStep;
  w.foodPatchHalfHeight = w.mazeStep;
  w.foodCount = 0;
  layFoodPatch(m, target);
}

void drawBorder(Model& m, DrawTarget target) {
  // Runs before the return below, so the bounds are also set in worlds that get no border.
  setWallBounds(m);
  World& w = m.world;
  if (w.wrapped || (w.threeD && w.stereoView)) return;
  auto rectangle = [&](int margin, Colour colour) {
    const int l = w.wallLow.x - margin;
    const int t = w.wallLow.y - margin;
    const int r = w.wallHigh.x + margin;
    const int b = w.wallHigh.y + margin;
    drawPenLine(m, target, l, t, r, t, colour, 1);
    drawPenLine(m, target, r, t, r, b, colour, 1);
    drawPenLine(m, target, r, b, l, b, colour, 1);
    drawPenLine(m, target, l, b, l, t, colour, 1);
  };
  rectangle(5, w.wallColour);
  rectangle(6, kBlack);
}

void furnishNewWorld(Model& m) {
  const World& w = m.world;
  // Both patches get a place even when switched off.
  placeFoodPatch(m);
  placePoisonPatch(m);
  if (w.foodPatch) layFoodPatch(m, DrawTarget::Surface);
  if (w.poisonPatch) layPoisonPatch(m, DrawTarget::Surface);
  drawBorder(m, DrawTarget::Surface);
}

void refurnishWorld(Model& m) {
  const World& w = m.world;
  if (w.foodPatch) layFoodPatch(m, DrawTarget::Surface);
  if (w.poisonPatch) layPoisonPatch(m, DrawTarget::Surface);
  if (w.maze) drawMaze(m, DrawTarget::Surface);
  drawBorder(m, DrawTarget::Surface);
}

}  // namespace tumbits
