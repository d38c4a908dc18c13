/*
 * Carries out the commands that control the cellular automaton and reports which of its menu items
 * are checked. runCaCommand turns a command number into a call of one handler, and nearly all
 * handlers first make sure the automaton is running, so a command given while it is off also
 * starts it. The handlers then change the World's CA fields and let the automaton's own functions
 * bring rule, palette, grid and slicing into line. Stretching, resizing to the window and
 * switching off share one saved view origin.
 */
#include "commands/ca_commands.h"

#include <cmath>

#include "behaviour/tumbit_setup.h"
#include "ca/ca_palette.h"
#include "ca/cellular_automaton.h"
#include "core/genome.h"
#include "core/windrose.h"
#include "cycle/cycle.h"

namespace tumbits {
namespace {

CellularAutomaton& automaton(Model& m) {
  return m.ca.automaton;
}

// Switching the CA on rebuilds the world's buffers: the screen is cleared
// at once, before the command goes on.
void switchOn(Model& m) {
  if (turnOn(m)) clearScreen(m);
}

void moveView(Model& m, int x, int y) {
  m.platform->scrollViewTo(x, y);
  m.world.viewOriginX = static_cast<int16_t>(x);
  m.world.viewOriginY = static_cast<int16_t>(y);
}

void saveViewAndGoHome(Model& m) {
  CellularAutomaton& ca = automaton(m);
  // The origin must be saved first, because moveView overwrites the World's copy.
  ca.savedViewOriginX = m.world.viewOriginX;
  ca.savedViewOriginY = m.world.viewOriginY;
  moveView(m, 0, 0);
}

}  // namespace

// Returns true only when the automaton was off, so callers clear the screen just once. The cells
// are not seeded here.
bool turnOn(Model& m) {
  World& w = m.world;
  if (w.caMode != kCaOff) return false;
  if (w.threeD) {
    // Must be cleared before rebuildWorldBuffers: the cell buffers are in use in 2D only, and
    // while they are not, stepping and seeding return without doing anything.
    w.threeD = 0;
    for (int i = 0; i < w.population; ++i) {
      Tumbit& t = m.atOrder(i);
      setTumbitType(m, t);
      setWindrose(m, t);
      express(m, t);
    }
  }
  w.caMode = kCaWithTumbits;
  rebuildWorldBuffers(m);
  selectRule(m);
  // Factor 1 copies no cells, but it trims the grid to the world and the capacity and restarts the
  // slicing at phase 0.
  scaleBy(m, 1.0f);
  return true;
}

void caCommandOn(Model& m) {
  switchOn(m);
}

void caCommandOff(Model& m) {
  World& w = m.world;
  w.caMode = kCaOff;
  rebuildWorldBuffers(m);
  // The stretch ends with the view where it was. Unlike switching the
  // stretch off, the saved mode is not brought back: that would switch the
  // CA straight on again.
  if (w.caStretched) {
    const CellularAutomaton& ca = automaton(m);
    moveView(m, ca.savedViewOriginX, ca.savedViewOriginY);
    w.caStretched = 0;
    clearScreen(m);
  }
}

void caCommandRule(Model& m, int rule) {
  switchOn(m);
  m.world.caRule = static_cast<uint8_t>(rule >= 0 && rule < kCaRules ? rule : kRug);
  selectRule(m);
  // Drops a half-computed generation, so that no generation mixes rows of two rules. The input
  // buffer is untouched and is simply read again from the start.
  automaton(m).phase = 0;
}

void caCommandLambda(Model& m, int level) {
  CellularAutomaton& ca = automaton(m);
  if (level < 1 || level > 3) level = 2;
  static constexpr float kLambdas[3] = {0.25f, 0.33f, 0.5f};
  ca.lambda = kLambdas[level - 1];
  m.world.lambdaLevel = static_cast<uint8_t>(level);
  switchOn(m);
  if (m.world.caRule == kRanch) buildPalette(m, kStandardPalette);
  m.world.caRule = kLambda;
  selectRule(m);
  ca.phase = 0;
  caCommandSeed(m);
}

void caCommandTumbitsOn(Model& m) {
  World& w = m.world;
  if (w.caStretched) return;
  // Coming from off, this gives mode 2, which the swap below turns into 1 + 2 - 2 = 1, the
  // automaton alone.
  switchOn(m);
  // Alone becomes with Tumbits and back.
  w.caMode = static_cast<uint8_t>(kCaAlone + kCaWithTumbits - w.caMode);
  m.platform->repaintWindow();
}

void caCommandWrap(Model& m) {
  switchOn(m);
  World& w = m.world;
  w.caWrap = w.caWrap ? 0 : 1;
  // Which rows the first and last slices cover depends on wrap, so the generation starts over.
  automaton(m).phase = 0;
  if (!w.caWrap) setBorder(m, 0);
}

void caCommandStretch(Model& m) {
  switchOn(m);
  World& w = m.world;
  CellularAutomaton& ca = automaton(m);
  if (!w.caStretched) {
    saveViewAndGoHome(m);
    w.caStretched = 1;
    // Has to be read after switchOn and before the next line overwrites it; from off it is
    // kCaWithTumbits.
    ca.savedMode = w.caMode;
    w.caMode = kCaAlone;
    m.platform->repaintWindow();
  } else {
    w.caStretched = 0;
    moveView(m, ca.savedViewOriginX, ca.savedViewOriginY);
    w.caMode = ca.savedMode;
    clearScreen(m);
  }
}

void caCommandSeed(Model& m) {
  switchOn(m);
  seedCells(m);
}

void caCommandBlank(Model& m) {
  switchOn(m);
  blank(m);
}

void caCommandResizeToWindow(Model& m, int viewWidth, int viewHeight) {
  switchOn(m);
  auto side = [](int v) { return static_cast<int16_t>(v < 0 ? 0 : (v > 32767 ? 32767 : v)); };
  resizeTo(m, side(viewWidth), side(viewHeight));
  setBorder(m, 0);
  saveViewAndGoHome(m);
  m.platform->repaintWindow();
  clearScreen(m);
}

void caCommandLessCells(Model& m) {
  switchOn(m);
  const double root2 = std::sqrt(2.0);
  // Width 240 gives 169.7, rounded down to 168; width 64 gives 32. No side falls below 16.
  scaleBy(m, m.world.caWidth > 200 ? static_cast<float>(1.0 / root2) : 0.5f);
  setBorder(m, 0);
  clearScreen(m);
  m.platform->repaintWindow();
}

void caCommandMoreCells(Model& m) {
  switchOn(m);
  // In a large enough world, 128 x 128 doubles to 256 x 256, which exceeds 57600 cells and is cut
  // to 240 x 240.
  scaleBy(m, m.world.caWidth > 200 ? static_cast<float>(std::sqrt(2.0)) : 2.0f);
  setBorder(m, 0);
  clearScreen(m);
}

void caCommandPalette(Model& m, int palette) {
  // Comes after switchOn, whose selectRule would otherwise replace this choice with the rule's own
  // palette.
  switchOn(m);
  buildPalette(m, palette);
}

bool runCaCommand(Model& m, int command, int viewWidth, int viewHeight) {
  if (command >= cmd::kRuleFirst && command < cmd::kRuleFirst + kCaRules) {
    caCommandRule(m, command - cmd::kRuleFirst);
    // 2007 has no menu item: Ctrl+D sends it, and it seeds as well.
    if (command == cmd::kRuleFirst + kLambda) caCommandSeed(m);
    return true;
  }
  if (command >= cmd::kLowLambda && command < cmd::kLowLambda + 3) {
    caCommandLambda(m, command - cmd::kLowLambda + 1);
    return true;
  }
  if (command >= cmd::kPaletteFirst && command < cmd::kPaletteFirst + 4) {
    caCommandPalette(m, command - cmd::kPaletteFirst);
    return true;
  }
  switch (command) {
    case cmd::kCaOff:
      caCommandOff(m);
      return true;
    case cmd::kCaOn:
      caCommandOn(m);
      return true;
    case cmd::kTumbitsOn:
      caCommandTumbitsOn(m);
      return true;
    case cmd::kCaWrap:
      caCommandWrap(m);
      return true;
    case cmd::kStretchableCa:
      caCommandStretch(m);
      return true;
    case cmd::kSeedCa:
      caCommandSeed(m);
      return true;
    case cmd::kBlankCa:
      caCommandBlank(m);
      return true;
    case cmd::kResizeCaToWindow:
      caCommandResizeToWindow(m, viewWidth, viewHeight);
      return true;
    case cmd::kLessCells:
      caCommandLessCells(m);
      return true;
    case cmd::kMoreCells:
      caCommandMoreCells(m);
      return true;
    default:
      return false;
  }
}

CaMenuChecks caMenuChecks(const Model& m) {
  const World& w = m.world;
  CaMenuChecks c;
  c.caOn = w.caMode != kCaOff;
  c.caOff = w.caMode == kCaOff;
  // Also true while the automaton is off, since only mode 1 stops the Tumbits.
  c.tumbitsOn = w.caMode != kCaAlone;
  c.wrap = w.caWrap != 0;
  c.stretched = w.caStretched != 0;
  c.ruleCommand = cmd::kRuleFirst + (w.caRule < kCaRules ? w.caRule : 0);
  c.lambdaCommand =
      cmd::kLowLambda - 1 + (w.lambdaLevel >= 1 && w.lambdaLevel <= 3 ? w.lambdaLevel : 2);
  c.paletteCommand = cmd::kPaletteFirst + m.ca.automaton.palette;
  return c;
}

}  // namespace tumbits
