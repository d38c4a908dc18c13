#pragma once
// Small worlds of boid-like Tumbits placed by hand, for the geometry tests.

#include <memory>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/model.h"
#include "genetics/colony_setup.h"

namespace tumbits::testing {

// 630 x 500 gives a world 648 x 504 (the next multiples of 24 above).
inline constexpr ScreenMetrics kSmallScreen{630, 500};

// A started world with the given colony sizes, every active Tumbit of the
// given type heading along +x, seeing all around, tracking two neighbours.
inline std::unique_ptr<Model> flockOf(uint8_t green, uint8_t red, uint8_t blue,
                                      uint8_t type = kBoid) {
  auto m = std::make_unique<Model>();
  startUp(*m, kSmallScreen, 4321);
  uint8_t targets[3] = {green, red, blue};
  setPopulations(*m, targets);
  for (int i = 0; i < m->world.population; ++i) {
    Tumbit& t = m->atOrder(i);
    t.tumbitType = type;
    setTumbitType(*m, t);
    t.velocity = Vector3(1, 0, 0);
    t.viewCosine = -1.0f;
    t.tracksSecondNeighbour = 1;
  }
  return m;
}

inline void place(Tumbit& t, int x, int y, int z = 0) {
  t.position = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

}  // namespace tumbits::testing
