#include "behaviour/depth_index.h"

#include "behaviour/depth_index_run.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "behaviour/stereo.h"
#include "behaviour/trails.h"
#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {
namespace {

using namespace depth_lists;

// A lookup that walked this many points without finding its depth keeps the
// pixel's sensed depths (Trail3dState::sensedPixel).
constexpr int kSensedWorthKeeping = 64;

}  // namespace

int trailPoolLength(const Model& m) {
  return std::clamp(static_cast<int>(m.world.trailLength3d), 1, kTrailPoolEntries);
}

void rebuild3dBuffers(Model& m) {
  Trail3dState& s = m.behaviour.trail3d;
  if (!m.world.threeD) {
    s.pool.reset();
    s.depthIndex.reset();
    s.sensedPixel.reset();
    s.sensedDepths.reset();
    s.sensedKept = 0;
    s.indexWidth = s.indexHeight = 0;
    return;
  }
  if (!s.pool) s.pool = std::make_unique<TrailPoint[]>(kTrailPoolEntries);
  if (!s.sensedPixel) forgetSensedDepths(s);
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

void forgetSensedDepths(Trail3dState& s) {
  if (!s.sensedPixel) {
    s.sensedPixel = std::make_unique<uint32_t[]>(kSensedSlots);
    s.sensedDepths = std::make_unique<uint64_t[]>(size_t{kSensedSlots} * kSensedWords);
  }
  std::fill_n(s.sensedPixel.get(), kSensedSlots, 0u);
  s.sensedKept = 0;
}

void clearDepthIndex(Model& m) {
  Trail3dState& s = m.behaviour.trail3d;
  if (!s.depthIndex) return;
  if (s.sensedPixel) forgetSensedDepths(s);
  std::fill_n(s.depthIndex.get(), static_cast<size_t>(s.indexWidth) * s.indexHeight, kNoPoint);
  // The old points keep their contents but belong to no list any more.
  if (s.pool) {
    for (int i = 0; i < kTrailPoolEntries; ++i) s.pool[i].farther = kOffList;
  }
}

void insertPoint(Model& m, int x, int y, int z, Colour colour, Tumbit& t) {
  World& w = m.world;
  if (!insideWorld(w, x, y, z)) return;
  if (!keepsPoints(m)) {
    writePixel(m, x, y, colour);
    return;
  }
  PoolRun run(m);
  if (run.steady(1)) {
    linkSensedPoint<true>(run, w, x, y, z, t.penColour, colour);
  } else {
    linkSensedPoint(run, w, x, y, z, t.penColour, colour);
  }
  run.finish();
}

void insertPointRun(Model& m, Tumbit& t, int count, PointSource& source) {
  insertPointRunOf(m, t, count, source);
}

void insertStereoPoint(Model& m, const int (&shifted)[2], int y, int z, Tumbit& t) {
  World& w = m.world;
  Eye pair[2];
  eyes(w, pair);
  if (!keepsPoints(m)) {
    for (int e = 0; e < 2; ++e) {
      t.penColour = pair[e].colourIndex;
      if (insideWorld(w, shifted[e], y, z)) writePixel(m, shifted[e], y, pair[e].colour);
    }
    return;
  }
  // One run for the pair; the body mark goes with the first point that is
  // kept.
  PoolRun run(m);
  auto linkBoth = [&]<bool kSteady>() {
    for (int e = 0; e < 2; ++e) {
      t.penColour = pair[e].colourIndex;
      const int x = shifted[e];
      if (!insideWorld(w, x, y, z)) continue;
      linkSensedPoint<kSteady>(run, w, x, y, z, t.penColour, pair[e].colour);
    }
  };
  if (run.steady(2)) {
    linkBoth.operator()<true>();
  } else {
    linkBoth.operator()<false>();
  }
  run.finish();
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
  PoolRun run(m);
  if (run.link<false, false>(x, y, z, index, 0) != Shown::Hidden) run.paint(x, y, colour);
  run.finish();
}

void insertEdgePoint(Model& m, int x, int y, int z) {
  World& w = m.world;
  if (!insideWorld(w, x, y, z)) return;
  if (!keepsPoints(m)) {
    writePixel(m, x, y, w.backgroundColour);
    return;
  }
  PoolRun run(m);
  if (run.link<false, false>(x, y, z, 0, 0) == Shown::FirstOfMany) {
    run.paint(x, y, w.backgroundColour);
  }
  run.finish();
}

void insertWidthPoints(Model& m, const WidthPoint* points, int count, int z) {
  const World& w = m.world;
  if (z < 0 || z >= w.worldDepth) return;
  const int width = w.worldWidth;
  const int height = w.worldHeight;
  const Colour background = w.backgroundColour;
  if (!keepsPoints(m)) {
    for (int i = 0; i < count; ++i) {
      const WidthPoint& p = points[i];
      if (p.x < 0 || p.x >= width || p.y < 0 || p.y >= height) continue;
      writePixel(m, p.x, p.y, p.edge ? background : p.colour);
    }
    return;
  }
  PoolRun run(m);
  auto insertAll = [&]<bool kSteady>() {
    for (int i = 0; i < count; ++i) {
      const WidthPoint& p = points[i];
      if (static_cast<unsigned>(p.x) >= static_cast<unsigned>(width) ||
          static_cast<unsigned>(p.y) >= static_cast<unsigned>(height)) {
        continue;
      }
      // An edge point shows only where it covers another point; a thickness
      // point wherever it is the nearest.
      const uint8_t index =
          p.edge ? 0 : static_cast<uint8_t>((p.colourIndex & kColourIndexMask) | kThickPoint);
      const Shown shown = run.link<kSteady, false>(p.x, p.y, z, index, 0);
      if (shown == Shown::FirstOfMany || (shown == Shown::FirstOfEmpty && !p.edge)) {
        run.paint<kSteady>(p.x, p.y, p.edge ? background : p.colour);
      }
    }
  };
  if (run.steady(count)) {
    insertAll.operator()<true>();
  } else {
    insertAll.operator()<false>();
  }
  run.finish();
}

namespace {

// Where a run's points lie: the coordinate across the run, wrapped once,
// and each offset along it.
template <bool kAlongY>
struct RunAxis {
  RunAxis(const World& w, const WidthRun& r)
      : width(w.worldWidth),
        height(w.worldHeight),
        extent(kAlongY ? height : width),
        fixed(kAlongY ? wrapOnce(r.x, width) : wrapOnce(r.y, height)),
        along(kAlongY ? r.y : r.x) {}
  int at(int offset) const { return wrapOnce(along + offset, extent); }
  int x(int v) const { return kAlongY ? fixed : v; }
  int y(int v) const { return kAlongY ? v : fixed; }

  int width;
  int height;
  int extent;
  int fixed;
  int along;
};

template <bool kAlongY>
int listRun(const World& w, const WidthRun& r, int inner, WidthPoint* out) {
  const RunAxis<kAlongY> a(w, r);
  int count = 0;
  for (int o = -inner - 1; o <= inner + 1; ++o) {
    if (o == 0) continue;
    const int v = a.at(o);
    out[count++] = {a.x(v), a.y(v), false, r.colour, r.colourIndex};
  }
  out[0].edge = true;
  out[count - 1].edge = true;
  return count;
}

}  // namespace

int widthRunPoints(const World& w, const WidthRun& r, WidthPoint* out) {
  const int inner = std::clamp(r.inner, 0, kMaxWidthInner);
  return r.alongY ? listRun<true>(w, r, inner, out) : listRun<false>(w, r, inner, out);
}

namespace {

// One point of a steady run that does not wrap, at offset o from the
// run's centre: an edge point shows only where it covers another point, a
// thickness point wherever it is the nearest.
template <bool kEdge, bool kAlongY>
[[gnu::always_inline]] inline void linkPlacedPoint(PoolRun& run, const RunAxis<kAlongY>& a,
                                                   size_t centre, ptrdiff_t step, int o, int z,
                                                   uint8_t index, Colour colour) {
  const int v = a.along + o;
  const size_t place = centre + o * step;
  const Shown shown = run.linkAt<true, false>(place, a.x(v), a.y(v), z, index, 0);
  if (kEdge ? shown == Shown::FirstOfMany : shown != Shown::Hidden) run.paintAt(place, colour);
}

// insertWidthRun for a run that PoolRun::steady allows, with no list of
// points made first.
template <bool kAlongY>
void linkSteadyRun(const World& w, PoolRun& run, const WidthRun& r, int inner, int z) {
  const RunAxis<kAlongY> a(w, r);
  if (static_cast<unsigned>(a.fixed) >= static_cast<unsigned>(kAlongY ? a.width : a.height)) return;
  const Colour background = w.backgroundColour;
  const uint8_t thick = static_cast<uint8_t>((r.colourIndex & kColourIndexMask) | kThickPoint);
  if (a.along - inner - 1 >= 0 && a.along + inner + 1 < a.extent) {
    // Nothing wraps: the points' places follow each other by one step.
    const ptrdiff_t step = kAlongY ? static_cast<ptrdiff_t>(run.rowStep()) : 1;
    const size_t centre = run.cellIndex(a.x(a.along), a.y(a.along));
    linkPlacedPoint<true>(run, a, centre, step, -inner - 1, z, 0, background);
    for (int o = -inner; o < 0; ++o)
      linkPlacedPoint<false>(run, a, centre, step, o, z, thick, r.colour);
    for (int o = 1; o <= inner; ++o)
      linkPlacedPoint<false>(run, a, centre, step, o, z, thick, r.colour);
    linkPlacedPoint<true>(run, a, centre, step, inner + 1, z, 0, background);
    return;
  }
  for (int o = -inner - 1; o <= inner + 1; ++o) {
    if (o == 0) continue;
    const int v = a.at(o);
    if (static_cast<unsigned>(v) >= static_cast<unsigned>(a.extent)) continue;
    const int x = a.x(v);
    const int y = a.y(v);
    const bool edge = o == -inner - 1 || o == inner + 1;
    const Shown shown = run.link<true, false>(x, y, z, edge ? 0 : thick, 0);
    if (shown == Shown::FirstOfMany || (shown == Shown::FirstOfEmpty && !edge)) {
      run.paint<true>(x, y, edge ? background : r.colour);
    }
  }
}

// Links a run with kEyes points at each offset through link(run, inner,
// along y) when PoolRun::steady allows it; false, with nothing done, when not.
template <int kEyes, class Link>
bool linkedSteadily(Model& m, const WidthRun& r, int z, Link&& link) {
  const World& w = m.world;
  if (z < 0 || z >= w.worldDepth || !keepsPoints(m)) return false;
  const int inner = std::clamp(r.inner, 0, kMaxWidthInner);
  PoolRun run(m);
  if (!run.steady(kEyes * (2 * inner + 2))) return false;
  if (r.alongY) {
    link(run, inner, std::true_type{});
  } else {
    link(run, inner, std::false_type{});
  }
  run.finish();
  return true;
}

}  // namespace

namespace {

// insertWidthPoints of a run where no depth is kept, when nothing of it
// wraps and every point goes to the surface alone: one row or column
// written straight; false, with nothing done, otherwise.
bool drewStraight(Model& m, const WidthRun& r, int z) {
  const World& w = m.world;
  WorldSurface& s = m.behaviour.surface;
  const int width = w.worldWidth;
  const int height = w.worldHeight;
  const int inner = std::clamp(r.inner, 0, kMaxWidthInner);
  const int extent = r.alongY ? height : width;
  const int fixed = r.alongY ? wrapOnce(r.x, width) : wrapOnce(r.y, height);
  const int along = r.alongY ? r.y : r.x;
  if (z < 0 || z >= w.worldDepth || s.width != width || s.height != height ||
      windowShowsPixels(m) ||
      static_cast<unsigned>(fixed) >= static_cast<unsigned>(r.alongY ? width : height) ||
      along - inner - 1 < 0 || along + inner + 1 >= extent) {
    return false;
  }
  const Colour background = w.backgroundColour;
  const ptrdiff_t step = r.alongY ? width : 1;
  Colour* const centre = s.pixels.data() + (r.alongY ? static_cast<size_t>(along) * width + fixed
                                                     : static_cast<size_t>(fixed) * width + along);
  centre[(-inner - 1) * step] = background;
  for (int o = -inner; o < 0; ++o) centre[o * step] = r.colour;
  for (int o = 1; o <= inner; ++o) centre[o * step] = r.colour;
  centre[(inner + 1) * step] = background;
  s.writes += static_cast<uint64_t>(2 * inner + 2);
  return true;
}

}  // namespace

void insertWidthRun(Model& m, const WidthRun& r, int z) {
  const World& w = m.world;
  if (!keepsPoints(m)) {
    if (drewStraight(m, r, z)) return;
  } else if (linkedSteadily<1>(m, r, z, [&](PoolRun& run, int inner, auto alongY) {
               linkSteadyRun<decltype(alongY)::value>(w, run, r, inner, z);
             })) {
    return;
  }
  WidthPoint points[2 * kMaxWidthInner + 2];
  insertWidthPoints(m, points, widthRunPoints(w, r, points), z);
}

namespace {

// Both eyes' points of one offset of a steady stereo run, the left first:
// an edge point shows only where it covers another point, a thickness point
// wherever it is the nearest.
template <bool kEdge, bool kAlongY>
[[gnu::always_inline]] inline void linkEyePair(PoolRun& run, const int (&xs)[2], int y, int z,
                                               const uint8_t (&index)[2], const Colour (&colour)[2],
                                               const RunAxis<kAlongY>& a) {
  if (static_cast<unsigned>(y) >= static_cast<unsigned>(a.height)) return;
  for (int e = 0; e < 2; ++e) {
    const int x = xs[e];
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(a.width)) continue;
    const Shown shown = run.link<true, false>(x, y, z, index[e], 0);
    if (kEdge ? shown == Shown::FirstOfMany : shown != Shown::Hidden)
      run.paint<true>(x, y, colour[e]);
  }
}

template <bool kAlongY>
void linkSteadyStereoRun(const World& w, PoolRun& run, const WidthRun& r, int inner, int z) {
  const RunAxis<kAlongY> a(w, r);
  const Colour background = w.backgroundColour;
  Eye pair[2];
  eyes(w, pair);
  uint8_t thick[2];
  int shifted[2] = {0, 0};
  for (int e = 0; e < 2; ++e) {
    thick[e] = static_cast<uint8_t>((pair[e].colourIndex & kColourIndexMask) | kThickPoint);
    if (kAlongY) shifted[e] = stereoShift(w, a.fixed, z, pair[e].x);
  }
  // Across x every point has its own shift, each a division: worked out
  // first, where the divisions can overlap, rather than between links.
  int shiftedAt[2 * kMaxWidthInner + 3][2];
  if (!kAlongY) {
    for (int o = -inner - 1; o <= inner + 1; ++o) {
      const int v = a.at(o);
      for (int e = 0; e < 2; ++e) shiftedAt[o + inner + 1][e] = stereoShift(w, v, z, pair[e].x);
    }
  }
  const uint8_t edgeIndex[2] = {0, 0};
  const Colour edgeColour[2] = {background, background};
  const Colour colour[2] = {pair[0].colour, pair[1].colour};
  auto xsAt = [&](int o) -> const int(&)[2] {
    return kAlongY ? shifted : shiftedAt[o + inner + 1];
  };
  auto yAt = [&](int o) { return a.y(a.at(o)); };
  // The same order as offset by offset with the edges at both ends, with
  // which points are edges known where they are linked.
  linkEyePair<true>(run, xsAt(-inner - 1), yAt(-inner - 1), z, edgeIndex, edgeColour, a);
  for (int o = -inner; o < 0; ++o) linkEyePair<false>(run, xsAt(o), yAt(o), z, thick, colour, a);
  for (int o = 1; o <= inner; ++o) linkEyePair<false>(run, xsAt(o), yAt(o), z, thick, colour, a);
  linkEyePair<true>(run, xsAt(inner + 1), yAt(inner + 1), z, edgeIndex, edgeColour, a);
}

}  // namespace

void insertStereoWidthRun(Model& m, const WidthRun& r, int z) {
  const World& w = m.world;
  if (linkedSteadily<2>(m, r, z, [&](PoolRun& run, int inner, auto alongY) {
        linkSteadyStereoRun<decltype(alongY)::value>(w, run, r, inner, z);
      })) {
    return;
  }
  WidthPoint points[2 * kMaxWidthInner + 2];
  const int count = widthRunPoints(w, r, points);
  WidthPoint pairs[2 * (2 * kMaxWidthInner + 2)];
  stereoWidthPoints(m, points, count, z, r.alongY, pairs);
  insertWidthPoints(m, pairs, 2 * count, z);
}

void lookupPoint3d(Model& m, int x, int y, int z, Tumbit& t) {
  t.seenColour = m.world.backgroundColour;
  Trail3dState& s = m.behaviour.trail3d;
  if (!poolReady(s) || !insideWorld(m.world, x, y, z)) return;
  const uint16_t newest = indexAt(s, x, y);
  if (newest == kNoPoint) return;
  const TrailPoint* pool = s.pool.get();
  // Nothing on the pixel is nearer than its nearest point.
  if (z < nearestZ(pool[newest])) return;
  const size_t place = static_cast<size_t>(y) * s.indexWidth + x;
  if (s.sensedKept > 0) {
    const unsigned slot = sensedSlot(place);
    if (s.sensedPixel[slot] == place + 1 && z < kSensedDepths &&
        (sensedWord(sensedDepthsOf(s, slot), z) & sensedBit(z)) == 0) {
      return;
    }
  }
  // The newest sensed point at z: the first met from the newest end.
  int walked = 0;
  for (uint16_t p = newest; p != kNoPoint; p = pool[p].older) {
    const TrailPoint& point = pool[p];
    if (point.z == z && sensedColourIndex(point.colourIndex)) {
      t.seenColour = pointColour(m, point.colourIndex);
      return;
    }
    ++walked;
  }
  // None: a crowded pixel keeps its depths, so that the next such lookup
  // ends here (its old bits, of points gone since, are dropped).
  if (walked < kSensedWorthKeeping || !s.sensedPixel || s.sensedFrozen) return;
  const unsigned slot = sensedSlot(place);
  uint64_t* const mine = sensedDepthsOf(s, slot);
  std::fill_n(mine, kSensedWords, uint64_t{0});
  if (s.sensedPixel[slot] != 0) {
    s.sensedPixel[slot] = 0;
    --s.sensedKept;
  }
  for (uint16_t p = newest; p != kNoPoint; p = pool[p].older) {
    const TrailPoint& point = pool[p];
    if (!sensedColourIndex(point.colourIndex)) continue;
    // A depth beyond the bits cannot be told apart: the pixel goes unkept.
    if (point.z < 0 || point.z >= kSensedDepths) return;
    sensedWord(mine, point.z) |= sensedBit(point.z);
  }
  s.sensedPixel[slot] = static_cast<uint32_t>(place + 1);
  ++s.sensedKept;
}

}  // namespace tumbits
