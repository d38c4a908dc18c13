#pragma once
// State owned by Tumbit behaviour (surface, colours, sensing, trails, furniture, 3D trails).
// BehaviourWorldFields is a base of World (fields reached as m.world.<name>);
// BehaviourState is a member of Model (m.behaviour) for the subsystem's larger blocks.

#include <cstdint>
#include <vector>

#include "behaviour/trail3d_state.h"
#include "core/limits.h"
#include "core/page_blocks.h"

namespace tumbits {

inline constexpr int kBaseColours = 16;

struct BehaviourWorldFields : Trail3dWorldFields {
  // A Tumbit with Body Trail is about to draw: the next ring entry written
  // carries the mark, so its body picture goes when that pixel is erased.
  uint8_t bodyMarkPending = 0;

  // Where each colony's 2D trail ring and the 3D pool write next, and
  // whether they have wrapped (trail budgets are shared: core's World).
  uint16_t trailRingIndex[kColonies] = {};
  uint8_t trailRingFull[kColonies] = {};
  uint16_t trailPoolIndex = 0;
  uint8_t trailPoolFull = 0;

  // Where the furniture lies: the maze and the food and poison patches.
  int16_t mazeX = 0;
  int16_t mazeY = 0;
  int16_t mazeStep = 0;
  int16_t foodPatchX = 0;
  int16_t foodPatchY = 0;
  int16_t foodPatchHalfWidth = 0;
  int16_t foodPatchHalfHeight = 0;
  int16_t poisonPatchX = 0;
  int16_t poisonPatchY = 0;
  int16_t poisonPatchHalfWidth = 0;
  int16_t poisonPatchHalfHeight = 0;
  // Background white and heads black instead of the other way round.
  uint8_t whiteBackground = 0;

  // The colony part of the eat values: eatMatrix[eater][eaten] is what a
  // Tumbit of the eating colony gains on the eaten colony's trail colour.
  // The other five columns are fields of each Colony; the colonies' relative
  // copies (eatOwn, eatOtherA, eatOtherB) follow by refreshEatValues.
  int16_t eatMatrix[kColonies][kColonies] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

  // The named colours every sensing rule compares against (0x00RRGGBB).
  uint32_t backgroundColour = 0x000000;
  uint32_t foodColour = 0x787800;
  uint32_t poisonColour = 0x780078;
  uint32_t wallColour = 0x808080;
  uint32_t headColour = 0xFFFFFF;
  uint32_t yellowColour = 0xFFFF00;
  uint32_t cyanColour = 0x00FFFF;
  uint32_t magentaColour = 0xFF00FF;
  uint32_t redColour = 0xFF0000;
  uint32_t blueColour = 0x0000FF;
};

// The off-screen picture of the world: worldWidth x worldHeight pixels of
// 0x00RRGGBB, row by row. Reads return exactly what was written.
struct WorldSurface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t, LargePageAllocator<uint32_t>> pixels;
  // Counts the drawing done on the pixels by anything but the CA's picture
  // (every writer steps it), so the CA can tell whether what it drew last
  // is still there and redraw only the cells that changed.
  uint64_t writes = 0;
  // Of those writes, the ones whose pixels over the CA's picture were
  // reported to it as they were drawn (writeFromTumbit, noteOverdrawn):
  // while every write since the CA's last drawing is such a one, it
  // redraws just the runs of cells they covered besides those that changed.
  uint64_t notedWrites = 0;
};

// One remembered pixel of a colony's 2D trail: x, and y with kBodyMarkBit set
// when a body picture was left there.
struct TrailEntry {
  uint16_t x = 0;
  uint16_t y = 0;
};
inline constexpr uint16_t kBodyMarkBit = 0x8000;

struct BehaviourState {
  WorldSurface surface;
  // BaseColors: 0 background, 1 food, 2 poison, 3/4 Green bright/dark, 5/6 Red,
  // 7/8 Blue, 9 wall, 10 head, 11..15 drawn from the Rng at start-up.
  uint32_t baseColors[kBaseColours] = {0x000000, 0x787800, 0x780078, 0x00FF00, 0x008000, 0xFF0000,
                                       0x800000, 0x0000FF, 0x000080, 0x808080, 0xFFFFFF};
  // One ring per colony; the World's trailPixels says how much of it is used.
  TrailEntry trailRings[kColonies][kTrailRingEntries] = {};
  // The largest body picture of each set, used to place and erase bodies.
  // The GUI records the sizes of the pictures it loads.
  int bodyWidth2d = 20;
  int bodyHeight2d = 16;
  int bodyWidth3d = 20;
  int bodyHeight3d = 20;

  Trail3dState trail3d;
};

}  // namespace tumbits
