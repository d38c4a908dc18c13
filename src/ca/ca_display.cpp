#include "ca/ca_display.h"

#include <algorithm>

#include "behaviour/behaviour_state.h"
#include "ca/cellular_automaton.h"

namespace tumbits {
namespace {

int wrapInto(int v, int extent) {
  const int r = v % extent;
  return r < 0 ? r + extent : r;
}

// Copies a surface block to the window, leaving out the lens interior
// (the pixels strictly inside its rectangle, as single pixel writes do).
void blockToWindow(Model& m, const CaRect& source, int wx, int wy) {
  if (source.w <= 0 || source.h <= 0) return;
  const WorldSurface& s = m.behaviour.surface;
  auto copy = [&](int dx, int dy, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const uint32_t* from =
        s.pixels.data() + static_cast<size_t>(source.y + dy) * s.width + (source.x + dx);
    m.platform->windowBlock(wx + dx, wy + dy, w, h, from, s.width);
  };
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!m.platform->lensRectangle(left, top, right, bottom)) {
    copy(0, 0, source.w, source.h);
    return;
  }
  // The lens interior in block coordinates, clipped to the block.
  const int x0 = std::clamp(left + 1 - wx, 0, source.w);
  const int x1 = std::clamp(right - wx, 0, source.w);
  const int y0 = std::clamp(top + 1 - wy, 0, source.h);
  const int y1 = std::clamp(bottom - wy, 0, source.h);
  if (x0 >= x1 || y0 >= y1) {
    copy(0, 0, source.w, source.h);
    return;
  }
  copy(0, 0, source.w, y0);
  copy(0, y1, source.w, source.h - y1);
  copy(0, y0, x0, y1 - y0);
  copy(x1, y0, source.w - x1, y1 - y0);
}

// Nearest-pixel stretch of a picture rectangle (rows from the top) onto the
// surface.
void stretchToSurface(Model& m, const uint8_t* cells, int width, int height,
                      const CaStretchPiece& p) {
  const CaRect& src = p.source;
  const CaRect& dst = p.destination;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
  WorldSurface& s = m.behaviour.surface;
  const uint32_t* table = m.ca.automaton.colourTable;
  for (int j = 0; j < dst.h; ++j) {
    const int y = dst.y + j;
    if (y < 0 || y >= s.height) continue;
    const int pictureRow = src.y + static_cast<int>(static_cast<int64_t>(j) * src.h / dst.h);
    const uint8_t* row = cells + (height - 1 - pictureRow) * width;
    uint32_t* line = s.pixels.data() + static_cast<size_t>(y) * s.width;
    for (int i = 0; i < dst.w; ++i) {
      const int x = dst.x + i;
      if (x < 0 || x >= s.width) continue;
      line[x] = table[row[src.x + static_cast<int>(static_cast<int64_t>(i) * src.w / dst.w)]];
    }
  }
}

void showUnstretched(Model& m, const uint8_t* cells, int width, int height) {
  WorldSurface& s = m.behaviour.surface;
  const uint32_t* table = m.ca.automaton.colourTable;
  // A grid resized beyond the world shows only the part that fits.
  const int w = std::min(width, s.width);
  const int h = std::min(height, s.height);
  for (int r = height - h; r < height; ++r) {
    const uint8_t* row = cells + r * width;
    uint32_t* line = s.pixels.data() + static_cast<size_t>(height - 1 - r) * s.width;
    for (int x = 0; x < w; ++x) line[x] = table[row[x]];
  }
  CaWindowPiece pieces[4];
  const int n =
      windowPieces(w, h, m.world.viewOriginX, m.world.viewOriginY, s.width, s.height, pieces);
  for (int i = 0; i < n; ++i) blockToWindow(m, pieces[i].source, pieces[i].wx, pieces[i].wy);
}

void showStretched(Model& m, const uint8_t* cells, int width, int height) {
  WorldSurface& s = m.behaviour.surface;
  const int dw = stretchFactor(width, m.platform->clientWidth()) * width;
  const int dh = stretchFactor(height, m.platform->clientHeight()) * height;
  CaStretchPiece pieces[4];
  stretchPieces(width, height, dw, dh, m.world.viewOriginX, m.world.viewOriginY, s.width, s.height,
                pieces);
  for (const CaStretchPiece& p : pieces) stretchToSurface(m, cells, width, height, p);
  CaRect shown{0, 0, std::min(dw, s.width), std::min(dh, s.height)};
  blockToWindow(m, shown, 0, 0);
}

}  // namespace

int stretchFactor(int cells, int client) {
  int k = 1;
  for (int next = 2; next <= 999; ++next) {
    if (next * cells > client) break;
    k = next;
  }
  return k;
}

int windowPieces(int width, int height, int sx, int sy, int worldWidth, int worldHeight,
                 CaWindowPiece (&pieces)[4]) {
  if (width <= 0 || height <= 0 || worldWidth <= 0 || worldHeight <= 0) return 0;
  struct Span {
    int from, to, window;
  };
  // Cut each axis where the view origin falls inside the region.
  auto spans = [](int extent, int origin, int world, Span(&out)[2]) {
    if (origin > 0 && origin < extent) {
      out[0] = {origin, extent, 0};
      out[1] = {0, origin, world - origin};
      return 2;
    }
    out[0] = {0, extent, wrapInto(-origin, world)};
    return 1;
  };
  Span xs[2], ys[2];
  const int nx = spans(width, sx, worldWidth, xs);
  const int ny = spans(height, sy, worldHeight, ys);
  int n = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      pieces[n++] = {{xs[i].from, ys[j].from, xs[i].to - xs[i].from, ys[j].to - ys[j].from},
                     xs[i].window,
                     ys[j].window};
    }
  }
  return n;
}

void stretchPieces(int width, int height, int dw, int dh, int sx, int sy, int worldWidth,
                   int worldHeight, CaStretchPiece (&pieces)[4]) {
  if (sx == 0 && sy == 0) {
    pieces[0] = {{0, 0, width, height}, {0, 0, dw, dh}};
    for (int i = 1; i < 4; ++i) pieces[i] = {};
    return;
  }
  // 32-bit integer arithmetic, truncating, as the split is defined.
  const int32_t c = static_cast<int32_t>(width) * sx / worldWidth;
  const int32_t r = static_cast<int32_t>(height) * sy / worldHeight;
  const int32_t a = static_cast<int32_t>(dw) * (worldWidth - sx) / worldWidth;
  const int32_t b = static_cast<int32_t>(dh) * (worldHeight - sy) / worldHeight;
  pieces[0] = {{c, r, width - c, height - r}, {0, 0, a, b}};
  pieces[1] = {{0, r, c, height - r}, {a, 0, dw - a, b}};
  pieces[2] = {{c, 0, width - c, r}, {0, b, a, dh - b}};
  pieces[3] = {{0, 0, c, r}, {a, b, dw - a, dh - b}};
}

void showGeneration(Model& m, const uint8_t* cells) {
  const CellularAutomaton& ca = m.ca.automaton;
  const WorldSurface& s = m.behaviour.surface;
  // Without a surface (never allocated) there is nothing to draw on.
  if (s.width <= 0 || s.height <= 0 ||
      s.pixels.size() < static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) {
    return;
  }
  if (m.world.caStretched) {
    showStretched(m, cells, ca.width, ca.height);
  } else {
    showUnstretched(m, cells, ca.width, ca.height);
  }
  m.platform->windowChanged();
}

void writeFromTumbit(Model& m, int x, int y, uint8_t colourIndex) {
  CellularAutomaton& ca = m.ca.automaton;
  if (!ca.buffersInUse) return;
  syncCaSize(m);
  if (x < 0 || y < 0 || x >= ca.width || y >= ca.height) return;
  const int index = (ca.height - 1 - y) * ca.width + x;
  const uint8_t value = static_cast<uint8_t>(colourIndex | ca.writeBits);
  ca.cells[0][index] = value;
  ca.cells[1][index] = value;
}

}  // namespace tumbits
