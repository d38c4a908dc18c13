#pragma once
// The single program-wide instance of the simulation: every record and block,
// created once and kept for the whole run. Nothing in it is resized or
// allocated while cycles run.

#include <cstdint>
#include <memory>

#include "core/graph_history.h"
#include "core/limits.h"
#include "core/platform.h"
#include "core/rng.h"
#include "core/tool_actions.h"
#include "core/world.h"
#include "space3d/neighbour_rows.h"

namespace tumbits {

// The tables and genome of one slot; Tumbit references point into these.
struct SlotBlocks {
  uint8_t penTable[kTableSize] = {};
  uint8_t turnTable[kTableSize] = {};
  uint8_t nextStateTable[kTableSize] = {};
  uint8_t preyRange[kMaxIq] = {};
  uint16_t predatorRange[kMaxIq] = {};
  uint8_t genome[kGenomeBytes] = {};
  uint16_t turnHistogram[kMaxDirections] = {};
};

struct Model {
  Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  World world;
  Colony colonies[kColonies];
  Tumbit tumbits[kSlots];
  SlotBlocks blocks[kSlots];
  // Apart from the large slot blocks, side by side: the geometry goes
  // through all of them each cycle, and a slot block apart they fell on the
  // same few cache sets.
  NeighbourRows neighbourRows[kSlots];
  Rng rng;
  GraphHistory graph;
  ToolState tools;
  // Simulation cycles run since the program started: the run's clock, for
  // records that say when something happened. No file keeps it.
  uint64_t cyclesRun = 0;

  BehaviourState behaviour;
  GeneticsState genetics;
  CaState ca;
  Space3dState space3d;
  PersistState persist;

  // The seam's defaults, with no window: tumbits-batch and most tests run
  // with it. The GUI installs its own.
  HeadlessPlatform headless;
  // Never null.
  Platform* platform = &headless;

  Tumbit& slot(int i) { return tumbits[i]; }
  // The Tumbit at update position i of order.
  Tumbit& atOrder(int i) { return tumbits[world.order[i]]; }
};

// Screen metrics the world is sized from.
struct ScreenMetrics {
  int clientWidth = 0;
  int clientHeight = 0;
};

// Sets the geometry fields of the World from the client area of a
// full-screen window: the world is the next multiple of 24 above it.
void setWorldGeometry(Model& m, ScreenMetrics screen);

// The start-up sequence: geometry, blocks, seed, order, colonies, eat values,
// Tumbits, 6 members per colony, every genome expressed. A seed of 0 seeds
// from the clock. Leaves the Model ready for its first cycle. Throws
// BlockCreationFailed (core/memory_problems.h) when a block cannot be made.
void startUp(Model& m, ScreenMetrics screen, uint16_t seed = 0);
// The model part of it alone, up to the expressed genomes: the main window
// runs the rest (colour table, clear world, furniture) in its creation order.
void startUpModel(Model& m, ScreenMetrics screen, uint16_t seed = 0);

}  // namespace tumbits
