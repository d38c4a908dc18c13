/*
 * Draws new parameter values from the model's Rng into the world, the colonies and the active
 * Tumbits. randomize takes a seed from the clock and passes it to randomizeWithSeed, which seeds
 * the Rng and runs the chosen groups in a fixed order. The groups share that one Rng, so the order
 * and number of draws are part of what a seed means: adding, dropping or moving a draw changes the
 * values rolled after it. The genes and positions ids skip the seeding.
 */
#include "persist/randomize.h"

#include <ctime>

#include "behaviour/furniture.h"
#include "behaviour/population.h"
#include "behaviour/sensing.h"
#include "behaviour/tumbit_setup.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "cycle/placement.h"
#include "genetics/colony_setup.h"
#include "genetics/lineage.h"

namespace tumbits {
namespace {

// Another count would shift the later draws and give a different world for the same seed.
constexpr int kDiscardedDraws = 46;

// An event of probability 1/n: a draw of 0 from n.
bool oneIn(Rng& r, uint16_t n) {
  return r.below(n) == 0;
}

// The cast loses nothing for n up to 256; the largest n passed here is 9.
uint8_t below8(Rng& r, uint16_t n) {
  return static_cast<uint8_t>(r.below(n));
}

// Callers assign the type, the windrose or the world's dimensionality first, so that these three
// calls see the new values.
void rebindAndExpress(Model& m, Tumbit& t) {
  setTumbitType(m, t);
  setWindrose(m, t);
  express(m, t);
}

void startRoll(Model& m, uint16_t seed) {
  m.world.seed = seed;
  m.rng.setSeed(seed);
  for (int k = 0; k < kDiscardedDraws; ++k) m.rng.randomByte();
}

// These are separate tests, so that "everything" runs through all of them while another id matches
// one. The world group comes before the Tumbit group, which reads the threeD it may have changed.
void rollGroups(Model& m, int id) {
  if (id == kRandomizeEverything || id == kRandomizeWorld) rollWorldGroup(m, id);
  if (id == kRandomizeEverything || id == kRandomizeEcology) rollEcologyGroup(m);
  if (id == kRandomizeEverything || id == kRandomizeColony) rollColonyGroup(m);
  if (id == kRandomizeEverything || id == kRandomizeTumbit) rollTumbitGroup(m, id);
  if (id == kRandomizeEverything) scatterTumbits(m);
}

}  // namespace

void rollWorldGroup(Model& m, int id) {
  World& w = m.world;
  Rng& r = m.rng;
  const uint16_t mask = w.randomizerMask;

  uint8_t targets[kColonies];
  // Each colony gets a target of 0 to 8, so a colony may end up with none.
  for (auto& t : targets) t = below8(r, 9);
  setPopulations(m, targets);

  // A bit missing from the mask skips its draw as well, so the same seed gives other later values
  // under another mask.
  if (mask & kMaskWalls) {
    w.wrapped = r.below(6) != 0 ? 1 : 0;
    w.depthWrapped = w.wrapped;
  }
  w.maze = 0;
  w.foodPatch = below8(r, 2);
  w.poisonPatch = below8(r, 2);
  if (mask & kMaskDimensionality) w.threeD = oneIn(r, 4) ? 1 : 0;
  // The else branch serves 3D worlds and also a mask without the CA bit. Both clear the patches
  // rolled above, though their draws have been used up.
  if (!w.threeD && (mask & kMaskCas)) {
    w.caMode = oneIn(r, 4) ? kCaWithTumbits : kCaOff;
  } else {
    w.caMode = kCaOff;
    w.foodPatch = 0;
    w.poisonPatch = 0;
    w.maze = 0;
  }
  if (w.caMode) {
    w.caWrap = below8(r, 2);
    w.caStretched = 0;
    w.caRule = below8(r, 5);
  }
  // Seven rolls in eight give a limited trail; the rest get the permanent length and make no
  // second draw.
  if (r.below(8) != 0) {
    w.trailLimited3d = 1;
    w.trailLength3d = r.below(kTrailPoolEntries);
  } else {
    w.trailLimited3d = 0;
    w.trailLength3d = kPermanentTrail3d;
  }
  for (int c = 0; c < kColonies; ++c) {
    if (r.below(16) != 0) {
      w.trailLimited[c] = 1;
      w.trailPixels[c] = r.below(kTrailRingEntries);
    } else {
      w.trailLimited[c] = 0;
      w.trailPixels[c] = kPermanentTrail2d;
    }
  }
  // The size is drawn after the trails, apart from the other CA fields, and has to stay here to
  // keep the sequence of draws. A world 640 wide gives a width of 0 to 212.
  if (w.caMode) {
    w.caWidth = static_cast<int16_t>(r.below(static_cast<uint16_t>(w.worldWidth / 3)));
    w.caHeight = static_cast<int16_t>(r.below(static_cast<uint16_t>(w.worldHeight / 3)));
  }
  // In a roll of everything the Tumbit group does this later, for the active Tumbits. Here the
  // loop runs over the whole of m.tumbits.
  if (id == kRandomizeWorld) {
    for (Tumbit& t : m.tumbits) rebindAndExpress(m, t);
  }
  // By now the wrapping and patch flags are final; the bounds are set before the patches are
  // placed.
  setWallBounds(m);
  if (w.foodPatch) placeFoodPatch(m);
  if (w.poisonPatch) placePoisonPatch(m);
}

void rollEcologyGroup(Model& m) {
  World& w = m.world;
  Rng& r = m.rng;
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    for (int k = 0; k < kColonies; ++k) {
      // A draw of 0 to 4 becomes -2 to 2.
      w.eatMatrix[c][k] = static_cast<int16_t>(static_cast<int>(r.below(5)) - 2);
    }
    // A colony's value for itself is set to 0 in eight rolls of nine; in the ninth it keeps what
    // was drawn, which may be 0 too.
    if (r.below(9) != 0) w.eatMatrix[c][c] = 0;
    // Food is worth 1 to 3 and poison -1 to -3, so their signs are fixed, while the two values
    // after them range from -1 to 1.
    col.eatFood = static_cast<int16_t>(r.below(3) + 1);
    col.eatPoison = static_cast<int16_t>(-1 - static_cast<int>(r.below(3)));
    col.eatOther = static_cast<int16_t>(static_cast<int>(r.below(3)) - 1);
    col.eatWall = static_cast<int16_t>(static_cast<int>(r.below(3)) - 1);
  }
  w.eatPreset = 7;
  refreshEatValues(m);
}

void rollColonyGroup(Model& m) {
  Rng& r = m.rng;
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    col.death = static_cast<uint8_t>(r.below(5) + 1);
    col.sex = below8(r, 5);
    col.mutating = below8(r, 5);
    col.zapping = below8(r, 4);
    col.transposing = below8(r, 4);
    col.thingsToZap = r.below(128);
    col.boidHitRadius = static_cast<int16_t>(r.below(3) + 1);
    // Gives 200 to 2199 cycles.
    col.cyclesBetweenBreeding = static_cast<uint16_t>(r.below(2000) + 200);
    col.endogamy = oneIn(r, 4) ? 1 : 0;
    col.exogamy = oneIn(r, 4) ? 1 : 0;
    col.preyRecruitment = oneIn(r, 9) ? 1 : 0;
    col.targetEntropy = static_cast<int16_t>(r.below(100));
    col.maximumBonus = static_cast<int16_t>(r.below(200));
    col.minimumMotion = static_cast<int16_t>(r.below(200) + 20);
    col.penalty = static_cast<int16_t>(-1 - static_cast<int>(r.below(100)));
    m.world.breedingCounters[c] = 0;
    // The interval just rolled is at most 2199, so this roll switches breeding on.
    col.breedingOn = col.cyclesBetweenBreeding < 16383 ? 1 : 0;
  }
}

void rollTumbitGroup(Model& m, int id) {
  World& w = m.world;
  Rng& r = m.rng;
  const uint16_t mask = w.randomizerMask;
  // Lives until the function returns, so that the noteLineage calls in the loop fall within it.
  const LineageScope origin(m, LineageOrigin::Roll);
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    // New genes belong to a roll of everything; the Tumbit id alone keeps the genes and expresses
    // them again with the new traits.
    if (id == kRandomizeEverything) randomizeGenes(m, t);
    // A 3D world has two choices and a flat one five, so threeD must be settled before this draw.
    t.windrose = w.threeD ? below8(r, 2) : below8(r, 5);
    if (mask & kMaskTumbitType) t.tumbitType = below8(r, 6);
    t.iq = static_cast<uint8_t>(r.below(100) + 1);
    // Only the IQ is rolled: a state at or above it keeps reading the rows
    // an earlier expression left there. A state beyond every row (a file
    // can hold one) starts again from 0, as on loading.
    if (t.state >= kMaxIq) t.state = 0;
    if (t.neighbourState >= kMaxIq) t.neighbourState = 0;
    t.speed = static_cast<uint8_t>(r.below(4) + 1);
    // Three Tumbits in four get 0 nodes. The others take a second draw for 1 to 3, so the number
    // of draws differs from Tumbit to Tumbit.
    t.trailNodes = r.below(4) != 0 ? 0 : static_cast<uint8_t>(r.below(3) + 1);
    t.trailLines = below8(r, 5);
    if (mask & kMaskBodyIcons) t.bodyIcon = below8(r, 3);
    rebindAndExpress(m, t);
    // Noted after the expression, and only where the genes were replaced.
    if (id == kRandomizeEverything) noteLineage(m, t, LineageOperator::Genes, 0);
  }
}

void randomize(Model& m, int id) {
  if (id == kRandomizeGenes) return randomizeTumbitGenes(m);
  if (id == kRandomizePositions) return randomizePositions(m);
  if (id < kRandomizeEverything || id > kRandomizeTumbit) return;
  // The low 16 bits of the calendar time in seconds.
  const auto seed = static_cast<uint16_t>(static_cast<uint64_t>(std::time(nullptr)) & 0xFFFFu);
  randomizeWithSeed(m, id, seed);
}

void randomizeWithSeed(Model& m, int id, uint16_t seed) {
  // The given seed is not used for these two ids, and the stored seed stays as it is.
  if (id == kRandomizeGenes) return randomizeTumbitGenes(m);
  if (id == kRandomizePositions) return randomizePositions(m);
  if (id < kRandomizeEverything || id > kRandomizeTumbit) return;
  startRoll(m, seed);
  rollGroups(m, id);
}

void randomizeTumbitGenes(Model& m) {
  const LineageScope origin(m, LineageOrigin::Roll);
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    randomizeGenes(m, t);
    // The type and windrose do not change here, so express alone is enough.
    express(m, t);
    noteLineage(m, t, LineageOperator::Genes, 0);
  }
}

void randomizePositions(Model& m) {
  scatterTumbits(m);
}

int randomizeIdFromName(std::string_view name) {
  struct Entry {
    const char* name;
    int id;
  };
  static constexpr Entry kNames[] = {
      {"everything", kRandomizeEverything}, {"world", kRandomizeWorld},
      {"ecology", kRandomizeEcology},       {"colony", kRandomizeColony},
      {"tumbit", kRandomizeTumbit},         {"genes", kRandomizeGenes},
      {"positions", kRandomizePositions}};
  for (const Entry& e : kNames) {
    if (name == e.name) return e.id;
  }
  // 0 is none of the ids, so passing it on to randomize does nothing.
  return 0;
}

}  // namespace tumbits
