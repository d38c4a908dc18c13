#pragma once
// The turmite step: from the current state and the colour class met by the
// last sensing, the tables give a turn, the pen colour and the next state.
// The step only computes candidatePosition; commit, sensing and drawing
// follow in the cycle.

namespace tumbits {

struct Model;

// (direction + turn) mod count. Both are normally below count, so one
// subtraction does; the division is kept for anything else.
inline int nextDirection(int direction, int turn, int count) {
  int d = direction + turn;
  // Arithmetic, not a branch: whether a turn wraps is a coin toss.
  d -= count & -static_cast<int>(d >= count);
  if (d >= count) d %= count;
  return d;
}

struct Tumbit;

void turmiteStep2d(Model& m, Tumbit& t);
// The same with the z step of the 3D windrose.
void turmiteStep3d(Model& m, Tumbit& t);

}  // namespace tumbits
