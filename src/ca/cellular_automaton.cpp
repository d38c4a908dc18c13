#include "ca/cellular_automaton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ca/ca_display.h"
#include "ca/ca_palette.h"
#include "ca/ca_rules.h"
#include "core/model.h"

namespace tumbits {
namespace {

CellularAutomaton& automaton(Model& m) {
  return m.ca.automaton;
}

int roundDownTo4(int v) {
  return v > 0 ? v - v % 4 : 0;
}

bool overCapacity(int w, int h) {
  return static_cast<int32_t>(w) * static_cast<int32_t>(h) > kCaCapacity;
}

// Steps shared by both resizes once the new sides are known: the cell
// capacity (each side then at most 240) and the least side. Raising a short
// side to 16 can push a very long grid past the capacity again (3000 x 10
// becomes 3000 x 16); the limit is then applied once more, so the grid
// always fits its buffers.
void limitToCapacity(int& w, int& h) {
  if (overCapacity(w, h)) {
    w = std::min(w, kCaMaxSide);
    h = std::min(h, kCaMaxSide);
  }
  w = std::max(w, kCaMinSide);
  h = std::max(h, kCaMinSide);
  if (overCapacity(w, h)) {
    w = std::min(w, kCaMaxSide);
    h = std::min(h, kCaMaxSide);
  }
}

void applySize(Model& m, int w, int h) {
  CellularAutomaton& ca = automaton(m);
  m.world.caWidth = static_cast<int16_t>(w);
  m.world.caHeight = static_cast<int16_t>(h);
  ca.width = static_cast<int16_t>(w);
  ca.height = static_cast<int16_t>(h);
  ca.widthMinusOne = static_cast<int16_t>(w - 1);
  ca.heightMinusOne = static_cast<int16_t>(h - 1);
  ca.cellCount = static_cast<uint16_t>(w * h);
  updateSlicing(m);
}

// The top-left block common to both sizes, in index order (row 0 first),
// from the output buffer in the old layout into the input buffer in the new.
void carryOver(Model& m, int oldW, int oldH, int newW, int newH) {
  const uint8_t* from = caOutput(m);
  uint8_t* to = caInput(m);
  const int rows = std::min(oldH, newH);
  const int columns = std::min(oldW, newW);
  for (int r = 0; r < rows; ++r) std::memcpy(to + r * newW, from + r * oldW, columns);
}

// A float side that no int16 can hold (or NaN) is taken as the largest or
// the least; the limits below then apply as to any other size.
int truncatedSide(float v) {
  if (!(v >= 0.0f)) return 0;
  if (v > 32767.0f) return 32767;
  return static_cast<int>(v);
}

void installRule(Model& m) {
  CellularAutomaton& ca = automaton(m);
  // A rule number no command gives (from a damaged file) is read as Rug.
  if (m.world.caRule >= kCaRules) m.world.caRule = kRug;
  const CaRuleInfo& info = caRuleInfo(m.world.caRule);
  ca.rule = info.rule;
  ca.rowStep = caRowStep(m.world.caRule, m.ca.stepping);
  ca.countMask = info.countMask;
  ca.writeBits = info.writeBits;
}

}  // namespace

const uint8_t* caInput(const Model& m) {
  return m.ca.automaton.cells[m.ca.automaton.inputIndex];
}
uint8_t* caInput(Model& m) {
  return m.ca.automaton.cells[m.ca.automaton.inputIndex];
}
uint8_t* caOutput(Model& m) {
  return m.ca.automaton.cells[m.ca.automaton.inputIndex ^ 1];
}
const uint8_t* caOutput(const Model& m) {
  return m.ca.automaton.cells[m.ca.automaton.inputIndex ^ 1];
}

void syncCaSize(Model& m) {
  const CellularAutomaton& ca = automaton(m);
  const int w = m.world.caWidth;
  const int h = m.world.caHeight;
  if (w == ca.width && h == ca.height) return;
  int nw = roundDownTo4(w);
  int nh = roundDownTo4(h);
  limitToCapacity(nw, nh);
  applySize(m, nw, nh);
}

void updateSlicing(Model& m) {
  CellularAutomaton& ca = automaton(m);
  ca.slices = static_cast<uint8_t>(ca.cellCount / kCaCellsPerSlice + 1);
  ca.cyclesPerSlice = ca.slices == 1 ? 3 : (ca.slices == 2 ? 2 : 1);
  ca.phase = 0;
}

int caCyclesPerStep(const Model& m) {
  return m.ca.automaton.cyclesPerSlice;
}

void refreshLambdaTable(Model& m) {
  CellularAutomaton& ca = automaton(m);
  if (!ca.lambdaRegenerate) return;
  const uint8_t threshold = static_cast<uint8_t>(static_cast<int>(ca.lambda * 256.0));
  ca.lambdaTable[0] = 0;
  for (int i = 1; i < kLambdaTableSize; ++i) {
    const uint8_t draw = m.rng.randomByte();
    ca.lambdaTable[i] = draw < threshold ? static_cast<uint8_t>(1 + m.rng.below(15)) : 0;
  }
  ca.lambdaRegenerate = 0;
}

void stepSlice(Model& m) {
  CellularAutomaton& ca = automaton(m);
  if (!ca.buffersInUse) return;
  syncCaSize(m);
  if (ca.rowStep == nullptr) installRule(m);
  const World& w = m.world;
  const int width = ca.width;
  const int height = ca.height;
  const bool wrap = w.caWrap != 0;
  const int rowsPerSlice = (height - 1) / ca.slices;
  if (ca.phase == 0) {
    ca.runningIndex = wrap ? 0 : static_cast<uint16_t>(width + 1);
    ca.firstRow = 1;
    ca.lastRow = static_cast<int16_t>(rowsPerSlice);
  }
  const uint8_t* in = ca.cells[ca.inputIndex];
  uint8_t* out = ca.cells[ca.inputIndex ^ 1];
  const bool lambda = ca.rule == caRuleInfo(kLambda).rule;
  const bool lastPhase = ca.phase == ca.slices - 1;
  // Row 0 is never part of the middle rows: on a grid so wide that a slice
  // has less than one row, the first slices stay empty instead of reaching
  // below the grid.
  const int first = std::max<int>(ca.firstRow, 1);
  const int last = std::min<int>(ca.lastRow, height - 1);
  // The slice's rows: on a torus row 0 comes before the first slice's middle
  // rows and row H - 1 after the last's. Ranges that meet are computed in
  // one call.
  int from[3];
  int to[3];
  int ranges = 0;
  auto add = [&](int a, int b) {
    if (a >= b) return;
    if (ranges > 0 && to[ranges - 1] == a) {
      to[ranges - 1] = b;
      return;
    }
    from[ranges] = a;
    to[ranges] = b;
    ++ranges;
  };
  if (wrap && ca.phase == 0) add(0, 1);
  add(first, last);
  if (wrap && lastPhase) add(height - 1, height);
  if (ranges > 0 && lambda) refreshLambdaTable(m);
  for (int k = 0; k < ranges; ++k) ca.rowStep(ca, in, out, from[k], to[k], width, height, wrap);
  if (wrap) {
    ca.runningIndex = static_cast<uint16_t>(lastPhase ? ca.cellCount : std::max(last, 1) * width);
  } else {
    ca.runningIndex = static_cast<uint16_t>(std::max(last, 1) * width + 1);
  }

  ca.phase = static_cast<uint8_t>(ca.phase + 1);
  if (ca.phase == ca.slices) {
    ca.phase = 0;
    showGeneration(m, in);
    ca.inputIndex ^= 1;
    ++ca.generation;
  } else {
    ca.firstRow = ca.lastRow;
    ca.lastRow = static_cast<int16_t>(std::min(ca.firstRow + rowsPerSlice, height - 1));
    if (ca.phase == ca.slices - 1) ca.lastRow = static_cast<int16_t>(height - 1);
  }
  if (m.platform->lensOn()) m.platform->refreshLens();
}

void stepGeneration(Model& m) {
  CellularAutomaton& ca = automaton(m);
  if (!ca.buffersInUse) return;
  const uint32_t generation = ca.generation;
  while (ca.generation == generation) stepSlice(m);
}

void selectRule(Model& m) {
  installRule(m);
  buildPalette(m, caRuleInfo(m.world.caRule).palette);
  automaton(m).lambdaRegenerate = 1;
}

void seedCells(Model& m) {
  CellularAutomaton& ca = automaton(m);
  syncCaSize(m);
  ca.phase = 0;
  if (!ca.buffersInUse) return;
  uint8_t* in = caInput(m);
  Rng& rng = m.rng;
  const int n = ca.cellCount;
  switch (m.world.caRule) {
    case kBrain:
    case kFaders:
      for (int i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(rng.below(3));
      break;
    case kLife:
    case kVote:
      for (int i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(rng.below(2));
      break;
    case kRanch:
      // The vote bit (3) starts equal to the life state's low bit.
      for (int i = 0; i < n; ++i) {
        const uint8_t r = static_cast<uint8_t>(rng.below(4));
        in[i] = static_cast<uint8_t>(r + ((r & 1) ? 8 : 0));
      }
      break;
    default:
      for (int i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(rng.below(256));
      break;
  }
}

void blank(Model& m) {
  CellularAutomaton& ca = automaton(m);
  ca.phase = 0;
  if (!ca.buffersInUse) return;
  std::memset(ca.cells, 0, sizeof ca.cells);
}

void setBorder(Model& m, uint8_t value) {
  CellularAutomaton& ca = automaton(m);
  syncCaSize(m);
  if (!ca.buffersInUse) return;
  const int w = ca.width;
  const int h = ca.height;
  for (uint8_t* cells : ca.cells) {
    std::memset(cells, value, w);
    std::memset(cells + (h - 1) * w, value, w);
    for (int r = 1; r < h - 1; ++r) {
      cells[r * w] = value;
      cells[r * w + w - 1] = value;
    }
  }
}

void scaleBy(Model& m, float factor) {
  syncCaSize(m);
  const World& world = m.world;
  const int oldW = world.caWidth;
  const int oldH = world.caHeight;
  const float f = std::fabs(factor);
  int w = roundDownTo4(truncatedSide(static_cast<float>(oldW) * f));
  int h = roundDownTo4(truncatedSide(static_cast<float>(oldH) * f));
  w = std::min(w, roundDownTo4(world.worldWidth));
  h = std::min(h, roundDownTo4(world.worldHeight));
  limitToCapacity(w, h);
  applySize(m, w, h);
  if (f != 1.0f && automaton(m).buffersInUse) carryOver(m, oldW, oldH, w, h);
}

void resizeTo(Model& m, int16_t width, int16_t height) {
  syncCaSize(m);
  const int oldW = m.world.caWidth;
  const int oldH = m.world.caHeight;
  int w = roundDownTo4(width);
  int h = roundDownTo4(height);
  limitToCapacity(w, h);
  applySize(m, w, h);
  // Growing both ways or shrinking (or keeping) both carries the common
  // block; growing one way while shrinking the other carries nothing. The
  // sides asked for decide, not those left after rounding and the limit:
  // a window 66 wide still asks for a wider grid than 64.
  const bool carry = (width > oldW && height > oldH) || (width <= oldW && height <= oldH);
  if (carry && automaton(m).buffersInUse) carryOver(m, oldW, oldH, w, h);
}

void rebuildCaBuffers(Model& m) {
  CellularAutomaton& ca = automaton(m);
  if (m.world.threeD) {
    ca.buffersInUse = false;
  } else if (!ca.buffersInUse) {
    std::memset(ca.cells, 0, sizeof ca.cells);
    ca.buffersInUse = true;
  }
}

void caStartUp(Model& m) {
  syncCaSize(m);
  updateSlicing(m);
  if (m.world.caMode != kCaOff) {
    seedCells(m);
    setBorder(m, 0);
  }
}

void rebuildCa(Model& m, CaCells cells) {
  if (m.world.caMode == kCaOff) return;
  const CaPalette palette = automaton(m).palette;
  selectRule(m);
  buildPalette(m, palette);
  scaleBy(m, 1.0f);
  if (cells == CaCells::Seed) seedCells(m);
  if (cells == CaCells::Blank) blank(m);
}

}  // namespace tumbits
