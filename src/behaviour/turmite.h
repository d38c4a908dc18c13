#pragma once
// The turmite step: from the current state and the colour class met by the
// last sensing, the tables give a turn, the pen colour and the next state.
// The step only computes candidatePosition; commit, sensing and drawing
// follow in the cycle.

#include <cstdint>

#include "core/world.h"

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

// Steps 1 to 4 and 6 of the turmite step; returns the new direction's index
// and the table row it read. The new state is stored last, after the caller
// has moved.
inline int turnTurmite(Tumbit& t, int& row) {
  row = t.state * kColourClasses + t.colourClass;
  t.penColour = t.penTable[row];
  const int turnBy = t.turnTable[row];
  // Expression keeps turns below the direction count (at most 128).
  if (turnBy < kMaxDirections)
    t.turnHistogram[turnBy] = static_cast<uint16_t>(t.turnHistogram[turnBy] + 1);
  t.direction = static_cast<uint8_t>(nextDirection(t.direction, turnBy, t.directionCount));
  return t.direction;
}

inline int16_t stepAlong(int16_t from, int16_t delta, uint8_t speed) {
  return static_cast<int16_t>(from + static_cast<int16_t>(delta * speed));
}

// The flat-world step. turmiteStep2d, the reference a flat Turmite is bound
// to, is this step; the cycle calls it directly so that it is inlined there.
// Returns the candidate position too, for a commit that follows at once.
inline Point3 stepTurmite2d(Tumbit& t) {
  int row = 0;
  const int d = turnTurmite(t, row);
  const Point3 c{stepAlong(t.movePosition.x, t.directionTable[0][d], t.speed),
                 stepAlong(t.movePosition.y, t.directionTable[1][d], t.speed),
                 t.candidatePosition.z};
  // Stored as one record so that a commit reading x and y together gets
  // them straight from the store.
  t.candidatePosition = c;
  t.state = t.nextStateTable[row];
  return c;
}

void turmiteStep2d(Model& m, Tumbit& t);
// The same with the z step of the 3D windrose.
void turmiteStep3d(Model& m, Tumbit& t);

}  // namespace tumbits
