#pragma once
// The simulation cycle: the only place where simulated time advances.

namespace tumbits {

struct Model;
struct Tumbit;

// Commands of the tool windows and the main window the cycle sends.
inline constexpr int kScoreboxRefresh = 105;
inline constexpr int kScoreboxLastGreen = 200;  // 201 Red, 202 Blue
inline constexpr int kGraphRedraw = 2;
inline constexpr int kClearScreen = 130;

void rememberPositions(Model& m);
// First half of a Tumbit's turn: move and commit (and a pending hit).
void updateTumbit(Model& m, Tumbit& t);
// Second half: sense, eat, clamp the score.
void settleTumbit(Model& m, Tumbit& t);
void runCycle(Model& m);

// One idle pass of the main loop: by the CA mode, a CA step, a cycle or
// both; nothing while the speed is timer driven. Returns true when a
// simulation cycle ran.
bool runIdleStep(Model& m);

}  // namespace tumbits
