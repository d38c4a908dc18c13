/*
 * Moves all active Tumbits in one sweep: each body is erased while the record still holds its old
 * place, then placed and drawn again.
 */
#include "cycle/placement.h"

#include "behaviour/trails.h"
#include "behaviour/tumbit_setup.h"
#include "core/model.h"
#include "cycle/cycle.h"

namespace tumbits {

void scatterTumbits(Model& m) {
  World& w = m.world;
  rememberPositions(m);
  // g divides below, so a zero is replaced, and the default stays stored in the World. The
  // division rounds down to the grid: with g = 10 a draw of 57 becomes 50.
  if (w.placementGrid == 0) w.placementGrid = kPlacementGrid;
  const int g = w.placementGrid;
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    eraseBody(m, t);
    Point3 p;
    p.x = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.worldWidth)) / g) * g);
    p.y = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.worldHeight)) / g) * g);
    p.z = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.worldDepth)) / g) * g);
    placeAt(t, p);
    drawBody(m, t);
    t.velocity = m.rng.randomUnitVector();
  }
}

void lineUpTumbits(Model& m) {
  World& w = m.world;
  rememberPositions(m);
  const Point3 corner{w.wallLow.x, w.wallHigh.y,
                      static_cast<int16_t>((w.wallLow.z + w.wallHigh.z) / 2)};
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    eraseBody(m, t);
    placeAt(t, corner);
    drawBody(m, t);
  }
}

}  // namespace tumbits
