#pragma once
// Committing a move and sensing in the 3D world. The surface shows only the
// nearest point of each pixel, so a 3D Tumbit does not sense the picture: it
// meets the trail point at exactly its own (x, y, z), or nothing.

namespace tumbits {

struct Model;
struct Tumbit;

// From candidatePosition to position: wrapped or stopped at the walls. With
// depthWrapped off, a wrapped world still stops at its front and back, having
// committed x and y.
void commitMove3d(Model& m, Tumbit& t);
// seenColour from the wall met by the move or the 3D lookup, then eat.
void senseAndEat3d(Model& m, Tumbit& t);

}  // namespace tumbits
