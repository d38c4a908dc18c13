#include "behaviour/turmite.h"

#include "core/model.h"

namespace tumbits {
namespace {

// Steps 1 to 4 and 6 of the turmite step; returns the new direction's index.
// The new state is stored last, after the caller has moved.
inline int turn(Tumbit& t, int& row) {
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

}  // namespace

void turmiteStep2d(Model&, Tumbit& t) {
  int row = 0;
  const int d = turn(t, row);
  // Stored as one record so that the commit, which reads x and y together,
  // gets them straight from the store.
  t.candidatePosition =
      Point3{stepAlong(t.movePosition.x, t.directionTable[0][d], t.speed),
             stepAlong(t.movePosition.y, t.directionTable[1][d], t.speed), t.candidatePosition.z};
  t.state = t.nextStateTable[row];
}

void turmiteStep3d(Model&, Tumbit& t) {
  int row = 0;
  const int d = turn(t, row);
  t.candidatePosition.x = stepAlong(t.movePosition.x, t.directionTable[0][d], t.speed);
  t.candidatePosition.y = stepAlong(t.movePosition.y, t.directionTable[1][d], t.speed);
  t.candidatePosition.z = stepAlong(t.movePosition.z, t.directionTable[2][d], t.speed);
  t.state = t.nextStateTable[row];
}

}  // namespace tumbits
