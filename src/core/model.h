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
#include "core/world.h"
#include "genetics/genetics_state.h"
#include "space3d/space3d_state.h"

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

// The isolation's saved counts; kept beside the World's isolated flag.
struct ToolState {
  uint8_t savedPopulation = 0;
  uint8_t savedMemberCounts[3] = {};
};

// Which modeless tool windows are open, as the window's tool-window manager
// reports every opening and closing. Part of the run, since it changes the
// world: an open Gene Viewer or Individuals dialog holds timed breeding
// back. The cycle and the tools notify only the open ones. Without a
// window none is open.
struct OpenToolWindows {
  bool isOpen(ToolWindow w) const { return w < ToolWindow::Count && open[static_cast<int>(w)]; }
  void set(ToolWindow w, bool isOpen) {
    if (w < ToolWindow::Count) open[static_cast<int>(w)] = isOpen;
  }
  bool open[static_cast<int>(ToolWindow::Count)] = {};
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
  OpenToolWindows toolWindows;
  // Simulation cycles run since the program started: the run's clock, for
  // records that say when something happened. No file keeps it.
  uint64_t cyclesRun = 0;
  // Timed breedings of each colony since the program started, beside it.
  uint64_t breedingsRun[kColonies] = {};

  BehaviourState behaviour;
  GeneticsState genetics;
  CaState ca;

  // The seam's defaults, with no window: tumbits-batch and most tests run
  // with it. The GUI installs its own.
  HeadlessPlatform headless;
  // Never null.
  Platform* platform = &headless;

  Tumbit& slot(int i) { return tumbits[i]; }
  // The Tumbit at update position i of order.
  Tumbit& atOrder(int i) { return tumbits[world.order[i]]; }
};

}  // namespace tumbits
