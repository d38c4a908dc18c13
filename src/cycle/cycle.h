#pragma once
// The simulation cycle: the only place where simulated time advances.

#include "core/model.h"

namespace tumbits {

// Notifications of the tool windows the cycle sends.
inline constexpr int kScoreboxRefresh = 105;
inline constexpr int kScoreboxLastGreen = 200;  // 201 Red, 202 Blue
inline constexpr int kGraphRedraw = 2;

void rememberPositions(Model& m);
// First half of a Tumbit's turn: move and commit (and a pending hit).
void updateTumbit(Model& m, Tumbit& t);
// Second half: sense, eat, clamp the score.
void settleTumbit(Model& m, Tumbit& t);
void runCycle(Model& m);

// One pass of the main loop's work, by the CA mode: a CA slice alone (1), a
// slice every few cycles followed by a cycle (2), or a cycle (0). The
// window's idle passes in Fast, its Slow ticks and Single Steps, and
// tumbits-batch all step through this, so a run in one is the run in the
// other. Whether a pass is due at all (the main loop runs none while the
// speed is timer driven) is the caller's business. Returns true when a
// simulation cycle ran. Most passes are a plain cycle: that test is made in
// the caller's loop, with no call between it and the cycle; the rest is
// runStepWithCa.
bool runStepWithCa(Model& m);
inline bool runStep(Model& m) {
  if (m.world.caMode == kCaOff) [[likely]] {
    runCycle(m);
    return true;
  }
  return runStepWithCa(m);
}

}  // namespace tumbits
