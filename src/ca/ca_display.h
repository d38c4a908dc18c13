#pragma once
// Showing the CA: each complete generation is drawn through the colour
// table into the top-left corner of the world surface (where the Tumbits
// see it) and the same region is copied to the window; stretched, it fills
// the window instead. Tumbit trails write their pen colour into the cells.

#include <cstdint>

#include "core/model.h"

namespace tumbits {

// Draws `cells` (a W x H generation; cell row 0 lands on world line H - 1)
// and mirrors the region to the window, around the lens when it is on.
void showGeneration(Model& m, const uint8_t* cells);

// How the cells go through the colour table: with the widest vectors the
// processor has (AVX-512, else SSSE3 byte shuffles), with byte shuffles, or
// one lookup a pixel. All leave the same pixels; tests compare them.
enum class CaDrawing : uint8_t { Widest, Shuffle, Plain };
bool caDrawingAvailable(CaDrawing drawing);
void showGeneration(Model& m, const uint8_t* cells, CaDrawing drawing);

// A trail pixel drawn at world (x, y) while caMode is 2: the cell shown
// there becomes colourIndex | writeBits in both buffers. Points outside the
// CA region are ignored.
void writeFromTumbit(Model& m, int x, int y, uint8_t colourIndex);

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
