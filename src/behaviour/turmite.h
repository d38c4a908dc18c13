#pragma once
// The turmite step: from the current state and the colour class met by the
// last sensing, the tables give a turn, the pen colour and the next state.
// The step only computes candidatePosition; commit, sensing and drawing
// follow in the cycle.

namespace tumbits {

struct Model;
struct Tumbit;

void turmiteStep2d(Model& m, Tumbit& t);
// The same with the z step of the 3D windrose.
void turmiteStep3d(Model& m, Tumbit& t);

}  // namespace tumbits
