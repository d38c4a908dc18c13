#pragma once
// What the mouse tools do to the model: finding the Tumbit under a click,
// and the left and right clicks of Pick, Copy, Isolate, Zap and Drag. The
// GUI's tool manager adds cursors, check marks and the lens.

#include <cstdint>

#include "commands/command_ids.h"

namespace tumbits {

struct Model;
struct Tumbit;

inline constexpr int kFindRadius = 50;
// Any notification number asks an open Individuals or Colonies dialog to
// load itself again.
inline constexpr int kReinitialiseDialog = 1;

// The nearest active Tumbit strictly closer than radius to the window point,
// distances not wrapping across the world's edges; the earlier in order wins
// ties. Beeps when one is found; null when none.
Tumbit* findTumbit(Model& m, int wx, int wy, int radius);

// The left and right clicks of Pick, Copy, Isolate, Zap and Drag (not Lens).
void toolLeftClick(Model& m, int tool, int wx, int wy);
void toolRightClick(Model& m, int tool, int wx, int wy);
// Ends a drag hold: the selected Tumbit moves by its own kind again.
void releaseDrag(Model& m);

}  // namespace tumbits
