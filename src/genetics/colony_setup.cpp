/*
 * Sets the colonies' starting parameters and moves Tumbits in and out of colonies until the member
 * counts match the requested ones.
 */
#include "genetics/colony_setup.h"

#include "behaviour/population.h"
#include "core/model.h"
#include "genetics/operators.h"
#include "genetics/timed_breeding.h"

namespace tumbits {

void resetColonies(Model& m) {
  for (Colony& c : m.colonies) {
    // Zeroes only the count; the Tumbits and the world's population are not touched here.
    c.memberCount = 0;
    c.cyclesBetweenBreeding = 800;
    c.death = 3;
    c.sex = 1;
    c.mutating = 2;
    c.zapping = 2;
    c.transposing = 0;
    c.thingsToZap = 64;
    c.boidHitRadius = 1;
    c.exogamy = 0;
    c.endogamy = 0;
    c.preyRecruitment = 0;
    c.eatFood = 3;
    c.eatPoison = -2;
    c.eatWall = -1;
    c.eatPreyHead = 100;
    c.eatOther = 0;
    c.penalty = -20;
    c.minimumMotion = 100;
    c.targetEntropy = 20;
    c.maximumBonus = 0;
    c.breedingOn = 1;
    c.averageScore = 0;
    c.previousAverageScore = 0;
    c.fitnessSum = 0.0;
    c.breed = timedBreed;
  }
}

void setPopulations(Model& m, uint8_t targets[3]) {
  World& w = m.world;
  w.isolated = 0;
  // A zero target is left at zero: only the World dialog and the randomizer
  // call this, and both keep the sum within 27.
  while (targets[0] + targets[1] + targets[2] > kSlots) {
    for (int c = 0; c < kColonies; ++c) {
      if (targets[c] > 0) targets[c] = static_cast<uint8_t>(targets[c] - 1);
    }
  }
  if (targets[0] == 0 && targets[1] == 0 && targets[2] == 0) targets[0] = 1;

  // All departures come before any arrival, so that moving 27 Tumbits between colonies never needs
  // a 28th slot.
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    while (col.memberCount > targets[c]) {
      leavePopulation(m, m.tumbits[col.members[col.memberCount - 1]]);
    }
  }
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    while (col.memberCount < targets[c]) {
      Tumbit& s = m.tumbits[w.order[w.population]];
      // Must precede joinColony(), while the last member is still the one to copy. A colony's
      // first member keeps the traits its slot already had.
      if (col.memberCount > 0) copyTraits(m, m.tumbits[col.members[col.memberCount - 1]], s);
      joinColony(m, s, static_cast<uint8_t>(c));
    }
  }
  updateAnyBoidLike(m);
  // Rebuilds the inverse of w.order for all slots, unused ones included.
  for (int i = 0; i < kSlots; ++i) m.tumbits[w.order[i]].orderIndex = static_cast<uint8_t>(i);
}

}  // namespace tumbits
