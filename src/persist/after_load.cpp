#include "persist/after_load.h"

#include <cstring>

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

namespace {

// The heading a flyer takes after a load: the unit vector of the direction
// the file gives (the file keeps no heading of its own), so that it depends
// on nothing from before the load and draws nothing.
Vector3 headingOf(const Tumbit& t, bool threeD) {
  if (t.directionCount == 0 || t.direction >= t.directionCount) return Vector3(1.0f, 0.0f, 0.0f);
  Vector3 v(static_cast<float>(t.directionTable[0][t.direction]),
            static_cast<float>(t.directionTable[1][t.direction]),
            threeD ? static_cast<float>(t.directionTable[2][t.direction]) : 0.0f);
  if (v == Vector3()) return Vector3(1.0f, 0.0f, 0.0f);
  return v.normalize();
}

void restartMotion(Model& m, Tumbit& t) {
  // What the last move and sensing left (the next cycle's first step rolls
  // the remembered places, direction and heading forward from the file's).
  // A boid pushed from a wall reads the last cycle's candidate.
  t.candidatePosition = t.movePosition;
  t.neighbourState = 0;
  t.seenColour = 0;
  t.colourClass = 0;
  t.neighbourClass = 1;
  t.penColour = 0;
  t.ateTumbit = 0;
  t.lastAte = 0;
  t.lastScore = 0;
  t.trailColour = 0;
  t.nodeColour = 0;
  // The mix colours stay: they are the colony's (refreshColonyLinks has just
  // set them), and only a change of colony sets them again.
  t.bodyShown = 0;
  t.bodyIconShown = 0;
  // The fitness measures and the fraction of a bit flip carried to the
  // next mutation.
  t.fitness = 0.0;
  t.mutationCarry = 0.0f;
  t.motionAnchor = t.position;
  t.motionSlack = 1;
  std::memset(t.turnHistogram, 0, kMaxDirections * sizeof t.turnHistogram[0]);
  t.entropy = 0.0f;
  t.lastEntropy = 0.0f;
  // A flyer's heading and speed, and what the neighbour geometry finds anew
  // each cycle.
  t.velocity = headingOf(t, m.world.threeD != 0);
  t.currentSpeed = 1.0f;
  t.flockCentre = Vector3();
  // A Tumbit's own entry in its rows is never computed (an Owl without a
  // second neighbour reads it): it starts as at start-up, not as whatever
  // place in the order the slot had before the load.
  m.neighbourRows[t.slot] = NeighbourRows();
  // As at start-up: a flyer stepped before the geometry first runs (its
  // kind just bound) meets the slot before it, never a missing neighbour.
  t.nearest = &m.tumbits[t.slot == 0 ? 1 : t.slot - 1];
  t.secondNearest = nullptr;
  t.nearestDistance = 0.0f;
  t.secondDistance = 0.0f;
}

}  // namespace

void afterExperimentLoad(Model& m) {
  // Past the file's genes a genome holds zeros, not what the slot held
  // before: the expression of a boid's traits, crossover (which exchanges
  // bytes up to the longer partner's length) and a larger IQ all read there.
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    if (t.genomeLength < kGenomeBytes) {
      std::memset(t.genome + t.genomeLength, 0, static_cast<size_t>(kGenomeBytes - t.genomeLength));
    }
  }
  afterLoad(m);
  // A running CA with Tumbits steps on the same cycles as in a fresh run.
  m.world.caStepCounter = 0;
  for (int i = 0; i < m.world.population; ++i) restartMotion(m, m.atOrder(i));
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
