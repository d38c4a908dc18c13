#pragma once
// Started worlds switched to three dimensions, and helpers to inspect the
// trail points on each pixel.

#include <algorithm>
#include <memory>
#include <string>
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

// The pool numbers on pixel (x, y) in the order they were put there, the
// oldest first.
inline std::vector<uint16_t> pointsInOrderOn(const Model& m, int x, int y) {
  const Trail3dState& s = m.behaviour.trail3d;
  std::vector<uint16_t> out;
  for (uint16_t p = s.depthIndex[static_cast<size_t>(y) * s.indexWidth + x];
       p != kNoPoint && out.size() <= kTrailPoolEntries; p = s.pool[p].older) {
    out.push_back(p);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// The pool numbers on pixel (x, y) by depth: the nearest first, a newer
// point before older ones of the same depth.
inline std::vector<uint16_t> pointsOn(const Model& m, int x, int y) {
  std::vector<uint16_t> out = pointsInOrderOn(m, x, y);
  std::reverse(out.begin(), out.end());
  const TrailPoint* pool = m.behaviour.trail3d.pool.get();
  std::stable_sort(out.begin(), out.end(),
                   [&](uint16_t a, uint16_t b) { return pool[a].z < pool[b].z; });
  return out;
}

// What is wrong with pixel (x, y)'s list, or nothing: the index names the
// newest point, each point links to its neighbours both ways and lies on
// this pixel, the newest holds the depth of the nearest, and the candidates
// (the points with no newer one at their depth or nearer) are linked to each
// other both ways, oldest to newest, while no other point is marked as one.
inline std::string listFault(const Model& m, int x, int y) {
  const TrailPoint* pool = m.behaviour.trail3d.pool.get();
  const std::vector<uint16_t> order = pointsInOrderOn(m, x, y);
  if (order.size() > kTrailPoolEntries) return "a list that does not end";
  const std::vector<uint16_t> byDepth = pointsOn(m, x, y);
  // The candidates, worked out from the depths alone.
  std::vector<uint16_t> candidates;
  int frontZ = 1 << 20;
  for (size_t i = order.size(); i-- > 0;) {
    if (pool[order[i]].z < frontZ) {
      candidates.insert(candidates.begin(), order[i]);
      frontZ = pool[order[i]].z;
    }
  }
  if (!order.empty() && candidates.front() != byDepth[0]) {
    return "the oldest candidate is not the nearest";
  }
  for (size_t i = 0; i < order.size(); ++i) {
    const TrailPoint& e = pool[order[i]];
    const std::string at = "entry " + std::to_string(order[i]) + ": ";
    if (e.x != x || e.y != y) return at + "on another pixel";
    if (e.older != (i == 0 ? kNoPoint : order[i - 1])) return at + "wrong older link";
    if (e.newer != (i + 1 == order.size() ? kNoPoint : order[i + 1])) {
      return at + "wrong newer link";
    }
    const auto c = std::find(candidates.begin(), candidates.end(), order[i]);
    const bool newest = i + 1 == order.size();
    if (newest && nearestZ(e) != pool[byDepth[0]].z) {
      return at + "the newest holds the wrong depth";
    }
    if (c == candidates.end()) {
      if (e.farther != kNoPoint) return at + "marked as a candidate";
      continue;
    }
    if (e.nearer != (c == candidates.begin() ? kNoPoint : *(c - 1))) {
      return at + "wrong nearer candidate";
    }
    if (!newest && e.farther != *(c + 1)) return at + "wrong farther candidate";
  }
  return "";
}

// Each pool entry's successor in its pixel's depth order (kNoPoint for the
// farthest point and for entries on no list).
inline std::vector<uint16_t> nextByDepth(const Model& m) {
  const Trail3dState& s = m.behaviour.trail3d;
  std::vector<uint16_t> next(kTrailPoolEntries, kNoPoint);
  for (int y = 0; y < s.indexHeight; ++y) {
    for (int x = 0; x < s.indexWidth; ++x) {
      const std::vector<uint16_t> points = pointsOn(m, x, y);
      for (size_t i = 0; i + 1 < points.size(); ++i) next[points[i]] = points[i + 1];
    }
  }
  return next;
}

inline const TrailPoint& poolEntry(const Model& m, uint16_t n) {
  return m.behaviour.trail3d.pool[n];
}

}  // namespace tumbits::testing
