#pragma once
// Showing the CA: each complete generation is drawn through the colour
// table into the top-left corner of the world surface (where the Tumbits
// see it) and the same region is copied to the window; stretched, it fills
// the window instead. Tumbit trails write their pen colour into the cells.

#include <cstdint>

#include "ca/cellular_automaton.h"
#include "core/model.h"

namespace tumbits {

// Draws `cells` (a W x H generation; cell row 0 lands on world line H - 1)
// and mirrors the region to the window, around the lens when it is on.
void showGeneration(Model& m, const uint8_t* cells);

// CaDrawing (ca_state.h): how the cells go through the colour table. All
// leave the same pixels; tests compare them. The step draws its generations
// as m.ca.drawing says.
bool caDrawingAvailable(CaDrawing drawing);
void showGeneration(Model& m, const uint8_t* cells, CaDrawing drawing);

// The grid row and run of world (x, y) marked in the picture's overdrawn
// runs, (x, y) inside the grid and the grid's size in effect.
inline void markOverdrawn(Model& m, int x, int y) {
  const CellularAutomaton& ca = m.ca.automaton;
  CaShownPicture& shown = m.ca.shown;
  const int bit = (ca.height - 1 - y) * ((ca.width + 15) >> 4) + (x >> 4);
  shown.overdrawn[bit >> 6] |= uint64_t{1} << (bit & 63);
  shown.anyOverdrawn = true;
}

// Whether world (x, y) lies on the grid, its size made to agree with
// caWidth and caHeight first (without a call while they agree: this is
// asked for every trail pixel).
inline bool onCaGrid(Model& m, int x, int y) {
  const CellularAutomaton& ca = m.ca.automaton;
  if (!ca.buffersInUse) return false;
  if (m.world.caWidth != ca.width || m.world.caHeight != ca.height) syncCaSize(m);
  return static_cast<unsigned>(x) < static_cast<unsigned>(ca.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(ca.height);
}

// A pixel drawn at world (x, y) by a writer that counts its writes in the
// surface's notedWrites, over the CA's picture or not: the next generation
// draws that run of cells again even if they stay as they were. Points
// outside the grid are ignored.
inline void noteOverdrawn(Model& m, int x, int y) {
  if (onCaGrid(m, x, y)) markOverdrawn(m, x, y);
}

// A trail pixel drawn at world (x, y) while caMode is 2: the cell shown
// there becomes colourIndex | writeBits in both buffers, and the pixel is
// noted as noteOverdrawn notes it. Points outside the CA region are ignored.
inline void writeFromTumbit(Model& m, int x, int y, uint8_t colourIndex) {
  if (!onCaGrid(m, x, y)) return;
  CellularAutomaton& ca = m.ca.automaton;
  const int index = (ca.height - 1 - y) * ca.width + x;
  const uint8_t value = static_cast<uint8_t>(colourIndex | ca.writeBits);
  ca.cells[0][index] = value;
  ca.cells[1][index] = value;
  markOverdrawn(m, x, y);
}

// The largest k with k x cells <= client, at least 1 (tried up to 999).
int stretchFactor(int cells, int client);

// A rectangle of pixels: x, y of the top-left corner, width, height.
struct CaRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const CaRect&, const CaRect&) = default;
};

// The pieces a world region [0, width) x [0, height) is cut into on the
// window at view origin (sx, sy) of a world of worldWidth x worldHeight:
// source rectangles on the surface and where each lands on the window.
struct CaWindowPiece {
  CaRect source;
  int wx = 0;
  int wy = 0;
};
int windowPieces(int width, int height, int sx, int sy, int worldWidth, int worldHeight,
                 CaWindowPiece (&pieces)[4]);

// The four stretch pieces at view origin (sx, sy): source rectangles in
// picture rows counted from the top, and destination rectangles on the
// surface. Pieces of zero size are included as such.
struct CaStretchPiece {
  CaRect source;
  CaRect destination;
};
void stretchPieces(int width, int height, int dw, int dh, int sx, int sy, int worldWidth,
                   int worldHeight, CaStretchPiece (&pieces)[4]);

}  // namespace tumbits
