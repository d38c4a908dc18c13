/*
 * Provides the turmite steps in the form setTumbitType binds: the flat one forwards to the inline
 * step, the 3D one repeats its sequence with a z coordinate added.
 */
#include "behaviour/turmite.h"

#include "core/model.h"

namespace tumbits {

void turmiteStep2d(Model&, Tumbit& t) {
  stepTurmite2d(t);
}

void turmiteStep3d(Model&, Tumbit& t) {
  int row = 0;
  const int d = turnTurmite(t, row);
  t.candidatePosition.x = stepAlong(t.movePosition.x, t.directionTable[0][d], t.speed);
  t.candidatePosition.y = stepAlong(t.movePosition.y, t.directionTable[1][d], t.speed);
  t.candidatePosition.z = stepAlong(t.movePosition.z, t.directionTable[2][d], t.speed);
  t.state = t.nextStateTable[row];
}

}  // namespace tumbits
