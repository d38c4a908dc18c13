#pragma once
// The 3D bench world: 27 Turmites drawing depth-scaled lines (up to 17 pool
// points per line step) into the limited, depth-sorted trail pool.

#include <memory>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "genetics/colony_setup.h"

namespace tumbits::bench {

inline std::unique_ptr<Model> turmites3d(uint16_t poolLength, bool stereo) {
  auto m = std::make_unique<Model>();
  startUp(*m, {1010, 700}, 1234);
  uint8_t targets[3] = {9, 9, 9};
  setPopulations(*m, targets);
  m->world.threeD = 1;
  m->world.stereoView = stereo ? 1 : 0;
  m->world.trailLimited3d = 1;
  m->world.trailLength3d = poolLength;
  rebuildWorldBuffers(*m);
  for (int i = 0; i < m->world.population; ++i) {
    Tumbit& t = m->atOrder(i);
    t.tumbitType = kTurmite;
    t.trailLines = 4;
    setWindrose(*m, t);
    setTumbitType(*m, t);
    express(*m, t);
  }
  clearWorld(*m);
  return m;
}

}  // namespace tumbits::bench
