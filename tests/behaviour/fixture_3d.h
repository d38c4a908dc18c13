#pragma once
// Started worlds switched to three dimensions, and helpers to inspect the
// depth-sorted trail points.

#include <memory>
#include <vector>

#include "behaviour/depth_index.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "commands/start_up.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "cycle/cycle.h"

namespace tumbits::testing {

// A screen whose world is 648 x 480 (depth 480).
inline constexpr ScreenMetrics kScreen648{630, 460};
// Today's full-HD screen: its world is 1944 x 1104, taller than 1023.
inline constexpr ScreenMetrics kScreenFullHd{1920, 1080};
// A wide screen whose world is wider than 2047.
inline constexpr ScreenMetrics kScreenWide{2560, 1440};

// The world goes 3D as the World dialog switches it, with a limited pool of
// the whole 64000 entries and an empty picture.
inline void enterThreeD(Model& m) {
  m.world.threeD = 1;
  rebuildWorldBuffers(m);
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    setWindrose(m, t);
    setTumbitType(m, t);
    express(m, t);
  }
  m.world.trailLimited3d = 1;
  m.world.trailLength3d = kTrailPoolEntries;
  clearWorld(m);
}

inline std::unique_ptr<Model> started3dModel(ScreenMetrics screen = kScreen648,
                                             uint16_t seed = 1234) {
  auto m = std::make_unique<Model>();
  startUp(*m, screen, seed);
  enterThreeD(*m);
  return m;
}

// The pool numbers on pixel (x, y), nearest first.
inline std::vector<uint16_t> pointsOn(const Model& m, int x, int y) {
  const Trail3dState& s = m.behaviour.trail3d;
  std::vector<uint16_t> out;
  for (uint16_t p = s.depthIndex[static_cast<size_t>(y) * s.indexWidth + x];
       p != kNoPoint && out.size() <= kTrailPoolEntries; p = s.pool[p].next) {
    out.push_back(p);
  }
  return out;
}

inline const TrailPoint& poolEntry(const Model& m, uint16_t n) {
  return m.behaviour.trail3d.pool[n];
}

}  // namespace tumbits::testing
