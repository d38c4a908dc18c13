#pragma once
// The runs of insertions into the depth lists, for depth_index.cpp and for a
// caller that hands over a run of points of its own type (insertPointRunOf).
// Everything else here is the lists' own business.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "behaviour/depth_index.h"
#include "behaviour/trails.h"
#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits::depth_lists {

inline bool insideWorld(const World& w, int x, int y, int z) {
  return x >= 0 && x < w.worldWidth && y >= 0 && y < w.worldHeight && z >= 0 && z < w.worldDepth;
}

inline bool poolReady(const Trail3dState& s) {
  return s.pool && s.depthIndex;
}

// The base colour a point is shown in when it is uncovered or sensed. Pens
// only ever hold indices of the 16-colour table; the mask keeps a stray one
// inside it.
inline Colour pointColour(const Model& m, uint8_t colourIndex) {
  return m.behaviour.baseColors[colourIndex & kColourIndexMask & (kBaseColours - 1)];
}

// Whether a point of this colour index is sensed: a pen's colour, not an
// edge (0) nor a thickness point.
inline bool sensedColourIndex(uint8_t colourIndex) {
  return static_cast<uint8_t>(colourIndex - 1) < 127;
}

inline uint16_t& indexAt(Trail3dState& s, int x, int y) {
  return s.depthIndex[static_cast<size_t>(y) * s.indexWidth + x];
}

enum class Shown : uint8_t { Hidden, FirstOfEmpty, FirstOfMany };

// One run of insertions into the pool: a line step's width points, or a
// single point. The ring position, the blocks and the surface are held here
// rather than reached through the model at every point, where each store
// into the pool would make the compiler fetch them again; finish() puts the
// ring position back.
//
// Each pixel's points are listed oldest to newest, and so are its candidates
// for the nearest (see TrailPoint); the index names the newest point, which
// knows the nearest's depth.
class PoolRun {
 public:
  explicit PoolRun(Model& m)
      : m_(m),
        pool_(m.behaviour.trail3d.pool.get()),
        index_(m.behaviour.trail3d.depthIndex.get()),
        pixels_(m.behaviour.surface.pixels.data()),
        width_(m.behaviour.trail3d.indexWidth),
        height_(m.behaviour.trail3d.indexHeight),
        length_(static_cast<unsigned>(trailPoolLength(m))),
        at_(m.world.trailPoolIndex),
        full_(m.world.trailPoolFull != 0),
        mirror_(windowShowsPixels(m)),
        // The surface and the index are both sized from the world; should
        // they ever differ, every pixel goes the careful way.
        direct_(m.behaviour.surface.width == width_ && m.behaviour.surface.height == height_ &&
                m.world.worldWidth == width_ && m.world.worldHeight == height_) {}

  void finish() {
    m_.world.trailPoolIndex = static_cast<uint16_t>(at_);
    m_.world.trailPoolFull = full_ ? 1 : 0;
    m_.behaviour.surface.writes += writes_;
  }

  // Whether the next `count` insertions all find the ring full and do not
  // reach its end, and the pixels go to the surface alone: then link<true>
  // and paint<true> may leave out what that settles.
  bool steady(int count) const {
    return full_ && direct_ && !mirror_ && at_ + static_cast<unsigned>(count) < length_;
  }

  // Takes the next ring entry for a point at (x, y, z), inside the world,
  // and links it into its pixel's list.
  // kMayNote false: the caller knows no pixel's sensed depths are kept, or
  // links only thickness and edge points, which are never sensed.
  template <bool kSteady = false, bool kMayNote = true>
  [[gnu::always_inline]] inline Shown link(int x, int y, int z, uint8_t colourIndex,
                                           uint8_t bodyMark) {
    return linkAt<kSteady, kMayNote>(cellIndex(x, y), x, y, z, colourIndex, bodyMark);
  }
  // link, with the pixel's place in the index (and the surface) known.
  template <bool kSteady = false, bool kMayNote = true>
  [[gnu::always_inline]] inline Shown linkAt(size_t place, int x, int y, int z, uint8_t colourIndex,
                                             uint8_t bodyMark) {
    if (!kSteady && at_ >= static_cast<unsigned>(kTrailPoolEntries)) at_ = 0;
    const uint16_t n = static_cast<uint16_t>(at_);
    if (kSteady || full_) freeOldest<kSteady>(n);
    if (kMayNote && m_.behaviour.trail3d.sensedKept != 0 && sensedColourIndex(colourIndex)) {
      noteSensed(place, z);
    }

    uint16_t& newestOfPixel = index_[place];
    const uint16_t w = newestOfPixel;
    newestOfPixel = n;
    if (w == kNoPoint) {
      write<kSteady>(n, x, y, z, kNoPoint, kNoPoint, static_cast<uint16_t>(z), bodyMark,
                     colourIndex);
      return Shown::FirstOfEmpty;
    }
    TrailPoint& newest = pool_[w];
    const uint16_t frontZ = newest.farther;
    newest.newer = n;
    // The candidates the new point covers stop being candidates, from the
    // newest back; the first it does not cover comes before it.
    uint16_t before = w;
    if (z <= newest.z) {
      newest.farther = kNoPoint;
      before = newest.nearer;
      while (before != kNoPoint && z <= pool_[before].z) {
        pool_[before].farther = kNoPoint;
        before = pool_[before].nearer;
      }
    }
    if (before == kNoPoint) {
      write<kSteady>(n, x, y, z, w, kNoPoint, static_cast<uint16_t>(z), bodyMark, colourIndex);
      return Shown::FirstOfMany;
    }
    pool_[before].farther = n;
    write<kSteady>(n, x, y, z, w, before, frontZ, bodyMark, colourIndex);
    return Shown::Hidden;
  }

  // writePixel for a pixel inside the world, with the window's state as it
  // was when the run began.
  template <bool kSteady = false>
  [[gnu::always_inline]] inline void paint(int x, int y, Colour c) {
    if (!kSteady && !direct_) {
      writePixel(m_, x, y, c);
      return;
    }
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x] = c;
    ++writes_;
    if (!kSteady && mirror_) mirrorPixel(m_, x, y, c);
  }

  // Where pixel (x, y) is in the index, and in the surface when direct; a
  // row further on is rowStep() further.
  size_t rowStep() const { return static_cast<size_t>(width_); }
  size_t cellIndex(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  // paint<true> at a place cellIndex gave.
  [[gnu::always_inline]] inline void paintAt(size_t place, Colour c) {
    pixels_[place] = c;
    ++writes_;
  }

  template <bool kSteady = false>
  Colour pixel(int x, int y) const {
    if (!kSteady && !direct_) return readPixel(m_, x, y);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + x];
  }

 private:
  // A sensed point goes on the pixel at `place` while some pixel's depths
  // are kept: where that pixel's are, its depth is among them (or the pixel
  // is no longer kept).
  [[gnu::always_inline]] inline void noteSensed(size_t place, int z) {
    Trail3dState& s = m_.behaviour.trail3d;
    const unsigned slot = sensedSlot(place);
    if (s.sensedPixel[slot] != place + 1) return;
    if (static_cast<unsigned>(z) >= static_cast<unsigned>(kSensedDepths)) {
      s.sensedPixel[slot] = 0;
      --s.sensedKept;
      return;
    }
    sensedWord(sensedDepthsOf(s, slot), z) |= sensedBit(z);
  }

  // The new entry N, written whole (the freed entry is on no list, so
  // nothing read it), and the ring moves on.
  template <bool kSteady>
  [[gnu::always_inline]] inline void write(uint16_t n, int x, int y, int z, uint16_t older,
                                           uint16_t nearer, uint16_t farther, uint8_t bodyMark,
                                           uint8_t colourIndex) {
    pool_[n] = TrailPoint{static_cast<int16_t>(x),
                          static_cast<int16_t>(y),
                          static_cast<int16_t>(z),
                          older,
                          kNoPoint,
                          nearer,
                          farther,
                          bodyMark,
                          colourIndex};
    advance<kSteady>();
  }

  // The next ring entry. A ring shortened below the current position wraps
  // at once, so the position never runs past the pool.
  template <bool kSteady>
  [[gnu::always_inline]] inline void advance() {
    if (kSteady) {
      ++at_;
    } else if (at_ + 1 >= length_) {
      at_ = 0;
      full_ = true;
    } else {
      ++at_;
    }
  }

  // The entry E about to be reused leaves its pixel, showing the next nearest
  // point if it was the nearest one. Its own links are left: the new point
  // overwrites them.
  template <bool kSteady>
  [[gnu::always_inline]] inline void freeOldest(uint16_t e) {
    const TrailPoint old = pool_[e];
    if (old.bodyMark) repaintBodyArea(m_, old.x, old.y);
    if (old.farther == kOffList) return;
    const size_t place = cellIndex(old.x, old.y);
    if (old.older != kNoPoint) [[unlikely]] {
      freeOutOfTurn<kSteady>(old, place);
      return;
    }
    if (old.newer == kNoPoint) {
      // Alone, so the nearest: the pixel empties.
      index_[place] = kNoPoint;
      if (old.colourIndex != 0) paint<kSteady>(old.x, old.y, m_.world.backgroundColour);
      return;
    }
    pool_[old.newer].older = kNoPoint;
    // The oldest point is the nearest exactly when it is a candidate; behind
    // the nearest point the picture does not change.
    if (old.farther == kNoPoint) return;
    TrailPoint& front = pool_[old.farther];
    front.nearer = kNoPoint;
    pool_[index_[place]].farther = static_cast<uint16_t>(front.z);
    paint<kSteady>(old.x, old.y, pointColour(m_, front.colourIndex));
  }

  // freeOldest of a point that is not the oldest on its pixel, as after the
  // ring was shortened: the pixel's candidates are found again from its
  // points, newest first.
  template <bool kSteady>
  [[gnu::noinline]] void freeOutOfTurn(const TrailPoint& old, size_t place) {
    const bool wasNearest =
        (old.newer == kNoPoint || old.farther != kNoPoint) && old.nearer == kNoPoint;
    if (old.newer == kNoPoint) {
      index_[place] = old.older;
    } else {
      pool_[old.newer].older = old.older;
    }
    pool_[old.older].newer = old.newer;
    const uint16_t newest = index_[place];
    uint16_t front = newest;
    int frontZ = pool_[newest].z;
    pool_[newest].nearer = kNoPoint;
    for (uint16_t p = pool_[newest].older; p != kNoPoint; p = pool_[p].older) {
      TrailPoint& point = pool_[p];
      if (point.z < frontZ) {
        point.farther = front;
        point.nearer = kNoPoint;
        pool_[front].nearer = p;
        front = p;
        frontZ = point.z;
      } else {
        point.farther = kNoPoint;
      }
    }
    pool_[newest].farther = static_cast<uint16_t>(frontZ);
    if (wasNearest) paint<kSteady>(old.x, old.y, pointColour(m_, pool_[front].colourIndex));
  }

  Model& m_;
  TrailPoint* pool_;
  uint16_t* index_;
  uint32_t* pixels_;
  int width_;
  int height_;
  unsigned length_;
  unsigned at_;
  bool full_;
  bool mirror_;
  bool direct_;
  uint64_t writes_ = 0;
};

// A sensed trail point: the pending body mark goes with it, and it is drawn
// where it becomes the nearest of its pixel (unless the pixel already shows
// its colour).
template <bool kSteady = false, bool kMayNote = true>
[[gnu::always_inline]] inline void linkSensedPoint(PoolRun& run, World& w, int x, int y, int z,
                                                   uint8_t colourIndex, Colour colour) {
  const uint8_t mark = w.bodyMarkPending;
  w.bodyMarkPending = 0;
  const Shown shown = run.link<kSteady, kMayNote>(x, y, z, colourIndex, mark);
  if (shown != Shown::Hidden && run.pixel<kSteady>(x, y) != colour)
    run.paint<kSteady>(x, y, colour);
}

inline bool keepsPoints(const Model& m) {
  return m.world.trailLimited3d && poolReady(m.behaviour.trail3d);
}

// insertPointRunOf where no depth is kept: each point only drawn, over what
// the pixel showed, where it is inside the world and on the surface (read
// once, as the source's eating could otherwise be taken to change them).
template <class Source>
void drawPointRunOf(Model& m, int count, Source& source) {
  const World& w = m.world;
  WorldSurface& s = m.behaviour.surface;
  const bool mirror = windowShowsPixels(m);
  const unsigned width = static_cast<unsigned>(std::min<int>(w.worldWidth, s.width));
  const unsigned height = static_cast<unsigned>(std::min<int>(w.worldHeight, s.height));
  const unsigned depth = static_cast<unsigned>(w.worldDepth);
  const size_t stride = static_cast<size_t>(s.width);
  Colour* const pixels = s.pixels.data();
  uint64_t writes = 0;
  int x = 0, y = 0, z = 0;
  Colour colour = 0;
  for (int i = 0; i < count; ++i) {
    if (!source.point(i, x, y, z, colour)) continue;
    if (static_cast<unsigned>(x) >= width || static_cast<unsigned>(y) >= height ||
        static_cast<unsigned>(z) >= depth) {
      continue;
    }
    pixels[static_cast<size_t>(y) * stride + static_cast<unsigned>(x)] = colour;
    ++writes;
    if (mirror) mirrorPixel(m, x, y, colour);
  }
  s.writes += writes;
}

// insertPointRun with the source's own type known, so that the points of a
// final source are read in place rather than through a call each.
template <class Source>
[[gnu::always_inline]] inline void insertPointRunOf(Model& m, Tumbit& t, int count,
                                                    Source& source) {
  if (!keepsPoints(m)) {
    drawPointRunOf(m, count, source);
    return;
  }
  World& w = m.world;
  int x = 0, y = 0, z = 0;
  Colour colour = 0;
  PoolRun run(m);
  // The source may eat but never resizes the world.
  const unsigned width = static_cast<unsigned>(w.worldWidth);
  const unsigned height = static_cast<unsigned>(w.worldHeight);
  const unsigned depth = static_cast<unsigned>(w.worldDepth);
  auto linkAll = [&]<bool kSteady, bool kMayNote>() {
    for (int i = 0; i < count; ++i) {
      if (!source.point(i, x, y, z, colour)) continue;
      if (static_cast<unsigned>(x) >= width || static_cast<unsigned>(y) >= height ||
          static_cast<unsigned>(z) >= depth) {
        continue;
      }
      linkSensedPoint<kSteady, kMayNote>(run, w, x, y, z, t.penColour, colour);
    }
  };
  // At most count points are linked, so a run that is steady for count
  // stays steady whatever the source leaves out.
  const bool steady = run.steady(count);
  if (m.behaviour.trail3d.sensedKept > 0) {
    if (steady) {
      linkAll.template operator()<true, true>();
    } else {
      linkAll.template operator()<false, true>();
    }
  } else {
    // Nothing was kept as it began, so its points do not ask, and the
    // source's lookups keep nothing until it ends.
    bool& frozen = m.behaviour.trail3d.sensedFrozen;
    frozen = true;
    if (steady) {
      linkAll.template operator()<true, false>();
    } else {
      linkAll.template operator()<false, false>();
    }
    frozen = false;
  }
  run.finish();
}

}  // namespace tumbits::depth_lists
