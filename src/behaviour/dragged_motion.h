#pragma once
// The motion of the Tumbit the user holds with the Drag tool: it goes where
// the mouse is. The cursor is kept inside the world view by wrapping it
// around the view's edges, so the user can drag a Tumbit round and round the
// world; the Tumbit itself always steps the short way across the world's
// seam, and the commit wraps it back in.

#include <cstdint>

namespace tumbits {

struct Model;
struct Tumbit;

// Cursor x at or left of this many pixels from the view's left edge wraps
// to the right edge.
inline constexpr int kDragLeftMargin = 10;

void draggedStep2d(Model& m, Tumbit& t);
// As in 2D; the drag moves only in x and y, z stays.
void draggedStep3d(Model& m, Tumbit& t);

}  // namespace tumbits
