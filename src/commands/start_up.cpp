/*
 * Brings a Model to the state its first cycle needs. startUpModel sizes the world and its buffers,
 * seeds the generator and fills colonies and Tumbits; startUp then adds colours, background, CA
 * cells and furniture on top. startFromLastRun replaces the contents with a saved experiment
 * instead and redraws only its walls. Later steps use what earlier ones put into the Model, so the
 * order of calls has to stay.
 */
#include "commands/start_up.h"

#include <new>

#include "behaviour/furniture.h"
#include "behaviour/sensing.h"
#include "behaviour/stereo.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "ca/ca_palette.h"
#include "ca/cellular_automaton.h"
#include "core/genome.h"
#include "core/memory_problems.h"
#include "core/model.h"
#include "genetics/colony_setup.h"
#include "genetics/lineage.h"
#include "persist/after_load.h"
#include "persist/file_formats.h"

namespace tumbits {

void setWorldGeometry(Model& m, ScreenMetrics screen) {
  World& w = m.world;
  w.clientWidth = static_cast<int16_t>(screen.clientWidth);
  w.clientHeight = static_cast<int16_t>(screen.clientHeight);
  // Integer division drops the remainder before 24 is added: a client width of 1024 gives 42 * 24
  // + 24 = 1032. An exact multiple grows too, 960 becoming 984.
  w.worldWidth = static_cast<int16_t>((screen.clientWidth / 24) * 24 + 24);
  w.worldHeight = static_cast<int16_t>((screen.clientHeight / 24) * 24 + 24);
  w.worldDepth = w.worldHeight;
  w.maxX = static_cast<int16_t>(w.worldWidth - 1);
  w.maxY = static_cast<int16_t>(w.worldHeight - 1);
  w.maxZ = static_cast<int16_t>(w.worldDepth - 1);
  w.halfWidth = static_cast<int16_t>(w.worldWidth / 2);
  w.halfHeight = static_cast<int16_t>(w.worldHeight / 2);
  w.halfDepth = static_cast<int16_t>(w.worldDepth / 2);
  setProjectionConstants(m);
  setWallBounds(m);
}

namespace {

void startUpModel(Model& m, ScreenMetrics screen, uint16_t seed) {
  try {
    setWorldGeometry(m, screen);
    // The CA's pace in mode 2 follows its size from the first cycle on.
    updateSlicing(m);
    rebuildWorldBuffers(m);
    // The world keeps the seed the generator hands back, also when it came from the clock.
    m.world.seed = seed != 0 ? m.rng.setSeed(seed) : m.rng.seedFromClock();
    for (int i = 0; i < kSlots; ++i) m.world.order[i] = static_cast<uint8_t>(i);
    resetColonies(m);
    refreshEatValues(m);
    resetTumbits(m);
    uint8_t targets[3] = {6, 6, 6};
    setPopulations(m, targets);
    for (Tumbit& t : m.tumbits) express(m, t);
  } catch (const std::bad_alloc&) {
    // Callers get one kind of failure, whichever of the steps above ran out of memory.
    throw BlockCreationFailed(BlockKind::Large);
  }
}

}  // namespace

void startUp(Model& m, ScreenMetrics screen, const StartUpSettings& settings) {
  startUpModel(m, screen, settings.seed);
  buildBaseColors(m);
  buildPalette(m, m.ca.automaton.palette);
  setWhiteBackground(m, settings.whiteBackground);
  // startFromLastRun clears the world itself after its load, so clearing here would be work done
  // twice.
  if (!settings.experimentFollows) clearWorld(m);
  if (m.world.caMode != kCaOff) {
    seedCells(m);
    setBorder(m, 0);
  }
  m.behaviour.bodyWidth2d = settings.bodyWidth2d;
  m.behaviour.bodyHeight2d = settings.bodyHeight2d;
  m.behaviour.bodyWidth3d = settings.bodySide3d;
  m.behaviour.bodyHeight3d = settings.bodySide3d;
  furnishNewWorld(m);
}

bool startFromLastRun(Model& m, const std::string& path, std::string* why) {
  if (!loadExperiment(m, path, why)) return false;
  afterExperimentLoad(m);
  {
    // The braces end the Load origin before the world is rebuilt.
    const LineageScope origin(m, LineageOrigin::Load);
    noteLineageAll(m, LineageOperator::Genes);
  }
  rebuildWorldAndCa(m, false);
  clearWorld(m);
  // A saved walled maze that came back without its walls would be another
  // world, so the walls are drawn again at once; the patches are the first
  // cycle's, as after any cleared world.
  if (m.world.maze) drawMaze(m, DrawTarget::Surface);
  drawBorder(m, DrawTarget::Surface);
  return true;
}

}  // namespace tumbits
