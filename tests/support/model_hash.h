#pragma once
// A whole-model hash for tests that run one world two ways side by side and
// require the same model after every cycle: everything a cycle can change,
// in parts so that a failure says where.

#include <cinttypes>
#include <cstdio>
#include <string>

#include "core/fnv1a.h"
#include "core/model.h"

namespace tumbits::testing {

// The program's FNV-1a over values taken one by one (no padding, no
// pointers), with the model's small records and arrays spelled out.
class Hash {
 public:
  template <typename T>
  void operator()(const T& v) {
    h_.value(v);
  }
  template <typename T, size_t N>
  void operator()(const T (&a)[N]) {
    for (const T& v : a) (*this)(v);
  }
  void operator()(const Point3& p) {
    (*this)(p.x);
    (*this)(p.y);
    (*this)(p.z);
  }
  void operator()(const Vector3& v) {
    (*this)(v.x);
    (*this)(v.y);
    (*this)(v.z);
  }
  uint64_t digest() const { return h_.digest(); }

 private:
  Fnv1a64 h_;
};

// Everything a cycle can change, in parts so that a failure says where.
struct ModelHash {
  uint64_t world = 0;
  uint64_t tumbits = 0;
  uint64_t blocks = 0;
  uint64_t surface = 0;
  uint64_t ca = 0;
  uint64_t pool3d = 0;
  friend bool operator==(const ModelHash&, const ModelHash&) = default;
};

inline int slotOf(const Tumbit* t) {
  return t == nullptr ? -1 : t->slot;
}

inline ModelHash hashModel(const Model& m) {
  ModelHash r;
  const World& w = m.world;
  Hash h;
  h(w.population), h(w.order), h(w.selectedTumbit), h(w.anyBoidLike), h(w.seed);
  h(w.breedingCounters), h(w.hitMatrix), h(w.hitRows), h(w.hitPending), h(w.recruitPending);
  h(w.scoresChanged), h(w.trailLimited), h(w.trailPixels), h(w.trailRingIndex);
  h(w.trailRingFull), h(w.isolated), h(w.foodCount), h(w.poisonCount), h(w.foodPatchX);
  h(w.foodPatchY), h(w.foodPatchHalfWidth), h(w.foodPatchHalfHeight), h(w.poisonPatchX);
  h(w.poisonPatchY), h(w.poisonPatchHalfWidth), h(w.poisonPatchHalfHeight);
  h(w.bodyMarkPending), h(w.caStepCounter), h(w.wallLow), h(w.wallHigh);
  for (const Colony& c : m.colonies) {
    h(c.memberCount), h(c.members), h(c.averageScore), h(c.previousAverageScore);
    h(c.fitnessSum), h(c.breedingOn), h(c.cyclesBetweenBreeding);
  }
  h(m.rng.state()), h(m.rng.counter());
  r.world = h.digest();

  Hash t;
  for (const Tumbit& x : m.tumbits) {
    t(x.bodyIcon), t(x.trailNodes), t(x.trailLines), t(x.speed), t(x.tumbitType);
    t(x.windrose), t(x.iq), t(x.slot), t(x.iconIndex), t(x.colony), t(x.otherColonyA);
    t(x.otherColonyB), t(x.orderIndex), t(x.direction), t(x.state), t(x.neighbourState);
    t(x.seenColour), t(x.colourClass), t(x.neighbourClass), t(x.penColour), t(x.ateTumbit);
    t(x.position), t(x.score), t(x.previousDirection), t(x.movePosition), t(x.olderPosition);
    t(x.candidatePosition), t(x.lastScore), t(x.lastAte), t(x.trailColour), t(x.bodyIconShown);
    t(x.bodyShown), t(x.nodeColour), t(x.mixColourA), t(x.mixColourB), t(x.fitness);
    t(x.mutationCarry), t(x.motionAnchor), t(x.motionSlack), t(x.entropy), t(x.lastEntropy);
    t(x.velocity), t(x.flockCentre), t(x.currentSpeed), t(slotOf(x.nearest));
    t(slotOf(x.secondNearest)), t(x.nearestDistance), t(x.secondDistance);
    t(x.previousVelocity), t(x.boidLike), t(x.directionCount), t(x.tracksSecondNeighbour);
    t(x.wallMargin), t(x.flockDistance), t(x.maxSpeedFactor), t(x.viewCosine);
    t(x.alignWeight), t(x.centreWeight), t(x.chaseWeight), t(x.fleeWeight), t(x.wallPush);
    t(x.speedChange), t(x.genomeLength), t(x.boidGeneEnd);
  }
  r.tumbits = t.digest();

  Hash b;
  for (const SlotBlocks& k : m.blocks) {
    b(k.penTable), b(k.turnTable), b(k.nextStateTable), b(k.preyRange), b(k.predatorRange);
    b(k.genome), b(k.turnHistogram);
  }
  r.blocks = b.digest();

  Hash s;
  for (uint32_t p : m.behaviour.surface.pixels) s(p);
  // A ring's entries past its write position were never written since the
  // last clear, unless it has wrapped.
  for (int c = 0; c < kColonies; ++c) {
    const int used = w.trailRingFull[c] ? kTrailRingEntries : w.trailRingIndex[c];
    for (int k = 0; k < used; ++k) {
      const TrailEntry& e = m.behaviour.trailRings[c][k];
      s(e.x), s(e.y);
    }
  }
  // The writes are counted too: the CA's picture trusts the count.
  s(m.behaviour.surface.writes);
  r.surface = s.digest();

  Hash c;
  const CellularAutomaton& a = m.ca.automaton;
  c(w.caMode), c(a.inputIndex), c(a.cells[0]), c(a.cells[1]);
  r.ca = c.digest();

  // The 3D trail pool and depth index, while the world is 3D.
  Hash d;
  d(w.trailPoolIndex), d(w.trailPoolFull), d(w.bodyMarkPending);
  const Trail3dState& p = m.behaviour.trail3d;
  if (p.pool && p.depthIndex) {
    for (int i = 0; i < kTrailPoolEntries; ++i) {
      const TrailPoint& e = p.pool[i];
      d(e.x), d(e.y), d(e.z), d(e.older), d(e.newer), d(e.nearer), d(e.farther);
      d(e.bodyMark), d(e.colourIndex);
    }
    const size_t cells = static_cast<size_t>(p.indexWidth) * static_cast<size_t>(p.indexHeight);
    for (size_t i = 0; i < cells; ++i) d(p.depthIndex[i]);
  }
  r.pool3d = d.digest();
  return r;
}

inline std::string describe(const ModelHash& h) {
  char text[200];
  std::snprintf(text, sizeof text,
                "world %016" PRIX64 " tumbits %016" PRIX64 " blocks %016" PRIX64
                " surface %016" PRIX64 " ca %016" PRIX64 " pool3d %016" PRIX64,
                h.world, h.tumbits, h.blocks, h.surface, h.ca, h.pool3d);
  return text;
}

}  // namespace tumbits::testing
