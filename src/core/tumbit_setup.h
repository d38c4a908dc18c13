#pragma once
// Start-up values, behaviour binding and placement of the Tumbits, and the
// world-wide resets.

#include <cstdint>

namespace tumbits {

struct Model;
struct Tumbit;

// Binds move, commitMove and senseAndEat to the type and dimensionality;
// call after every change of tumbitType, threeD or the drag hold.
void setTumbitType(Model& m, Tumbit& t);
// Clamps n to 1..100 and keeps state and neighbourState valid. The caller
// re-expresses the genome.
void setIq(Model& m, Tumbit& t, int n);
void setWallBounds(Model& m);
void scatterTumbits(Model& m);
void lineUpTumbits(Model& m);
void clearWorld(Model& m);
void resetBreedingCounters(Model& m);
// Releases the blocks of the other dimensionality and creates the missing
// ones of this one; throws BlockCreationFailed when one cannot be made.
void rebuildWorldBuffers(Model& m);
void resetColonies(Model& m);
void resetTumbits(Model& m);

}  // namespace tumbits
