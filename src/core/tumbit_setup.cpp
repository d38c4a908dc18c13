/*
 * Gives colonies and Tumbits their starting values, binds each Tumbit's step functions and moves
 * Tumbits in bulk. All state lives in the Model passed in. resetTumbits takes the longest path: it
 * fills every slot, then hands it to setWindrose, setTumbitType and randomizeGenes. lineUpTumbits
 * reads the walls that setWallBounds computes, so the bounds must be current first. Random
 * placement draws from m.rng, so changing the order of the draws changes what a stored seed
 * replays.
 */
#include "core/tumbit_setup.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/cycle.h"
#include "core/memory_problems.h"
#include "core/model.h"
#include "core/population.h"
#include "core/subsystem_calls.h"
#include "core/windrose.h"

namespace tumbits {
namespace {

int16_t clampCoordinate(int16_t v, int16_t low, int16_t high) {
  if (v < low) return low;
  if (v > high) return high;
  return v;
}

// Sets all three positions alike, so that a jump leaves no displacement between them. motionAnchor
// is not touched; resetTumbits sets it itself.
void placeAt(Tumbit& t, Point3 p) {
  t.position = p;
  t.olderPosition = p;
  t.movePosition = p;
}

}  // namespace

void setTumbitType(Model& m, Tumbit& t) {
  const bool three = m.world.threeD != 0;
  TumbitFn move = nullptr;
  switch (t.tumbitType) {
    case kTurmite:
      move = three ? turmiteStep3d : turmiteStep2d;
      break;
    case kBoid:
      move = three ? boidStep3d : boidStep2d;
      break;
    case kWolf:
      move = three ? wolfStep3d : wolfStep2d;
      break;
    case kBeaver:
      move = three ? beaverStep3d : beaverStep2d;
      break;
    case kDog:
      move = three ? dogStep3d : dogStep2d;
      break;
    case kOwl:
      move = three ? owlStep3d : owlStep2d;
      break;
    default:
      // An unknown type keeps whatever it was bound to.
      updateAnyBoidLike(m);
      return;
  }
  t.move = move;
  t.boidLike = t.tumbitType != kTurmite;
  t.commitMove = three ? commitMove3d : commitMove2d;
  t.senseAndEat = three ? senseAndEat3d : senseAndEat2d;
  // The hold replaces move alone: the held Tumbit keeps its type's boidLike and the usual commit
  // and sensing. Binding again once the hold has ended restores the type's own step.
  if (m.world.dragHolding && t.slot == m.world.selectedTumbit) {
    t.move = three ? draggedStep3d : draggedStep2d;
  }
  updateAnyBoidLike(m);
}

void setIq(Model& m, Tumbit& t, int n) {
  (void)m;
  if (n < 1) n = 1;
  if (n > kMaxIq) n = kMaxIq;
  // Growing puts both states on the first newly added one: from 64 to 100 they become 64.
  // Shrinking zeroes only a state now out of range: from 64 to 10, state 12 becomes 0 and 7 stays.
  // iq is stored last because the comparison needs the old value.
  if (t.iq < n) {
    t.state = t.iq;
    t.neighbourState = t.iq;
  } else {
    if (t.state >= n) t.state = 0;
    if (t.neighbourState >= n) t.neighbourState = 0;
  }
  t.iq = static_cast<uint8_t>(n);
}

void setWallBounds(Model& m) {
  World& w = m.world;
  if (w.wrapped) {
    w.wallLow = {0, 0, 0};
    w.wallHigh = {w.maxX, w.maxY, w.maxZ};
  } else {
    w.wallLow = {10, 10, 10};
    // The far wall in depth comes from the client height as well: at 600, both y and z end at 590.
    const auto h = static_cast<int16_t>(w.clientHeight - 10);
    w.wallHigh = {static_cast<int16_t>(w.clientWidth - 10), h, h};
  }
  // A change of bounds can leave Tumbits outside; each is moved to the nearest allowed coordinate
  // on each axis.
  for (Tumbit& t : m.tumbits) {
    t.position.x = clampCoordinate(t.position.x, w.wallLow.x, w.wallHigh.x);
    t.position.y = clampCoordinate(t.position.y, w.wallLow.y, w.wallHigh.y);
    t.position.z = clampCoordinate(t.position.z, w.wallLow.z, w.wallHigh.z);
  }
}

void scatterTumbits(Model& m) {
  World& w = m.world;
  rememberPositions(m);
  // Zero would divide by zero below, so the default is stored in the world.
  if (w.placementGrid == 0) w.placementGrid = kPlacementGrid;
  const int g = w.placementGrid;
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    // Erased before placeAt, while t still holds its old position.
    eraseBody(m, t);
    Point3 p;
    // The division drops the remainder, which snaps the draw to the grid: with g = 8, 637 becomes
    // 632.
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
  // Low x, high y and the middle of the depth: walls at 10 and 590 give z = 300.
  const Point3 corner{w.wallLow.x, w.wallHigh.y,
                      static_cast<int16_t>((w.wallLow.z + w.wallHigh.z) / 2)};
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    eraseBody(m, t);
    placeAt(t, corner);
    drawBody(m, t);
  }
}

void clearWorld(Model& m) {
  World& w = m.world;
  fillSurfaceBackground(m);
  w.foodCount = 0;
  w.poisonCount = 0;
  w.trailPoolIndex = 0;
  w.trailPoolFull = 0;
  for (int c = 0; c < kColonies; ++c) {
    w.trailRingIndex[c] = 0;
    w.trailRingFull[c] = 0;
  }
  if (w.threeD) clearDepthIndex(m);
  std::memset(w.hitMatrix, 0, sizeof w.hitMatrix);
  w.hitRows = 0;
}

void resetBreedingCounters(Model& m) {
  for (auto& c : m.world.breedingCounters) c = 0;
}

// Only a failed allocation is translated, so callers have one exception to catch for it. Nothing
// is rolled back here: rebuilds finished before the throw stay done.
void rebuildWorldBuffers(Model& m) {
  try {
    rebuildTrailRings(m);
    rebuild3dBuffers(m);
    rebuildCaBuffers(m);
  } catch (const std::bad_alloc&) {
    throw BlockCreationFailed(BlockKind::Large);
  }
}

// Zeroes memberCount without touching the Tumbits; resetTumbits is what sets their colony to
// kNoColony, so the two agree after both have run.
void resetColonies(Model& m) {
  for (Colony& c : m.colonies) {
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

void resetTumbits(Model& m) {
  World& w = m.world;
  const int g = w.placementGrid != 0 ? w.placementGrid : kPlacementGrid;
  for (int i = 0; i < kSlots; ++i) {
    Tumbit& t = m.tumbits[i];
    t.colony = kNoColony;
    t.iconIndex = 0;
    t.bodyIconShown = 0;
    t.orderIndex = static_cast<uint8_t>(i);
    t.bodyIcon = 0;
    t.trailNodes = 0;
    t.trailLines = 0;
    t.iq = 64;
    t.windrose = 3;
    t.tumbitType = kTurmite;
    t.speed = 1;

    t.velocity = m.rng.randomUnitVector();
    t.currentSpeed = 1.0f;

    t.tracksSecondNeighbour = 1;
    t.wallMargin = 40;
    t.flockDistance = 30;
    t.maxSpeedFactor = 6;
    t.viewCosine = static_cast<float>(std::cos(2.8274333882));
    t.alignWeight = 0.4f;
    t.centreWeight = 0.2f;
    t.chaseWeight = 0.5f;
    t.fleeWeight = 0.4f;
    t.wallPush = 0.5f;
    t.speedChange = 1.1f;

    t.slot = static_cast<uint8_t>(i);
    // Some other slot, never the Tumbit itself: slot 0 points at 1, the others at the one before.
    t.nearest = &m.tumbits[i == 0 ? 1 : i - 1];
    t.bodyShown = 0;
    t.directionTable[0] = t.directionTable[1] = t.directionTable[2] = nullptr;
    t.motionSlack = 1;
    t.score = 0;
    t.lastScore = 0;
    t.fitness = 0.0;

    t.direction = static_cast<uint8_t>(m.rng.below(t.directionCount));
    t.previousDirection = t.direction;

    t.colourClass = 0;
    t.neighbourClass = 1;
    t.ateTumbit = 0;
    t.lastAte = 0;
    t.seenColour = 0;
    t.nodeColour = 0;
    t.state = 0;
    t.neighbourState = 0;
    t.mutationCarry = 0.0f;
    t.genomeLength = kGenomeBytes;
    t.boidGeneEnd = kGenomeBytes;
    t.entropy = 0.0f;
    t.lastEntropy = 0.0f;

    SlotBlocks& b = m.blocks[i];
    std::memset(b.turnHistogram, 0, sizeof b.turnHistogram);
    m.neighbourRows[i] = NeighbourRows();
    t.flockCentre = Vector3();

    Point3 p;
    // Divides before drawing, unlike scatterTumbits, so a partial last cell is left out: maxX =
    // 100 with g = 8 gives 12 cells, the highest at 88.
    p.x = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.maxX / g))) * g);
    p.y = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.maxY / g))) * g);
    p.z = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.maxZ / g))) * g);
    placeAt(t, p);
    t.motionAnchor = p;

    // These come last because they work on the fields set above; setTumbitType, for one, reads
    // tumbitType and slot.
    setWindrose(m, t);
    setTumbitType(m, t);
    randomizeGenes(m, t);
  }
}

}  // namespace tumbits
