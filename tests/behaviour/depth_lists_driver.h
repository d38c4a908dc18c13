#pragma once
// Random insertions of every kind into the 3D trail pool, for tests that
// hold the pool against a model of it: each insertion is made in the model
// and handed, point by point in the order the pool takes them, to the test.

#include <cstdint>

#include "behaviour/depth_index.h"
#include "core/model.h"
#include "core/rng.h"

namespace tumbits::testing {

enum class Kind : uint8_t { Point, Thick, Edge };

// Where the points fall: x and y in a patch, z among a few depths from z0.
struct Patch {
  int left;
  int top;
  int width;
  int height;
  int z0;
  int depths;
};

// One correction into 0..extent-1, as every coordinate of a line's width is
// wrapped.
inline int wrapped(int v, int extent) {
  if (v < 0) return v + extent;
  if (v >= extent) return v - extent;
  return v;
}

// Into is called as into(x, y, z, kind, colourIndex, colour) for each point,
// also for those outside the world, which the pool ignores.
template <class Into>
class RandomInsertions {
 public:
  RandomInsertions(Model& m, Rng& rng, const Patch& patch, Into into)
      : m_(m), rng_(rng), patch_(patch), into_(into) {}

  int anyX() { return patch_.left + rng_.below(static_cast<uint16_t>(patch_.width)); }
  int anyY() { return patch_.top + rng_.below(static_cast<uint16_t>(patch_.height)); }
  int anyZ() { return patch_.z0 + rng_.below(static_cast<uint16_t>(patch_.depths)); }
  uint8_t anyIndex() { return static_cast<uint8_t>(1 + rng_.below(15)); }
  Colour base(uint8_t index) const { return m_.behaviour.baseColors[index]; }

  // A trail point of T's own pen.
  void point(Tumbit& t) {
    const int x = anyX(), y = anyY(), z = anyZ();
    t.penColour = anyIndex();
    insertPoint(m_, x, y, z, base(t.penColour), t);
    into_(x, y, z, Kind::Point, t.penColour, base(t.penColour));
  }

  void thick() {
    const int x = anyX(), y = anyY(), z = anyZ();
    const uint8_t index = anyIndex();
    insertThickPoint(m_, x, y, z, base(index), index);
    into_(x, y, z, Kind::Thick, index, base(index));
  }

  void edge() {
    const int x = anyX(), y = anyY(), z = anyZ();
    insertEdgePoint(m_, x, y, z);
    into_(x, y, z, Kind::Edge, 0, 0);
  }

  // One step of a wide line described by its run: edges at both ends,
  // thickness between, along one axis, wrapping at the world's edges.
  void widthRun(int innerBelow) {
    const WidthRun run{anyX(),
                       anyY(),
                       rng_.below(2) == 0,
                       static_cast<int>(rng_.below(static_cast<uint16_t>(innerBelow))),
                       0,
                       anyIndex()};
    const WidthRun coloured{run.x,          run.y, run.alongY, run.inner, base(run.colourIndex),
                            run.colourIndex};
    const int z = anyZ();
    insertWidthRun(m_, coloured, z);
    for (int o = -run.inner - 1; o <= run.inner + 1; ++o) {
      if (o == 0) continue;
      const bool edge = o == -run.inner - 1 || o == run.inner + 1;
      const int x = wrapped(run.alongY ? run.x : run.x + o, m_.world.worldWidth);
      const int y = wrapped(run.alongY ? run.y + o : run.y, m_.world.worldHeight);
      into_(x, y, z, edge ? Kind::Edge : Kind::Thick, run.colourIndex, coloured.colour);
    }
  }

  // One step of a wide line as listed width points at one depth, some of
  // them left of the world.
  void widthPoints(int countBelow) {
    WidthPoint points[2 * kMaxWidthInner + 2];
    const int count = 1 + rng_.below(static_cast<uint16_t>(countBelow));
    const int z = anyZ();
    for (int i = 0; i < count; ++i) {
      WidthPoint& p = points[i];
      p.x = rng_.below(8) == 0 ? -1 - rng_.below(3) : anyX();
      p.y = anyY();
      p.edge = rng_.below(4) == 0;
      p.colourIndex = anyIndex();
      p.colour = base(p.colourIndex);
    }
    insertWidthPoints(m_, points, count, z);
    for (int i = 0; i < count; ++i) {
      const WidthPoint& p = points[i];
      into_(p.x, p.y, z, p.edge ? Kind::Edge : Kind::Thick, p.colourIndex, p.colour);
    }
  }

 private:
  Model& m_;
  Rng& rng_;
  Patch patch_;
  Into into_;
};

}  // namespace tumbits::testing
