#pragma once
// A world whose genomes change all the time: every slot active as a Boid,
// the colonies crossing at every hit, recruiting each other and breeding
// every few cycles with every bit-flip level on. For tests of what watches
// the genomes (the lineage record and its readers).

#include "behaviour/tumbit_setup.h"
#include "core/model.h"
#include "genetics/colony_setup.h"

namespace tumbits::testing {

inline void makeBreedingFlock(Model& m, uint16_t cyclesBetweenBreeding) {
  uint8_t targets[kColonies] = {9, 9, 9};
  setPopulations(m, targets);
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    t.tumbitType = kBoid;
    setTumbitType(m, t);
  }
  for (Colony& c : m.colonies) {
    c.cyclesBetweenBreeding = cyclesBetweenBreeding;
    c.endogamy = 1;
    c.exogamy = 1;
    c.preyRecruitment = 1;
    c.sex = 4;
    c.mutating = 4;
    c.boidHitRadius = 40;
  }
}

}  // namespace tumbits::testing
