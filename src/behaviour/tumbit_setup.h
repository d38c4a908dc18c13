#pragma once
// Start-up values and behaviour binding of the Tumbits, and the world-wide
// resets of the surface and its buffers.

#include <cstdint>

#include "core/world.h"

namespace tumbits {

struct Model;

// Puts t at p with no motion remembered: the position of the last two
// cycles is p as well.
inline void placeAt(Tumbit& t, Point3 p) {
  t.position = p;
  t.olderPosition = p;
  t.movePosition = p;
}

// Binds move, commitMove and senseAndEat to the type and dimensionality;
// call after every change of tumbitType, threeD or the drag hold.
void setTumbitType(Model& m, Tumbit& t);
// Clamps n to 1..100 and keeps state and neighbourState valid. The caller
// re-expresses the genome.
void setIq(Model& m, Tumbit& t, int n);
void setWallBounds(Model& m);
void clearWorld(Model& m);
// "Clear Screen" on the model: the surface cleared to the background with
// its trail rings, 3D depth index and hit matrix, then the furniture (food,
// poison, maze, border) laid again; the platform hears only that its whole
// picture must be repainted. The cycle runs it itself after a recruitment,
// as do an emptied colony, an isolation and switching the CA on, wherever
// they happen: the world never depends on which platform is attached.
void clearScreen(Model& m);
void resetBreedingCounters(Model& m);
// Releases the blocks of the other dimensionality and creates the missing
// ones of this one; throws BlockCreationFailed when one cannot be made.
void rebuildWorldBuffers(Model& m);
void resetTumbits(Model& m);

}  // namespace tumbits
