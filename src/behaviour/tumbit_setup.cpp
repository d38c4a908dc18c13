/*
 * Binds Tumbits to the functions that move them and puts Tumbits and world into their starting
 * state. resetTumbits fills a slot's plain values first and then hands it to setWindrose,
 * setTumbitType and randomizeGenes, because the binding reads what was just stored. clearScreen
 * builds on clearWorld, adding the furniture and the repaint. All of them work on the World held
 * by the Model, whose threeD flag chooses between the flat and the 3D variants.
 */
#include "behaviour/tumbit_setup.h"

#include <cmath>
#include <cstring>
#include <new>

#include "behaviour/boid_motion.h"
#include "behaviour/depth_index.h"
#include "behaviour/dragged_motion.h"
#include "behaviour/furniture.h"
#include "behaviour/population.h"
#include "behaviour/sensing.h"
#include "behaviour/sensing_3d.h"
#include "behaviour/switching_motion.h"
#include "behaviour/trails.h"
#include "behaviour/turmite.h"
#include "behaviour/world_surface.h"
#include "ca/cellular_automaton.h"
#include "core/genome.h"
#include "core/memory_problems.h"
#include "core/model.h"
#include "core/windrose.h"

namespace tumbits {
namespace {

int16_t clampCoordinate(int16_t v, int16_t low, int16_t high) {
  if (v < low) return low;
  if (v > high) return high;
  return v;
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
  // The drag override comes after the normal binding and replaces the move alone; commit and
  // sensing stay as chosen above. Calling this again once the hold has ended therefore brings the
  // type's own step back.
  if (m.world.dragHolding && t.slot == m.world.selectedTumbit) {
    t.move = three ? draggedStep3d : draggedStep2d;
  }
  updateAnyBoidLike(m);
}

void setIq(Model& m, Tumbit& t, int n) {
  (void)m;
  if (n < 1) n = 1;
  if (n > kMaxIq) n = kMaxIq;
  // t.iq still holds the old count here. When the count grows, both states jump to the first new
  // one: going from 3 to 5 sets them to 3, which is valid below 5. Otherwise a state that no
  // longer exists falls back to 0 and the rest stay.
  if (t.iq < n) {
    t.state = t.iq;
    t.neighbourState = t.iq;
  } else {
    if (t.state >= n) t.state = 0;
    if (t.neighbourState >= n) t.neighbourState = 0;
  }
  t.iq = static_cast<uint8_t>(n);
}

// A wrapped world has its full extent as bounds; otherwise the walls stand 10 units inside the
// client area. Depth has no client size of its own and borrows the height: a 600 x 400 client
// gives x 10..590 and both y and z 10..390.
void setWallBounds(Model& m) {
  World& w = m.world;
  if (w.wrapped) {
    w.wallLow = {0, 0, 0};
    w.wallHigh = {w.maxX, w.maxY, w.maxZ};
  } else {
    w.wallLow = {10, 10, 10};
    const auto h = static_cast<int16_t>(w.clientHeight - 10);
    w.wallHigh = {static_cast<int16_t>(w.clientWidth - 10), h, h};
  }
  for (Tumbit& t : m.tumbits) {
    t.position.x = clampCoordinate(t.position.x, w.wallLow.x, w.wallHigh.x);
    t.position.y = clampCoordinate(t.position.y, w.wallLow.y, w.wallHigh.y);
    t.position.z = clampCoordinate(t.position.z, w.wallLow.z, w.wallHigh.z);
  }
}

void clearWorld(Model& m) {
  World& w = m.world;
  fillSurfaceBackground(m);
  // The fill has just wiped the food and poison pixels, so their counts must return to zero with
  // it.
  w.foodCount = 0;
  w.poisonCount = 0;
  // Resetting the indices and full flags is enough to make the trail stores count as empty; their
  // contents are not erased here.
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

void clearScreen(Model& m) {
  clearWorld(m);
  // Furniture has to follow the clearing, which would wipe it and its counts. The repaint comes
  // last because filling the surface does not touch the window.
  refurnishWorld(m);
  m.platform->repaintWindow();
}

void resetBreedingCounters(Model& m) {
  for (auto& c : m.world.breedingCounters) c = 0;
}

void rebuildWorldBuffers(Model& m) {
  // Running out of memory in any of the three rebuilds reaches the caller as one kind of failure.
  // Rebuilds that had already finished are not undone.
  try {
    rebuildTrailRings(m);
    rebuild3dBuffers(m);
    rebuildCaBuffers(m);
  } catch (const std::bad_alloc&) {
    throw BlockCreationFailed(BlockKind::Large);
  }
}

void resetTumbits(Model& m) {
  World& w = m.world;
  // A placementGrid of 0 selects the default and also keeps the divisions by g below from dividing
  // by zero.
  const int g = w.placementGrid != 0 ? w.placementGrid : kPlacementGrid;
  for (int i = 0; i < kSlots; ++i) {
    Tumbit& t = m.tumbits[i];
    t.colony = kNoColony;
    t.iconIndex = 0;
    t.bodyIconShown = 0;
    t.orderIndex = static_cast<uint8_t>(i);
    t.bodyIcon = kNoBody;
    t.trailNodes = 0;
    t.trailLines = 0;
    t.iq = 64;
    t.windrose = 3;
    t.tumbitType = kTurmite;
    t.speed = 1;

    // Velocity, direction and position all draw from the shared m.rng, so reordering these draws
    // changes the start that a given seed produces.
    t.velocity = m.rng.randomUnitVector();
    t.currentSpeed = 1.0f;

    t.tracksSecondNeighbour = 1;
    t.wallMargin = 40;
    t.flockDistance = 30;
    t.maxSpeedFactor = 6;
    // The angle is in radians, about 162 degrees, which gives a cosine near -0.951.
    t.viewCosine = static_cast<float>(std::cos(2.8274333882));
    t.alignWeight = 0.4f;
    t.centreWeight = 0.2f;
    t.chaseWeight = 0.5f;
    t.fleeWeight = 0.4f;
    t.wallPush = 0.5f;
    t.speedChange = 1.1f;

    t.slot = static_cast<uint8_t>(i);
    // The previous slot serves as the first neighbour, and slot 0 takes slot 1, so no Tumbit
    // starts out as its own nearest.
    t.nearest = &m.tumbits[i == 0 ? 1 : i - 1];
    t.bodyShown = 0;
    t.directionTable[0] = t.directionTable[1] = t.directionTable[2] = nullptr;
    t.motionSlack = 1;
    t.score = 0;
    t.lastScore = 0;
    t.fitness = 0.0;

    t.direction = static_cast<uint8_t>(m.rng.below(t.directionCount));
    t.previousDirection = t.direction;

    t.colourClass = kClassNothing;
    t.neighbourClass = kClassOwnBright;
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
    // A random number of whole grid steps, so the coordinate is a multiple of g. With maxX 639 and
    // g 10 the draw is below(63), and step 62 would give x = 620.
    p.x = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.maxX / g))) * g);
    p.y = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.maxY / g))) * g);
    p.z = static_cast<int16_t>((m.rng.below(static_cast<uint16_t>(w.maxZ / g))) * g);
    placeAt(t, p);
    t.motionAnchor = p;

    setWindrose(m, t);
    // Needs tumbitType and slot set above: the slot is compared with selectedTumbit to see whether
    // this Tumbit is being dragged.
    setTumbitType(m, t);
    randomizeGenes(m, t);
  }
}

}  // namespace tumbits
