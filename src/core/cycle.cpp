/*
 * Advances the simulation by one step and shows the result. runCycle records all positions, lets
 * each Tumbit in turn move and then sense and eat, and draws in a second pass once everyone has
 * moved; breeding, scores and new patches come last. Breeding and ranking set scoresChanged, which
 * the end of the cycle turns into a graph point and clears. runIdleStep decides from the CA mode
 * whether a cycle, a CA slice or both run.
 */
#include "core/cycle.h"

#include <cstdlib>

#include "core/model.h"
#include "core/subsystem_calls.h"

namespace tumbits {
namespace {

// Bits of soundFlag, tested as masks; when both are set, the state sound wins.
constexpr int kStateSounds = 4;
constexpr int kDirectionSounds = 8;
constexpr uint16_t kUnbredRankInterval = 1000;

bool toolOpen(const Model& m, ToolWindow w) {
  return m.platform->isToolOpen(w);
}

}  // namespace

void rememberPositions(Model& m) {
  World& w = m.world;
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    // Early enough that the read has landed when the flyer senses.
    if (!w.threeD && t.tumbitType != kTurmite) prefetchFlightSense2d(m, t);
    t.previousDirection = t.direction;
    // The older position has to be taken before movePosition is overwritten: with movePosition.x
    // at 12 and position.x at 15, they end as 12 and 15, while the other order would leave 15 in
    // both.
    t.olderPosition.x = t.movePosition.x;
    t.olderPosition.y = t.movePosition.y;
    t.movePosition.x = t.position.x;
    t.movePosition.y = t.position.y;
    if (w.threeD) {
      t.olderPosition.z = t.movePosition.z;
      t.movePosition.z = t.position.z;
    }
    t.previousVelocity = t.velocity;
  }
}

void updateTumbit(Model& m, Tumbit& t) {
  World& w = m.world;
  // The distance is the larger of the two axis distances, so 3 across and 7 down counts as 7 and
  // ends the slack when minimumMotion is 6. The colony check guards the index into m.colonies.
  if (t.motionSlack && t.colony < kColonies) {
    const int dx = std::abs(t.movePosition.x - t.motionAnchor.x);
    const int dy = std::abs(t.movePosition.y - t.motionAnchor.y);
    const int d = dx > dy ? dx : dy;
    if (d > m.colonies[t.colony].minimumMotion) t.motionSlack = 0;
  }
  t.move(m, t);
  t.colourClass = 0;
  t.commitMove(m, t);
  if (t.slot == w.selectedTumbit) {
    if (w.soundFlag & kStateSounds) {
      m.platform->playVoiceNote(t.state % 10);
    } else if (w.soundFlag & kDirectionSounds) {
      m.platform->playVoiceNote(t.direction % 10);
    }
  }
  // Handled inside the Tumbit's turn, so the next Tumbit already meets the outcome of the hit. A
  // pending recruit is looked at only together with a hit.
  if (w.hitPending) {
    hitBreeding(m);
    if (w.recruitPending) {
      m.platform->mainWindowCommand(kClearScreen);
      w.recruitPending = 0;
    }
  }
}

namespace {

void clampScore(Tumbit& t) {
  if (t.score > kScoreLimit) t.score = kScoreLimit;
  if (t.score < -kScoreLimit) t.score = -kScoreLimit;
}

}  // namespace

void settleTumbit(Model& m, Tumbit& t) {
  t.senseAndEat(m, t);
  clampScore(t);
}

void runCycle(Model& m) {
  World& w = m.world;
  rememberPositions(m);
  // Computed once, before the loop below moves anyone.
  if (w.anyBoidLike) computeNeighbourGeometry(m);
  if (m.platform->lensOn()) m.platform->refreshLens();

  // population is read anew each step: hit breeding may recruit mid-loop.
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    updateTumbit(m, t);
    settleTumbit(m, t);
  }
  if (toolOpen(m, ToolWindow::Scorebox))
    m.platform->notifyTool(ToolWindow::Scorebox, kScoreboxRefresh);

  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    drawTrail(m, t);
    // Lines and node squares eat as they are drawn: the score is kept in
    // range after them too, or a saved score could leave its 16 bits.
    clampScore(t);
    drawHead(m, t);
    if (t.bodyIcon != 2) eraseBody(m, t);
    drawBody(m, t);
  }

  const bool breedingHeld = toolOpen(m, ToolWindow::GeneViewer) ||
                            toolOpen(m, ToolWindow::Individuals) || w.isolated != 0;
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    // The counter also rises while breeding is held, so a breeding that fell due with the Gene
    // Viewer open comes in the first cycle after it closes. Only a breeding resets it here; past
    // 65535 it wraps to 0.
    w.breedingCounters[c] = static_cast<uint16_t>(w.breedingCounters[c] + 1);
    if (w.breedingCounters[c] >= col.cyclesBetweenBreeding && col.memberCount > 0 &&
        col.breedingOn && !breedingHeld) {
      timedBreedingStep(m, col);
      w.breedingCounters[c] = 0;
      w.scoresChanged = 1;
    }
  }

  const bool anyBreeding =
      m.colonies[0].breedingOn || m.colonies[1].breedingOn || m.colonies[2].breedingOn;
  // With breeding off everywhere, colony 0's counter serves as the clock for all colonies: they
  // are ranked when it reaches 1001.
  if (!anyBreeding && w.breedingCounters[0] > kUnbredRankInterval) {
    for (Colony& col : m.colonies) rankAndReset(m, col);
    w.breedingCounters[0] = 0;
    w.scoresChanged = 1;
  }

  // One graph point a cycle, however many colonies bred in it.
  if (w.scoresChanged) {
    if (toolOpen(m, ToolWindow::Scorebox)) {
      for (int c = 0; c < kColonies; ++c) {
        m.platform->notifyTool(ToolWindow::Scorebox, kScoreboxLastGreen + c);
      }
    }
    recordGraphPoint(m);
    if (toolOpen(m, ToolWindow::Graph)) m.platform->notifyTool(ToolWindow::Graph, kGraphRedraw);
    w.scoresChanged = 0;
  }

  if (!w.threeD) {
    if (w.foodPatch && w.foodCount < w.foodLimit) {
      placeFoodPatch(m);
      layFoodPatch(m, DrawTarget::Window);
    }
    if (w.poisonPatch && w.poisonCount < w.poisonLimit) {
      placePoisonPatch(m);
      layPoisonPatch(m, DrawTarget::Window);
    }
  }
  m.platform->windowChanged();
}

bool runIdleStep(Model& m) {
  World& w = m.world;
  if (w.timerMode) return false;
  switch (w.caMode) {
    case 1:
      stepSlice(m);
      return false;
    case 2:
      // With caCyclesPerStep at 3, two passes run a cycle alone and the third steps a slice first.
      // Mode 1 above steps slices and runs no cycle, hence its false.
      w.caStepCounter = static_cast<uint8_t>(w.caStepCounter + 1);
      if (w.caStepCounter >= caCyclesPerStep(m)) {
        stepSlice(m);
        w.caStepCounter = 0;
      }
      runCycle(m);
      return true;
    default:
      runCycle(m);
      return true;
  }
}

}  // namespace tumbits
