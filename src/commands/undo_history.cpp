#include "commands/undo_history.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "behaviour/behaviour_state.h"
#include "behaviour/depth_index.h"
#include "core/model.h"

namespace tumbits {

// Tumbit references (tables, genome, neighbours, motion) point into the same
// model's blocks or at functions, so a copy put back into that model is whole.
static_assert(std::is_trivially_copyable_v<World>);
static_assert(std::is_trivially_copyable_v<Colony>);
static_assert(std::is_trivially_copyable_v<Tumbit>);
static_assert(std::is_trivially_copyable_v<SlotBlocks>);
static_assert(std::is_trivially_copyable_v<CaState>);

struct ModelSnapshot {
  World world;
  Colony colonies[kColonies];
  Tumbit tumbits[kSlots];
  SlotBlocks blocks[kSlots];
  Rng rng;
  ToolState tools;
  CaState ca;
  // The behaviour state field by field: the 3D blocks exist only in 3D.
  WorldSurface surface;
  uint32_t baseColors[kBaseColours] = {};
  TrailEntry trailRings[kColonies][kTrailRingEntries] = {};
  int bodySizes[4] = {};
  std::vector<TrailPoint> pool;
  std::vector<uint16_t> depthIndex;
  bool threeDBlocks = false;
  int indexWidth = 0;
  int indexHeight = 0;
};

namespace {

void copyBehaviour(ModelSnapshot& s, const BehaviourState& b) {
  s.surface.width = b.surface.width;
  s.surface.height = b.surface.height;
  s.surface.writes = b.surface.writes;
  s.surface.pixels.assign(b.surface.pixels.begin(), b.surface.pixels.end());
  std::copy(std::begin(b.baseColors), std::end(b.baseColors), s.baseColors);
  for (int c = 0; c < kColonies; ++c) {
    std::copy(std::begin(b.trailRings[c]), std::end(b.trailRings[c]), s.trailRings[c]);
  }
  const int sizes[4] = {b.bodyWidth2d, b.bodyHeight2d, b.bodyWidth3d, b.bodyHeight3d};
  std::copy(std::begin(sizes), std::end(sizes), s.bodySizes);
  const Trail3dState& t = b.trail3d;
  s.threeDBlocks = t.pool != nullptr && t.depthIndex != nullptr;
  s.indexWidth = t.indexWidth;
  s.indexHeight = t.indexHeight;
  if (s.threeDBlocks) {
    s.pool.assign(t.pool.get(), t.pool.get() + kTrailPoolEntries);
    const size_t cells = static_cast<size_t>(t.indexWidth) * static_cast<size_t>(t.indexHeight);
    s.depthIndex.assign(t.depthIndex.get(), t.depthIndex.get() + cells);
  }
}

void restoreBehaviour(BehaviourState& b, const ModelSnapshot& s) {
  b.surface.width = s.surface.width;
  b.surface.height = s.surface.height;
  b.surface.pixels.assign(s.surface.pixels.begin(), s.surface.pixels.end());
  // The picture on the window and the CA's own record of what it drew no
  // longer match: a new count of writes says so.
  b.surface.writes = std::max(b.surface.writes, s.surface.writes) + 1;
  std::copy(std::begin(s.baseColors), std::end(s.baseColors), b.baseColors);
  for (int c = 0; c < kColonies; ++c) {
    std::copy(std::begin(s.trailRings[c]), std::end(s.trailRings[c]), b.trailRings[c]);
  }
  b.bodyWidth2d = s.bodySizes[0];
  b.bodyHeight2d = s.bodySizes[1];
  b.bodyWidth3d = s.bodySizes[2];
  b.bodyHeight3d = s.bodySizes[3];
  Trail3dState& t = b.trail3d;
  if (!s.threeDBlocks) {
    // As a world that was never 3D: the blocks come again when it is.
    t.pool.reset();
    t.depthIndex.reset();
    t.sensedPixel.reset();
    t.sensedDepths.reset();
    t.sensedKept = 0;
    t.indexWidth = t.indexHeight = 0;
    return;
  }
  const size_t cells = s.depthIndex.size();
  // An undo is a command between cycles: it may make the blocks a command
  // that left 3D released.
  if (!t.pool) t.pool = std::make_unique<TrailPoint[]>(kTrailPoolEntries);
  if (!t.depthIndex || static_cast<size_t>(t.indexWidth) * t.indexHeight != cells) {
    t.depthIndex = std::make_unique<uint16_t[]>(cells);
  }
  t.indexWidth = s.indexWidth;
  t.indexHeight = s.indexHeight;
  std::copy(s.pool.begin(), s.pool.end(), t.pool.get());
  std::copy(s.depthIndex.begin(), s.depthIndex.end(), t.depthIndex.get());
  forgetSensedDepths(t);
}

void copyInto(ModelSnapshot& s, const Model& m) {
  s.world = m.world;
  for (int c = 0; c < kColonies; ++c) s.colonies[c] = m.colonies[c];
  for (int i = 0; i < kSlots; ++i) {
    s.tumbits[i] = m.tumbits[i];
    s.blocks[i] = m.blocks[i];
  }
  s.rng = m.rng;
  s.tools = m.tools;
  copyBehaviour(s, m.behaviour);
  s.ca = m.ca;
}

void copyBack(Model& m, const ModelSnapshot& s) {
  m.world = s.world;
  for (int c = 0; c < kColonies; ++c) m.colonies[c] = s.colonies[c];
  for (int i = 0; i < kSlots; ++i) {
    m.tumbits[i] = s.tumbits[i];
    m.blocks[i] = s.blocks[i];
  }
  m.rng = s.rng;
  m.tools = s.tools;
  restoreBehaviour(m.behaviour, s);
  m.ca = s.ca;
}

}  // namespace

UndoHistory::UndoHistory(const Model& m, int levels) {
  // Every level's storage is made now, for the largest it will hold: the
  // surface of this world and the 3D blocks of this world.
  const size_t pixels = m.behaviour.surface.pixels.size();
  const size_t cells =
      static_cast<size_t>(m.world.worldWidth) * static_cast<size_t>(m.world.worldHeight);
  for (int i = 0; i < levels; ++i) {
    auto s = std::make_unique<ModelSnapshot>();
    s->surface.pixels.reserve(pixels);
    s->pool.reserve(kTrailPoolEntries);
    s->depthIndex.reserve(cells);
    levels_.push_back(std::move(s));
  }
}

UndoHistory::~UndoHistory() = default;

void UndoHistory::take(const Model& m) {
  if (levels_.empty()) return;
  newest_ = (newest_ + 1) % levels();
  copyInto(*levels_[static_cast<size_t>(newest_)], m);
  if (depth_ < levels()) ++depth_;
}

bool UndoHistory::undo(Model& m) {
  if (depth_ == 0) return false;
  copyBack(m, *levels_[static_cast<size_t>(newest_)]);
  newest_ = (newest_ - 1 + levels()) % levels();
  --depth_;
  return true;
}

}  // namespace tumbits
