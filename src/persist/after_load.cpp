#include "persist/after_load.h"

#include "behaviour/population.h"
#include "behaviour/sensing.h"
#include "behaviour/tumbit_setup.h"
#include "ca/ca_palette.h"
#include "ca/cellular_automaton.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "genetics/lineage.h"

namespace tumbits {
namespace {

// A state equal to iq is kept (the file may hold it), but row 100 lies past
// the turmite tables, so no state of 100 or more survives.
void settleState(Tumbit& t) {
  if (t.state > t.iq || t.state >= kMaxIq) t.state = 0;
}

}  // namespace

void afterLoad(Model& m) {
  World& w = m.world;
  m.rng.setSeed(w.seed);

  bool active[kSlots] = {};
  for (int i = 0; i < w.population; ++i) active[w.order[i]] = true;
  int next = w.population;
  for (int s = 0; s < kSlots; ++s) {
    if (!active[s]) w.order[next++] = static_cast<uint8_t>(s);
  }
  for (int i = 0; i < kSlots; ++i) m.tumbits[w.order[i]].orderIndex = static_cast<uint8_t>(i);

  w.isolated = 0;
  if (w.threeD) w.caMode = kCaOff;

  if (w.trailLength3d > kTrailPoolEntries) {
    w.trailLength3d = kPermanentTrail3d;
    w.trailLimited3d = 0;
  } else {
    w.trailLimited3d = 1;
  }

  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    col.breedingOn = col.cyclesBetweenBreeding < 16383 ? 1 : 0;
    if (w.trailPixels[c] > kTrailRingEntries) {
      w.trailPixels[c] = kPermanentTrail2d;
      w.trailLimited[c] = 0;
    } else {
      w.trailLimited[c] = 1;
    }
    col.averageScore = 0;
  }

  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    settleState(t);
    refreshColonyLinks(m, t);
    setTumbitType(m, t);
    setWindrose(m, t);
    express(m, t);
    t.score = 0;
  }
  for (int i = w.population; i < kSlots; ++i) {
    Tumbit& t = m.atOrder(i);
    settleState(t);
    t.colony = kNoColony;
  }

  refreshEatValues(m);
  resetBreedingCounters(m);
  w.selectedTumbit = w.order[0];
}

void afterIndividualLoad(Model& m, Tumbit& t) {
  if (t.iq > kMaxIq) t.iq = kMaxIq;
  settleState(t);
  setTumbitType(m, t);
  setWindrose(m, t);
  express(m, t);
  const LineageScope origin(m, LineageOrigin::Load);
  noteLineage(m, t, LineageOperator::Genes, 0);
}

void rebuildWorldAndCa(Model& m, bool blankCa) {
  rebuildWorldBuffers(m);
  // rebuildCa keeps the palette choice held before selectRule installs the
  // rule's own, so a user's choice survives the load or the roll.
  rebuildCa(m, blankCa ? CaCells::Blank : CaCells::Seed);
}

}  // namespace tumbits
