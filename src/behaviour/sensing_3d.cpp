/*
 * Settles a 3D step in two stages linked by colourClass. The commit either moves the Tumbit or
 * marks it with the wall class, and sensing reads that mark to choose the wall colour or a lookup
 * at the new position. Sensing must therefore follow the commit.
 */
#include "behaviour/sensing_3d.h"

#include "behaviour/depth_index.h"
#include "behaviour/sensing.h"
#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {
namespace {

constexpr uint8_t kWallClass = 6;

int16_t wrapCoord(int v, int extent) {
  return static_cast<int16_t>(wrapOnce(v, extent));
}

bool within(int v, int low, int high) {
  return v >= low && v <= high;
}

}  // namespace

void commitMove3d(Model& m, Tumbit& t) {
  const World& w = m.world;
  const Point3& c = t.candidatePosition;
  if (w.wrapped) {
    t.position.x = wrapCoord(c.x, w.worldWidth);
    t.position.y = wrapCoord(c.y, w.worldHeight);
    if (w.depthWrapped) {
      t.position.z = wrapCoord(c.z, w.worldDepth);
    } else if (within(c.z, w.wallLow.z, w.wallHigh.z)) {
      t.position.z = c.z;
    } else {
      t.colourClass = kWallClass;
    }
    return;
  }
  if (!within(c.x, w.wallLow.x, w.wallHigh.x) || !within(c.y, w.wallLow.y, w.wallHigh.y) ||
      !within(c.z, w.wallLow.z, w.wallHigh.z)) {
    // One coordinate out of range rejects the whole move: position keeps all three old values, so
    // there is no sliding along a wall.
    t.colourClass = kWallClass;
    return;
  }
  t.position = c;
}

void senseAndEat3d(Model& m, Tumbit& t) {
  if (t.colourClass == kWallClass) {
    t.seenColour = m.world.wallColour;
  } else {
    lookupPoint3d(m, t.position.x, t.position.y, t.position.z, t);
  }
  eat(m, t);
}

}  // namespace tumbits
