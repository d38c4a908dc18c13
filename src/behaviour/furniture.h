#pragma once
// Furniture of the flat world: a renewable food patch, a poison patch, a
// spiral maze of wall lines and the border of a walled world, all painted on
// the surface in the sensed colours. Nothing of it exists in 3D.

#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {

struct Model;

// New random centre and half sizes of the patch.
void placeFoodPatch(Model& m);
void placePoisonPatch(Model& m);
// Paints the patch over background (food also over walls), counting pixels.
void layFoodPatch(Model& m, DrawTarget target);
void layPoisonPatch(Model& m, DrawTarget target);
// New random centre and corridor width of the maze.
void placeMaze(Model& m);
// The spiral in wall colour with a two-pixel pen, and food in its centre.
void drawMaze(Model& m, DrawTarget target);
// Sets the wall bounds; in a walled world (not in the stereo view) draws the
// grey border five pixels outside them and a black one at six.
void drawBorder(Model& m, DrawTarget target);

// The furniture of a new world: both patches placed, the switched-on ones
// laid, the border drawn (on the surface).
void furnishNewWorld(Model& m);
// After "&Clear Screen": the patches, the maze and the border again, on the
// surface; the caller repaints the window.
void refurnishWorld(Model& m);

}  // namespace tumbits
