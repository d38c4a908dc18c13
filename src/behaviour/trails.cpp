#include "behaviour/trails.h"

#include <algorithm>

#include "behaviour/sensing.h"
#include "behaviour/trail3d.h"
#include "behaviour/turmite.h"
#include "behaviour/world_surface.h"
#include "ca/ca_display.h"
#include "core/model.h"
#include "core/prefetch.h"

namespace tumbits {
namespace {

constexpr int kSelectionMark = 27;

inline Colour penRgb(const Model& m, const Tumbit& t) {
  return m.behaviour.baseColors[t.penColour & (kBaseColours - 1)];
}

// Without a branch: which Tumbits ate another one changes from cycle to
// cycle in no order a predictor learns.
inline Colour mixOr(Colour mixA, Colour mixB, uint8_t ate, Colour plain) {
  const Colour mixed = ate == 1 ? mixA : mixB;
  return ate == 1 || ate == 2 ? mixed : plain;
}
inline Colour mixOr(const Tumbit& t, uint8_t ate, Colour plain) {
  return mixOr(t.mixColourA, t.mixColourB, ate, plain);
}

// No window takes the pixels now: none at all, or one whose picture is held
// while Fast runs its cycles (each frame then rebuilds it from the surface,
// bodies and all). The body pictures' window work is then skipped as well.
inline bool headless(const Model& m) {
  return !windowShowsPixels(m);
}

// Whether the window rectangle overlaps the lens rectangle (sharing an edge
// is not overlapping).
bool lensOverlaps(const Model& m, int wx, int wy, int w, int h) {
  if (headless(m)) return false;
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!m.platform->lensRectangle(left, top, right, bottom)) return false;
  return wx < right && wx + w > left && wy < bottom && wy + h > top;
}

void bodySize(const Model& m, int& bw, int& bh) {
  if (m.world.threeD) {
    bw = m.behaviour.bodyWidth3d;
    bh = m.behaviour.bodyHeight3d;
  } else {
    bw = m.behaviour.bodyWidth2d;
    bh = m.behaviour.bodyHeight2d;
  }
}

// A Turmite's next step is already decided by its state and what it met:
// ask the cache for the table rows it will read and the pixel it will sense
// in the next cycle, so that those reads do not wait for memory then. Only a
// hint; nothing depends on it.
[[gnu::always_inline]] inline void prefetchNextPixel(const Model& m, const Tumbit& t) {
  if (t.tumbitType != kTurmite || t.directionCount == 0) return;
  const int row = t.state * kColourClasses + t.colourClass;
  if (row >= kTableSize) return;
  const int turn = t.turnTable[row];
  // The rows of the other two tables and the turn's counter come next too.
  prefetchLine(t.penTable + row);
  prefetchLine(t.nextStateTable + row);
  if (turn < kMaxDirections) prefetchLine(t.turnHistogram + turn);
  const int d = nextDirection(t.direction, turn, t.directionCount);
  // A step across the world's edge (rare) goes without.
  const int x = t.position.x + t.directionTable[0][d] * t.speed;
  const int y = t.position.y + t.directionTable[1][d] * t.speed;
  const WorldSurface& s = m.behaviour.surface;
  if (static_cast<unsigned>(x) < static_cast<unsigned>(s.width) &&
      static_cast<unsigned>(y) < static_cast<unsigned>(s.height)) {
    prefetchLine(s.pixels.data() + static_cast<size_t>(y) * s.width + x);
  }
}

}  // namespace

int trailRingLength(const Model& m, int colony) {
  return std::clamp(static_cast<int>(m.world.trailPixels[colony]), 1, kTrailRingEntries);
}

void rebuildTrailRings(Model& m) {
  // The rings are fixed blocks of the state; what depends on the world's
  // geometry is the surface they are drawn on.
  allocateSurface(m);
}

namespace {

// What a written trail pixel also changes: the window and the CA's cells.
// Kept out of plotTrailPixel, as are the rings, so that the common case -
// a permanent trail in a run without a window - needs no stack frame.
[[gnu::noinline]] void pixelWritten(Model& m, int x, int y, Colour colour, const Tumbit& t) {
  if (!headless(m)) mirrorPixel(m, x, y, colour);
  if (m.world.caMode == kCaWithTumbits) writeFromTumbit(m, x, y, t.penColour);
}

// A trail pixel of a colony with a limited budget: it enters the colony's
// ring, and once the ring is full the oldest pixel goes back to background.
[[gnu::noinline]] void plotIntoRing(Model& m, int x, int y, Colour colour, Tumbit& t, int c,
                                    Colour& pixel) {
  World& w = m.world;
  const int length = trailRingLength(m, c);
  int index = w.trailRingIndex[c];
  if (index >= length) {
    // The budget was lowered below the place the ring had reached.
    index = 0;
    w.trailRingFull[c] = 1;
  }
  TrailEntry& e = m.behaviour.trailRings[c][index];
  if (w.trailRingFull[c]) {
    const int ex = e.x;
    const int ey = e.y & ~kBodyMarkBit;
    writePixel(m, ex, ey, w.backgroundColour);
    if (e.y & kBodyMarkBit) repaintBodyArea(m, ex, ey);
  }
  e.x = static_cast<uint16_t>(x);
  e.y = static_cast<uint16_t>(y | (w.bodyMarkPending ? kBodyMarkBit : 0));
  w.bodyMarkPending = 0;
  ++index;
  if (index >= length) {
    index = 0;
    w.trailRingFull[c] = 1;
  }
  w.trailRingIndex[c] = static_cast<uint16_t>(index);
  pixel = colour;
  pixelWritten(m, x, y, colour, t);
}

// Whether T's trail pixels go to the surface alone: no ring to enter (a
// permanent trail), no window to show them on now, no CA to tell.
inline bool surfaceOnly(const Model& m, const Tumbit& t) {
  const World& w = m.world;
  return !w.trailLimited[t.colony < kColonies ? t.colony : 0] && !windowShowsPixels(m) &&
         w.caMode != kCaWithTumbits;
}

// plotTrailPixel, inlined where the dot trails and heads are drawn; `plain`
// is surfaceOnly(m, t).
[[gnu::always_inline]] inline void plotPixel(Model& m, int x, int y, Colour colour, Tumbit& t,
                                             bool plain) {
  WorldSurface& s = m.behaviour.surface;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(s.height)) {
    return;
  }
  Colour& pixel = s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + x];
  // On the surface alone, writing a pixel the colour it has changes
  // nothing; not asking first spares a branch on a load that may be slow.
  if (plain) {
    pixel = colour;
    return;
  }
  World& w = m.world;
  if (pixel == colour && !w.bodyMarkPending) return;
  const int c = t.colony < kColonies ? t.colony : 0;
  if (w.trailLimited[c]) {
    plotIntoRing(m, x, y, colour, t, c, pixel);
    return;
  }
  pixel = colour;
  if (windowShowsPixels(m) || w.caMode == kCaWithTumbits) pixelWritten(m, x, y, colour, t);
}

}  // namespace

void plotTrailPixel(Model& m, int x, int y, Colour colour, Tumbit& t) {
  ++m.behaviour.surface.writes;
  plotPixel(m, x, y, colour, t, false);
}

namespace {

// The surface as a line sees it: copied out of the model, so that it stays
// in registers across the calls that score what the line crosses.
struct Canvas {
  Colour* pixels;
  unsigned width;
  unsigned height;

  Colour* at(int x, int y) const {
    if (static_cast<unsigned>(x) >= width || static_cast<unsigned>(y) >= height) return nullptr;
    return pixels + static_cast<size_t>(y) * width + x;
  }
};

Canvas canvasOf(Model& m) {
  WorldSurface& s = m.behaviour.surface;
  return Canvas{s.pixels.data(), static_cast<unsigned>(s.width), static_cast<unsigned>(s.height)};
}

// Where the pixels of one node square and line go while no window shows
// pixels as they are drawn. Surface: a permanent trail and no CA
// (surfaceOnly). SurfaceCa: a permanent trail whose pixels also go to the
// CA's cells. Ring, RingCa: a limited trail, its ring kept in registers for
// the whole drawing (RingPen), without and with the CA. Full: a window
// showing pixels, through plotPixel.
enum class Pen : uint8_t { Surface, SurfaceCa, Ring, RingCa, Full };

constexpr bool intoRing(Pen kind) {
  return kind == Pen::Ring || kind == Pen::RingCa;
}
constexpr bool intoCa(Pen kind) {
  return kind == Pen::SurfaceCa || kind == Pen::RingCa;
}

// A colony's ring while one Tumbit draws into it, where nothing but the
// surface and the ring is touched: the same entries, erasures and body
// marks as plotIntoRing, pixel by pixel in the same order, with its place,
// its wrap and the pending body mark held here and written back by finish.
struct RingPen {
  TrailEntry* ring = nullptr;
  int colony = 0;
  int length = 1;
  int index = 0;
  uint8_t full = 0;
  uint8_t mark = 0;
  Colour background = 0;
  uint64_t erased = 0;

  void start(Model& m, int c) {
    const World& w = m.world;
    ring = m.behaviour.trailRings[c];
    colony = c;
    length = trailRingLength(m, c);
    index = w.trailRingIndex[c];
    full = w.trailRingFull[c];
    mark = w.bodyMarkPending;
    background = w.backgroundColour;
  }

  // `ca`: the erasures were noted to the CA (plot<true>).
  void finish(Model& m, bool ca) const {
    World& w = m.world;
    w.trailRingIndex[colony] = static_cast<uint16_t>(index);
    w.trailRingFull[colony] = full;
    w.bodyMarkPending = mark;
    m.behaviour.surface.writes += erased;
    if (ca) m.behaviour.surface.notedWrites += erased;
  }

  // plotPixel's limited case for the pixel at (x, y), `pixel` its place on
  // the surface; whether it wrote it. With `ca` an erasure is noted to the
  // CA, whose cell there is left as it is.
  template <bool ca>
  [[gnu::always_inline]] bool plot(Model& m, const Canvas& c, Colour* pixel, int x, int y,
                                   Colour colour) {
    if (*pixel == colour && !mark) return false;
    if (index >= length) {
      index = 0;
      full = 1;
    }
    TrailEntry& e = ring[index];
    if (full) {
      const int ex = e.x;
      const int ey = e.y & ~kBodyMarkBit;
      if (Colour* old = c.at(ex, ey)) {
        *old = background;
        ++erased;
        if constexpr (ca) noteOverdrawn(m, ex, ey);
      }
      if (e.y & kBodyMarkBit) repaintBodyArea(m, ex, ey);
    }
    e.x = static_cast<uint16_t>(x);
    e.y = static_cast<uint16_t>(y | (mark ? kBodyMarkBit : 0));
    mark = 0;
    if (++index >= length) {
      index = 0;
      full = 1;
    }
    *pixel = colour;
    return true;
  }
};

// A pixel of a node square or line in its pen colour, (x, y) inside the
// surface or not (`pixel` null then).
template <Pen kind>
[[gnu::always_inline]] inline void putTrailPixel(Model& m, const Canvas& c, RingPen& ring,
                                                 Colour* pixel, int x, int y, Colour colour,
                                                 Tumbit& t) {
  if constexpr (kind == Pen::Full) {
    plotPixel(m, x, y, colour, t, false);
  } else if (pixel != nullptr) {
    if constexpr (kind == Pen::Surface) {
      *pixel = colour;
    } else if constexpr (kind == Pen::SurfaceCa) {
      if (*pixel == colour && !m.world.bodyMarkPending) return;
      *pixel = colour;
      writeFromTumbit(m, x, y, t.penColour);
    } else if (ring.template plot<intoCa(kind)>(m, c, pixel, x, y, colour) && intoCa(kind)) {
      writeFromTumbit(m, x, y, t.penColour);
    }
  }
}

// The node square of drawNodeSquare. Every pixel drawn counts as a write
// of the surface, as plotTrailPixel counts it.
template <Pen kind>
[[gnu::always_inline]] inline void nodeSquare(Model& m, Tumbit& t, const Canvas& c, RingPen& ring,
                                              const OwnColours& own) {
  const World& w = m.world;
  // Kept in registers: eating writes the model, which could alias them.
  const int width = w.worldWidth;
  const int height = w.worldHeight;
  const Colour mixA = t.mixColourA;
  const Colour mixB = t.mixColourB;
  const Colour node = t.nodeColour;
  const int n = t.trailNodes;
  const int cx = t.olderPosition.x;
  const int cy = t.olderPosition.y;
  uint64_t drawn = 1;
  // (x, y) already wrapped, `pixel` its place or null outside the surface.
  auto visit = [&](Colour * pixel, int x, int y) __attribute__((always_inline)) {
    const Colour v = pixel != nullptr ? *pixel : kInvalidColour;
    t.seenColour = v;
    if (v == own.wall) return;
    eatSeenQuietly(m, t, v, own);
    ++drawn;
    putTrailPixel<kind>(m, c, ring, pixel, x, y, mixOr(mixA, mixB, t.ateTumbit, node), t);
  };
  // The top and bottom rows pixel by pixel in turn, then the two sides:
  // each row and column is wrapped once.
  const int top = wrapOnce(cy - n, height);
  const int bottom = wrapOnce(cy + n, height);
  Colour* const topRow = c.at(0, top);
  Colour* const bottomRow = c.at(0, bottom);
  for (int x = cx - n; x <= cx + n; ++x) {
    const int wx = wrapOnce(x, width);
    const bool inside = static_cast<unsigned>(wx) < c.width;
    visit(inside && topRow != nullptr ? topRow + wx : nullptr, wx, top);
    visit(inside && bottomRow != nullptr ? bottomRow + wx : nullptr, wx, bottom);
  }
  const int left = wrapOnce(cx - n, width);
  const int right = wrapOnce(cx + n, width);
  const bool leftInside = static_cast<unsigned>(left) < c.width;
  const bool rightInside = static_cast<unsigned>(right) < c.width;
  for (int y = cy - n + 1; y <= cy + n - 1; ++y) {
    const int wy = wrapOnce(y, height);
    Colour* const row = c.at(0, wy);
    visit(leftInside && row != nullptr ? row + left : nullptr, left, wy);
    visit(rightInside && row != nullptr ? row + right : nullptr, right, wy);
  }
  m.behaviour.surface.writes += drawn;
  // Every pixel that changed went to the CA as well (in the Full pen's
  // ring, erasures count writes of their own, not noted).
  if (kind != Pen::Surface && w.caMode == kCaWithTumbits) m.behaviour.surface.notedWrites += drawn;
}

}  // namespace

void drawNodeSquare(Model& m, Tumbit& t) {
  RingPen unused;
  nodeSquare<Pen::Full>(m, t, canvasOf(m), unused, ownColoursOf(m, t));
}

namespace {

// One pixel of a thin line. The start is drawn but not eaten; a wall stops
// the rest of the line.
template <Pen kind>
[[gnu::always_inline]] inline void linePixel(Model& m, const Canvas& c, RingPen& ring,
                                             const OwnColours& own, int x, int y, Colour colour,
                                             Tumbit& t, bool& firstPixel) {
  if (t.colourClass == kClassWall) return;
  Colour* pixel = c.at(x, y);
  Colour v = pixel != nullptr ? *pixel : kInvalidColour;
  if (v == kInvalidColour) {
    x = wrapOnce(x, m.world.worldWidth);
    y = wrapOnce(y, m.world.worldHeight);
    pixel = c.at(x, y);
    v = pixel != nullptr ? *pixel : kInvalidColour;
  }
  t.seenColour = v;
  Colour pen;
  if (firstPixel) {
    pen = mixOr(t, t.lastAte, colour);
    t.lastAte = t.ateTumbit;
    firstPixel = false;
  } else {
    eatSeen(m, t, v, own);
    pen = mixOr(t, t.ateTumbit, colour);
  }
  putTrailPixel<kind>(m, c, ring, pixel, x, y, pen, t);
}

// Node squares and lines; without lines the dot trail follows as well.
template <Pen kind>
void drawMarked(Model& m, Tumbit& t) {
  World& w = m.world;
  const Canvas canvas = canvasOf(m);
  RingPen ring;
  if constexpr (intoRing(kind)) ring.start(m, t.colony < kColonies ? t.colony : 0);
  const OwnColours own = ownColoursOf(m, t);
  if (t.trailNodes > 0) {
    nodeSquare<kind>(m, t, canvas, ring, own);
    t.nodeColour = penRgb(m, t);
    t.trailColour = t.penColour;
  }
  if (t.trailLines > 0) {
    const Point3 a = t.movePosition;
    const Point3 b = t.candidatePosition;
    // A move that wrapped around the world draws no line.
    if (std::abs(a.x - b.x) <= w.halfWidth && std::abs(a.y - b.y) <= w.halfHeight) {
      const Colour colour = penRgb(m, t);
      bool firstPixel = true;
      walkLine2d(
          a.x, a.y, b.x, b.y, [&](int x, int y) __attribute__((always_inline)) {
            linePixel<kind>(m, canvas, ring, own, x, y, colour, t, firstPixel);
          });
    }
  } else {
    const int x = t.movePosition.x;
    const int y = t.movePosition.y;
    putTrailPixel<kind>(m, canvas, ring, canvas.at(x, y), x, y, mixOr(t, t.lastAte, penRgb(m, t)),
                        t);
    t.lastAte = t.ateTumbit;
  }
  if constexpr (intoRing(kind)) ring.finish(m, intoCa(kind));
}

// `plain` is surfaceOnly(m, t).
[[gnu::noinline]] void drawMarkedTrail(Model& m, Tumbit& t, bool plain) {
  if (plain) {
    drawMarked<Pen::Surface>(m, t);
    return;
  }
  const World& w = m.world;
  if (windowShowsPixels(m)) {
    drawMarked<Pen::Full>(m, t);
    return;
  }
  const bool ca = w.caMode == kCaWithTumbits;
  if (w.trailLimited[t.colony < kColonies ? t.colony : 0]) {
    ca ? drawMarked<Pen::RingCa>(m, t) : drawMarked<Pen::Ring>(m, t);
  } else {
    // Not plain, so the CA takes the pixels.
    drawMarked<Pen::SurfaceCa>(m, t);
  }
}

// A dot of a trail or a head that is not plain (surfaceOnly false): while
// no window shows pixels, through the marked trails' pens with the ring
// held for this one pixel, else through plotPixel.
[[gnu::noinline]] void plotDot(Model& m, Tumbit& t, int x, int y, Colour colour) {
  if (windowShowsPixels(m)) {
    plotPixel(m, x, y, colour, t, false);
    return;
  }
  const Canvas c = canvasOf(m);
  Colour* pixel = c.at(x, y);
  const World& w = m.world;
  const int colony = t.colony < kColonies ? t.colony : 0;
  RingPen ring;
  if (!w.trailLimited[colony]) {
    // Not plain, so the CA takes the pixels.
    putTrailPixel<Pen::SurfaceCa>(m, c, ring, pixel, x, y, colour, t);
    return;
  }
  ring.start(m, colony);
  const bool ca = w.caMode == kCaWithTumbits;
  if (ca) {
    putTrailPixel<Pen::RingCa>(m, c, ring, pixel, x, y, colour, t);
  } else {
    putTrailPixel<Pen::Ring>(m, c, ring, pixel, x, y, colour, t);
  }
  ring.finish(m, ca);
}

// plotPixel for a dot or head, `plain` being surfaceOnly(m, t).
[[gnu::always_inline]] inline void plotFlatDot(Model& m, Tumbit& t, int x, int y, Colour colour,
                                               bool plain) {
  if (plain) {
    plotPixel(m, x, y, colour, t, true);
  } else {
    plotDot(m, t, x, y, colour);
  }
}

// The flat-world halves of drawTrail and drawHead, inlined into drawTumbit.
// The trail returns whether it ate (lines and node squares do).
[[gnu::always_inline]] inline bool drawFlatTrail(Model& m, Tumbit& t, bool plain) {
  if (t.bodyIcon == kBodyTrail) m.world.bodyMarkPending = 1;
  if (t.trailNodes > 0 || t.trailLines > 0) {
    drawMarkedTrail(m, t, plain);
    return true;
  }
  // The plain dot trail of most Tumbits, without the frame the lines need.
  plotFlatDot(m, t, t.movePosition.x, t.movePosition.y, mixOr(t, t.lastAte, penRgb(m, t)), plain);
  t.lastAte = t.ateTumbit;
  return false;
}

[[gnu::always_inline]] inline void drawFlatHead(Model& m, Tumbit& t, bool plain) {
  plotFlatDot(m, t, t.position.x, t.position.y, m.world.headColour, plain);
  prefetchNextPixel(m, t);
}

}  // namespace

void drawTrail(Model& m, Tumbit& t) {
  ++m.behaviour.surface.writes;
  if (m.world.threeD) {
    drawTrail3d(m, t);
    return;
  }
  drawFlatTrail(m, t, surfaceOnly(m, t));
}

void drawHead(Model& m, Tumbit& t) {
  ++m.behaviour.surface.writes;
  if (m.world.threeD) {
    drawHead3d(m, t);
    return;
  }
  drawFlatHead(m, t, surfaceOnly(m, t));
}

void repaintBodyArea(Model& m, int x, int y) {
  if (headless(m)) return;
  const World& w = m.world;
  const WorldSurface& s = m.behaviour.surface;
  if (s.pixels.empty()) return;
  int bw = 0, bh = 0;
  bodySize(m, bw, bh);
  bw = std::min(bw, s.width);
  bh = std::min(bh, s.height);
  int left = x - bw / 2;
  int top = y - bh / 2;
  if (left < 0) {
    left += w.worldWidth;
  } else if (left > w.maxX) {
    left -= w.worldWidth;
  }
  if (top < 0) {
    top += w.worldHeight;
  } else if (top > w.maxY) {
    top -= w.worldHeight;
  }
  // A corner still outside after one correction has nothing to show.
  if (left < 0 || left >= s.width || top < 0 || top >= s.height) return;
  const WindowPoint p = windowPoint(m, left, top);
  if (lensOverlaps(m, p.x, p.y, bw, bh)) return;
  const int a = std::min(bw, s.width - left);
  const int b = bw - a;
  const int c = std::min(bh, s.height - top);
  const int d = bh - c;
  const uint32_t* px = s.pixels.data();
  const int stride = s.width;
  auto at = [&](int sx, int sy) { return px + static_cast<size_t>(sy) * stride + sx; };
  m.platform->windowBlock(p.x, p.y, a, c, at(left, top), stride);
  if (b > 0) m.platform->windowBlock(p.x + a, p.y, b, c, at(0, top), stride);
  if (d > 0) m.platform->windowBlock(p.x, p.y + c, a, d, at(left, 0), stride);
  if (b > 0 && d > 0) m.platform->windowBlock(p.x + a, p.y + c, b, d, at(0, 0), stride);
}

void eraseBody(Model& m, Tumbit& t) {
  if (!t.bodyShown) return;
  t.bodyShown = 0;
  repaintBodyArea(m, t.olderPosition.x, t.olderPosition.y);
}

namespace {

[[gnu::noinline]] void showBody(Model& m, Tumbit& t, bool selected) {
  const World& w = m.world;
  const bool three = w.threeD != 0;
  const int picture = three ? bodyBitmap3d(m, t) : (selected ? kSelectionMark : t.iconIndex);
  t.bodyIconShown = static_cast<uint8_t>(picture);
  int bw = 0, bh = 0;
  bodySize(m, bw, bh);
  const WindowPoint p = windowPoint(m, t.movePosition.x - bw / 2, t.movePosition.y - bh / 2);
  if (lensOverlaps(m, p.x, p.y, bw, bh)) {
    t.bodyShown = 0;
    return;
  }
  t.bodyShown = 1;
  if (!headless(m)) m.platform->windowBody(picture, three, p.x, p.y);
}

}  // namespace

// Most Tumbits show no body, or one already on the window: they return
// before the frame the drawing needs.
void drawBody(Model& m, Tumbit& t) {
  const bool selected = t.slot == m.world.selectedTumbit;
  if (t.bodyIcon == kNoBody && !selected) return;
  if (t.bodyShown && t.bodyIcon != kBodyTrail) return;
  showBody(m, t, selected);
}

void drawTumbit(Model& m, Tumbit& t) {
  ++m.behaviour.surface.writes;
  // With the CA beside them, every pixel a flat Tumbit's trail and head
  // change goes to the CA too (see pixelWritten, putTrailPixel), so this
  // write is noted; erasures of the Full pen's ring count their own.
  if (m.world.caMode == kCaWithTumbits && !m.world.threeD) ++m.behaviour.surface.notedWrites;
  // Lines and node squares eat as they are drawn: the score is kept in
  // range after them too, or a saved score could leave its 16 bits.
  if (m.world.threeD) {
    drawTrail3d(m, t);
    keepScoreInRange(t);
    drawHead3d(m, t);
  } else {
    // Asked once for both pixels: drawing the trail changes none of it.
    const bool plain = surfaceOnly(m, t);
    if (drawFlatTrail(m, t, plain)) keepScoreInRange(t);
    drawFlatHead(m, t, plain);
  }
  if (t.bodyIcon != kBodyTrail) eraseBody(m, t);
  drawBody(m, t);
}

}  // namespace tumbits
