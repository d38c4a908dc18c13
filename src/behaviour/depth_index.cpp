#include "behaviour/depth_index.h"

#include <algorithm>

#include "behaviour/trails.h"
#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {
namespace {

bool insideWorld(const World& w, int x, int y, int z) {
  return x >= 0 && x < w.worldWidth && y >= 0 && y < w.worldHeight && z >= 0 && z < w.worldDepth;
}

bool poolReady(const Trail3dState& s) {
  return s.pool && s.depthIndex;
}

// The base colour a point is shown in when it is uncovered or sensed. Pens
// only ever hold indices of the 16-colour table; the mask keeps a stray one
// inside it.
Colour pointColour(const Model& m, uint8_t colourIndex) {
  return m.behaviour.baseColors[colourIndex & kColourIndexMask & (kBaseColours - 1)];
}

uint16_t& indexAt(Trail3dState& s, int x, int y) {
  return s.depthIndex[static_cast<size_t>(y) * s.indexWidth + x];
}

// The entry at trailPoolIndex is about to be reused: take it off its pixel,
// showing the point behind it if it was the nearest one.
[[gnu::always_inline]] inline void freeOldest(Model& m, uint16_t e) {
  Trail3dState& s = m.behaviour.trail3d;
  TrailPoint& old = s.pool[e];
  if (old.bodyMark) repaintBodyArea(m, old.x, old.y);
  if (old.x < 0 || old.x >= s.indexWidth || old.y < 0 || old.y >= s.indexHeight) return;
  uint16_t& first = indexAt(s, old.x, old.y);
  if (first == e) {
    if (old.next == kNoPoint) {
      if (old.colourIndex != 0) writePixel(m, old.x, old.y, m.world.backgroundColour);
    } else {
      TrailPoint& behind = s.pool[old.next];
      behind.previous = kNoPoint;
      writePixel(m, old.x, old.y, pointColour(m, behind.colourIndex));
    }
    first = old.next;
  } else if (old.previous != kNoPoint) {
    // Behind the nearest point the picture does not change.
    s.pool[old.previous].next = old.next;
    if (old.next != kNoPoint) s.pool[old.next].previous = old.previous;
  }
  // Otherwise the entry is on no list (forgotten by a clear, or never used).
  old.next = kNoPoint;
  old.previous = kNoPoint;
}

enum class Shown : uint8_t { Hidden, FirstOfEmpty, FirstOfMany };

// Takes the next ring entry for a point at (x, y, z) and links it into its
// pixel's list. Returns whether it became the nearest point of the pixel.
// Inlined: a wide line links up to 17 points a step, and the call cost
// about as much as the rest of a short link.
[[gnu::always_inline]] inline Shown linkPoint(Model& m, int x, int y, int z, uint8_t colourIndex,
                                              uint8_t bodyMark) {
  World& w = m.world;
  Trail3dState& s = m.behaviour.trail3d;
  const int length = trailPoolLength(m);
  if (w.trailPoolIndex >= kTrailPoolEntries) w.trailPoolIndex = 0;
  const uint16_t n = w.trailPoolIndex;
  if (w.trailPoolFull) freeOldest(m, n);

  TrailPoint& p = s.pool[n];
  p.x = static_cast<int16_t>(x);
  p.y = static_cast<int16_t>(y);
  p.z = static_cast<int16_t>(z);
  p.colourIndex = colourIndex;
  p.bodyMark = bodyMark;

  Shown shown;
  uint16_t& first = indexAt(s, x, y);
  p.previous = kNoPoint;
  if (first == kNoPoint) {
    p.next = kNoPoint;
    first = n;
    shown = Shown::FirstOfEmpty;
  } else if (s.pool[first].z >= z) {
    p.next = first;
    s.pool[first].previous = n;
    first = n;
    shown = Shown::FirstOfMany;
  } else {
    // After the last point nearer than z.
    const TrailPoint* pool = s.pool.get();
    uint16_t before = first;
    uint16_t next = pool[first].next;
    while (next != kNoPoint && pool[next].z < z) {
      before = next;
      next = pool[next].next;
    }
    p.next = next;
    p.previous = before;
    if (next != kNoPoint) s.pool[next].previous = n;
    s.pool[before].next = n;
    shown = Shown::Hidden;
  }

  // A ring shortened below the current position wraps at once, so the
  // position never runs past the pool.
  if (w.trailPoolIndex + 1 >= length) {
    w.trailPoolIndex = 0;
    w.trailPoolFull = 1;
  } else {
    ++w.trailPoolIndex;
  }
  return shown;
}

bool keepsPoints(const Model& m) {
  return m.world.trailLimited3d && poolReady(m.behaviour.trail3d);
}

}  // namespace

int trailPoolLength(const Model& m) {
  return std::clamp(static_cast<int>(m.world.trailLength3d), 1, kTrailPoolEntries);
}

void rebuild3dBuffers(Model& m) {
  Trail3dState& s = m.behaviour.trail3d;
  if (!m.world.threeD) {
    s.pool.reset();
    s.depthIndex.reset();
    s.indexWidth = s.indexHeight = 0;
    return;
  }
  if (!s.pool) s.pool = std::make_unique<TrailPoint[]>(kTrailPoolEntries);
  const int width = m.world.worldWidth;
  const int height = m.world.worldHeight;
  if (!s.depthIndex || s.indexWidth != width || s.indexHeight != height) {
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    s.depthIndex = std::make_unique<uint16_t[]>(cells);
    s.indexWidth = width;
    s.indexHeight = height;
    clearDepthIndex(m);
  }
}

void clearDepthIndex(Model& m) {
  Trail3dState& s = m.behaviour.trail3d;
  if (!s.depthIndex) return;
  std::fill_n(s.depthIndex.get(), static_cast<size_t>(s.indexWidth) * s.indexHeight, kNoPoint);
  // The old points keep their contents but belong to no list any more.
  if (s.pool) {
    for (int i = 0; i < kTrailPoolEntries; ++i) s.pool[i].previous = kNoPoint;
  }
}

void insertPoint(Model& m, int x, int y, int z, Colour colour, Tumbit& t) {
  World& w = m.world;
  if (!insideWorld(w, x, y, z)) return;
  if (!keepsPoints(m)) {
    writePixel(m, x, y, colour);
    return;
  }
  const uint8_t mark = w.bodyMarkPending;
  w.bodyMarkPending = 0;
  const Shown shown = linkPoint(m, x, y, z, t.penColour, mark);
  if (shown != Shown::Hidden && readPixel(m, x, y) != colour) writePixel(m, x, y, colour);
}

// Thickness and edge points take no body mark: the mark stays pending for the
// line's own next point, which is the one the body belongs to.
void insertThickPoint(Model& m, int x, int y, int z, Colour colour, uint8_t colourIndex) {
  if (!insideWorld(m.world, x, y, z)) return;
  if (!keepsPoints(m)) {
    writePixel(m, x, y, colour);
    return;
  }
  const uint8_t index = static_cast<uint8_t>((colourIndex & kColourIndexMask) | kThickPoint);
  if (linkPoint(m, x, y, z, index, 0) != Shown::Hidden) writePixel(m, x, y, colour);
}

void insertEdgePoint(Model& m, int x, int y, int z) {
  World& w = m.world;
  if (!insideWorld(w, x, y, z)) return;
  if (!keepsPoints(m)) {
    writePixel(m, x, y, w.backgroundColour);
    return;
  }
  if (linkPoint(m, x, y, z, 0, 0) == Shown::FirstOfMany) writePixel(m, x, y, w.backgroundColour);
}

void insertWidthPoints(Model& m, const WidthPoint* points, int count, int z) {
  const World& w = m.world;
  if (z < 0 || z >= w.worldDepth) return;
  const bool keeps = keepsPoints(m);
  for (int i = 0; i < count; ++i) {
    const WidthPoint& p = points[i];
    if (p.x < 0 || p.x >= w.worldWidth || p.y < 0 || p.y >= w.worldHeight) continue;
    if (!keeps) {
      writePixel(m, p.x, p.y, p.edge ? w.backgroundColour : p.colour);
    } else if (p.edge) {
      if (linkPoint(m, p.x, p.y, z, 0, 0) == Shown::FirstOfMany) {
        writePixel(m, p.x, p.y, w.backgroundColour);
      }
    } else {
      const uint8_t thick = static_cast<uint8_t>((p.colourIndex & kColourIndexMask) | kThickPoint);
      if (linkPoint(m, p.x, p.y, z, thick, 0) != Shown::Hidden) writePixel(m, p.x, p.y, p.colour);
    }
  }
}

void lookupPoint3d(Model& m, int x, int y, int z, Tumbit& t) {
  t.seenColour = m.world.backgroundColour;
  Trail3dState& s = m.behaviour.trail3d;
  if (!poolReady(s) || !insideWorld(m.world, x, y, z)) return;
  for (uint16_t p = indexAt(s, x, y); p != kNoPoint; p = s.pool[p].next) {
    const TrailPoint& point = s.pool[p];
    if (point.z == z && point.colourIndex >= 1 && point.colourIndex <= 127) {
      t.seenColour = pointColour(m, point.colourIndex);
      return;
    }
    if (point.z > z) return;
  }
}

}  // namespace tumbits
