#pragma once
// The world surface: the one picture all sensing reads and all trails, heads,
// furniture and CA cells are drawn on, with its colour table. Writes are
// mirrored to the window picture through the platform at the pixel's window
// point (the view origin wraps the world like a torus), except under the lens.

#include <cstdint>

#include "core/model.h"
#include "core/world.h"

namespace tumbits {

struct Model;

// Where furniture and other drawings go: the window (and so also the
// surface, through writePixel) or the surface alone.
enum class DrawTarget : uint8_t { Window, Surface };

// Indices into BaseColors.
inline constexpr uint8_t kBackgroundIndex = 0;
inline constexpr uint8_t kFoodIndex = 1;
inline constexpr uint8_t kPoisonIndex = 2;
inline constexpr uint8_t kWallIndex = 9;
inline constexpr uint8_t kHeadIndex = 10;
inline constexpr uint8_t kBrightIndex[kColonies] = {3, 5, 7};
inline constexpr uint8_t kDarkIndex[kColonies] = {4, 6, 8};

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

struct WindowPoint {
  int x = 0;
  int y = 0;
};

// Sizes the surface from the world geometry (once; the size never changes
// during a run) and fills it with the background.
void allocateSurface(Model& m);

// The surface's pixel, or kInvalidColour outside it.
inline Colour readPixel(const Model& m, int x, int y) {
  const WorldSurface& s = m.behaviour.surface;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(s.height)) {
    return kInvalidColour;
  }
  return s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + x];
}

// Where world point (x, y) appears on the window, given the view origin.
WindowPoint windowPoint(const Model& m, int x, int y);

// Copies one surface pixel to the window picture unless the lens covers it.
void mirrorPixel(Model& m, int x, int y, Colour c);

// Whether a pixel written now appears on the window at once: not without a
// window (the headless platform draws nothing, so it is spared the calls),
// nor while the window's picture is held (during a Fast batch, when each
// frame rebuilds it from the surface).
inline bool windowShowsPixels(const Model& m) {
  if (!m.platform->showsWindow()) return false;
  const DirectWindow* d = m.platform->directWindow();
  return d == nullptr || !d->hold;
}

// Writes the surface pixel, then the window pixel (not inside the lens).
// Points outside the surface are ignored.
inline void writePixel(Model& m, int x, int y, Colour c) {
  WorldSurface& s = m.behaviour.surface;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(s.height)) {
    return;
  }
  s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + x] = c;
  ++s.writes;
  if (windowShowsPixels(m)) mirrorPixel(m, x, y, c);
}

// writePixel for the window target, the surface alone otherwise.
void putPixel(Model& m, DrawTarget target, int x, int y, Colour c);

// The whole surface, without touching the window (the caller repaints it).
void fillSurface(Model& m, Colour c);
// The whole surface in the background colour.
void fillSurfaceBackground(Model& m);

// A straight line on the surface with a pen of width 1 or 2, both end points
// included. A width-2 pen adds the pixel beside each one, right of a steep
// line and below a flat one.
void drawPenLine(Model& m, DrawTarget target, int x0, int y0, int x1, int y1, Colour c, int width);

// Fills BaseColors (entries 11..15 from three randomByte draws each, in the
// order r, g, b) and the named colours, honouring whiteBackground.
void buildBaseColors(Model& m);

// Exchanges background and head colours for a white (or black) background.
// The caller clears the screen.
void setWhiteBackground(Model& m, bool white);

// Wraps a coordinate into 0..extent-1 by one correction, as the commit does.
inline int wrapOnce(int v, int extent) {
  if (v < 0) return v + extent;
  if (v > extent - 1) return v - extent;
  return v;
}

}  // namespace tumbits
