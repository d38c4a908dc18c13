/*
 * Turns mouse clicks into changes of the model. A click goes through findTumbit, and what it hits
 * becomes the selected Tumbit and sets the edited colony before the tool does its own work. Two
 * tools keep state between clicks: Isolate saves the population and member counts in m.tools for a
 * right click to put back, and Drag holds the selected Tumbit until releaseDrag.
 */
#include "commands/tool_actions.h"

#include <cmath>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "cycle/cycle.h"
#include "genetics/lineage.h"
#include "genetics/operators.h"

namespace tumbits {

namespace {

// Corrects by one extent at most, so v may lie no more than one world outside: with an extent of
// 1032, -5 becomes 1027 and 1040 becomes 8.
int wrapInto(int v, int extent) {
  if (v < 0) return v + extent;
  if (v > extent - 1) return v - extent;
  return v;
}

// The flag and the selection are set before setTumbitType, so the type is chosen with this Tumbit
// already held.
void startHold(Model& m, Tumbit& t) {
  m.world.dragHolding = 1;
  m.world.selectedTumbit = t.slot;
  setTumbitType(m, t);
}

void tellDialogs(Model& m) {
  for (ToolWindow w : {ToolWindow::Individuals, ToolWindow::Colonies}) {
    if (m.toolWindows.isOpen(w)) m.platform->notifyTool(w, kReinitialiseDialog);
  }
}

}  // namespace

Tumbit* findTumbit(Model& m, int wx, int wy, int radius) {
  const World& w = m.world;
  const int x = wrapInto(wx + w.viewOriginX, w.worldWidth);
  const int y = wrapInto(wy + w.viewOriginY, w.worldHeight);
  // Starting at the radius makes the strict compare below do both jobs, limit and nearest: with
  // radius 50, a Tumbit 30 across and 40 down is at exactly 50 and is not found.
  float best = static_cast<float>(radius);
  Tumbit* found = nullptr;
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    const float dx = static_cast<float>(x - t.position.x);
    const float dy = static_cast<float>(y - t.position.y);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < best) {
      best = d;
      found = &t;
    }
  }
  if (found) m.platform->beep();
  return found;
}

void releaseDrag(Model& m) {
  if (!m.world.dragHolding) return;
  m.world.dragHolding = 0;
  setTumbitType(m, m.tumbits[m.world.selectedTumbit]);
}

void toolLeftClick(Model& m, int tool, int wx, int wy) {
  const LineageScope origin(m, LineageOrigin::Tool);
  World& w = m.world;
  if (tool != cmd::kToolPick && tool != cmd::kToolCopy && tool != cmd::kToolIsolate &&
      tool != cmd::kToolZap && tool != cmd::kToolDrag)
    return;
  Tumbit* found = findTumbit(m, wx, wy, kFindRadius);
  if (!found) {
    w.individualsScope = 0;
    // A Drag click on empty ground takes hold of the Tumbit already selected.
    if (tool == cmd::kToolDrag && !w.dragHolding) startHold(m, m.tumbits[w.selectedTumbit]);
    return;
  }
  Tumbit& t = *found;
  w.individualsScope = 2;
  if (tool == cmd::kToolDrag) {
    if (!w.dragHolding) {
      startHold(m, t);
    } else if (t.slot != w.selectedTumbit) {
      Tumbit& previous = m.tumbits[w.selectedTumbit];
      // The selection moves first, so that the two calls below see the new Tumbit as the held one
      // and the previous as let go.
      w.selectedTumbit = t.slot;
      setTumbitType(m, t);
      setTumbitType(m, previous);
    }
  } else {
    w.selectedTumbit = t.slot;
  }
  w.editedColony = t.colony;

  // The colony is checked because it indexes m.colonies; the copy reaches the clicked Tumbit's own
  // colony, where the right click reaches the whole population.
  if (tool == cmd::kToolCopy && t.colony < kColonies) {
    const Colony& c = m.colonies[t.colony];
    for (int k = 0; k < c.memberCount; ++k) {
      Tumbit& member = m.tumbits[c.members[k]];
      if (&member == &t) continue;
      clone(m, t, member);
      express(m, member);
    }
  }
  // A second Isolate click must not get in here, or the saved counts would be overwritten with the
  // isolated ones. The clicked Tumbit goes to the front of the order because a population of 1
  // covers only place 0.
  if (tool == cmd::kToolIsolate && !w.isolated) {
    swapOrder(m, t, m.atOrder(0));
    ToolState& s = m.tools;
    s.savedPopulation = w.population;
    for (int c = 0; c < kColonies; ++c) {
      s.savedMemberCounts[c] = m.colonies[c].memberCount;
      m.colonies[c].memberCount = c == t.colony ? 1 : 0;
    }
    w.population = 1;
    w.isolated = 1;
    clearScreen(m);
  }
  if (tool == cmd::kToolZap) {
    randomizeGenes(m, t);
    express(m, t);
    noteLineageChange(m, t, LineageOperator::Zap);
  }
  m.platform->clickNoise();
  tellDialogs(m);
}

void toolRightClick(Model& m, int tool, int wx, int wy) {
  const LineageScope origin(m, LineageOrigin::Tool);
  World& w = m.world;
  if (tool == cmd::kToolIsolate) {
    if (!w.isolated) return;
    const ToolState& s = m.tools;
    for (int c = 0; c < kColonies; ++c) m.colonies[c].memberCount = s.savedMemberCounts[c];
    w.population = s.savedPopulation;
    for (int i = 0; i < w.population; ++i) {
      Tumbit& t = m.atOrder(i);
      setTumbitType(m, t);
      setWindrose(m, t);
      express(m, t);
    }
    w.isolated = 0;
    return;
  }
  if (tool != cmd::kToolCopy && tool != cmd::kToolZap && tool != cmd::kToolDrag) return;
  // Released before the search, so a right click on empty ground ends the hold as well.
  if (tool == cmd::kToolDrag) releaseDrag(m);
  Tumbit* found = findTumbit(m, wx, wy, kFindRadius);
  if (!found) {
    w.individualsScope = 0;
    return;
  }
  Tumbit& t = *found;
  w.individualsScope = 1;
  w.selectedTumbit = t.slot;
  w.editedColony = t.colony;
  if (tool == cmd::kToolCopy) {
    for (int i = 0; i < w.population; ++i) {
      Tumbit& other = m.atOrder(i);
      if (&other == &t) continue;
      clone(m, t, other);
      express(m, other);
    }
  }
  if (tool == cmd::kToolZap) {
    zap(m, t);
    express(m, t);
  }
  m.platform->clickNoise();
}

}  // namespace tumbits
