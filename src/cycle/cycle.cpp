/*
 * Advances the simulation by one cycle: positions are remembered, each Tumbit in order takes a
 * whole turn of move, commit and sense, and only then are the Tumbits drawn, followed by breeding,
 * score notices and food or poison patches. A turn goes through the three function references in
 * the Tumbit, or through a direct path for flat-world Turmites that has to keep the same order of
 * steps. hitPending, breedingCounters and scoresChanged in the World carry work from one step to a
 * later one.
 */
#include "cycle/cycle.h"

#include <cstdlib>

#include "behaviour/furniture.h"
#include "behaviour/sensing.h"
#include "behaviour/trails.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/turmite.h"
#include "behaviour/world_surface.h"
#include "ca/cellular_automaton.h"
#include "core/model.h"
#include "genetics/hit_breeding.h"
#include "genetics/timed_breeding.h"
#include "space3d/neighbour_geometry.h"

namespace tumbits {
namespace {

constexpr uint16_t kUnbredRankInterval = 1000;

bool toolOpen(const Model& m, ToolWindow w) {
  return m.toolWindows.isOpen(w);
}

}  // namespace

void rememberPositions(Model& m) {
  World& w = m.world;
  // Read once: the byte stores below could alias them.
  const int population = w.population;
  const bool threeD = w.threeD != 0;
  for (int i = 0; i < population; ++i) {
    Tumbit& t = m.atOrder(i);
    // Early enough that the read has landed when the flyer senses.
    if (!threeD && t.tumbitType != kTurmite) prefetchFlightSense2d(m, t);
    t.previousDirection = t.direction;
    // Shifts the history by one place, so olderPosition must be filled before movePosition is
    // overwritten. In the flat world z is left as it was.
    t.olderPosition.x = t.movePosition.x;
    t.olderPosition.y = t.movePosition.y;
    t.movePosition.x = t.position.x;
    t.movePosition.y = t.position.y;
    if (threeD) {
      t.olderPosition.z = t.movePosition.z;
      t.movePosition.z = t.position.z;
    }
    t.previousVelocity = t.velocity;
  }
}

namespace {

// Clears the slack once the Tumbit is more than minimumMotion from its anchor along x or y; z does
// not count. With a minimum of 100, a distance of 100 keeps the slack and 101 clears it.
void keepMotionSlack(Model& m, Tumbit& t) {
  if (t.motionSlack && t.colony < kColonies) {
    const int dx = std::abs(t.movePosition.x - t.motionAnchor.x);
    const int dy = std::abs(t.movePosition.y - t.motionAnchor.y);
    const int d = dx > dy ? dx : dy;
    if (d > m.colonies[t.colony].minimumMotion) t.motionSlack = 0;
  }
}

// The selected Tumbit's voice and a hit recorded by an earlier Tumbit's
// sensing, after the commit.
[[gnu::noinline]] void soundsAndHits(Model& m, Tumbit& t) {
  World& w = m.world;
  if (t.slot == w.selectedTumbit) {
    if (w.soundFlag & sound_flag::kState) {
      m.platform->playVoiceNote(t.state % 10);
    } else if (w.soundFlag & sound_flag::kDirection) {
      m.platform->playVoiceNote(t.direction % 10);
    }
  }
  if (w.hitPending) {
    hitBreeding(m);
    if (w.recruitPending) {
      clearScreen(m);
      w.recruitPending = 0;
    }
  }
}

bool soundsOrHits(const World& w, const Tumbit& t) {
  return t.slot == w.selectedTumbit || w.hitPending;
}

// The two halves of a Tumbit's turn, through its references.
[[gnu::always_inline]] inline void firstHalf(Model& m, Tumbit& t) {
  keepMotionSlack(m, t);
  t.move(m, t);
  // Reset after the move, which can still read last turn's class, and before the commit.
  t.colourClass = kClassNothing;
  t.commitMove(m, t);
  if (soundsOrHits(m.world, t)) soundsAndHits(m, t);
}

[[gnu::always_inline]] inline void secondHalf(Model& m, Tumbit& t) {
  t.senseAndEat(m, t);
  keepScoreInRange(t);
}

// A whole turn. Most Tumbits are flat-world Turmites: their steps are called
// directly, and so inlined here, and each hands its result to the next in
// registers instead of through the record (unless a sound or a hit comes
// between them).
[[gnu::always_inline]] inline void wholeTurn(Model& m, Tumbit& t) {
  if (t.move != turmiteStep2d || t.commitMove != commitMove2d || t.senseAndEat != senseAndEat2d) {
    firstHalf(m, t);
    secondHalf(m, t);
    return;
  }
  keepMotionSlack(m, t);
  const Point3 c = stepTurmite2d(t);
  t.colourClass = kClassNothing;
  const FlatPlace at = commitFlatMove(m.world, t, c.x, c.y);
  // Hit breeding may change the Tumbit or the picture, so the place in hand is dropped and sensing
  // starts again from the record.
  if (soundsOrHits(m.world, t)) {
    soundsAndHits(m, t);
    secondHalf(m, t);
    return;
  }
  senseFlat(m, t, at);
  keepScoreInRange(t);
}

}  // namespace

void updateTumbit(Model& m, Tumbit& t) {
  firstHalf(m, t);
}

void settleTumbit(Model& m, Tumbit& t) {
  secondHalf(m, t);
}

void runCycle(Model& m) {
  World& w = m.world;
  ++m.cyclesRun;
  rememberPositions(m);
  // Done before the first turn, while nobody has moved yet in this cycle.
  if (w.anyBoidLike) computeNeighbourGeometry(m);
  if (m.platform->lensOn()) m.platform->refreshLens();

  // population is read anew each step: hit breeding may recruit mid-loop.
  for (int i = 0; i < w.population; ++i) {
    wholeTurn(m, m.atOrder(i));
  }
  if (toolOpen(m, ToolWindow::Scorebox))
    m.platform->notifyTool(ToolWindow::Scorebox, kScoreboxRefresh);

  for (int i = 0; i < w.population; ++i) drawTumbit(m, m.atOrder(i));

  // These hold back breeding but not the counters, which go on climbing: with an interval of 800,
  // a colony whose counter reached 950 while held can breed on the first free cycle. After 65535 a
  // counter wraps to 0.
  const bool breedingHeld = toolOpen(m, ToolWindow::GeneViewer) ||
                            toolOpen(m, ToolWindow::Individuals) || w.isolated != 0;
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    w.breedingCounters[c] = static_cast<uint16_t>(w.breedingCounters[c] + 1);
    if (w.breedingCounters[c] >= col.cyclesBetweenBreeding && col.memberCount > 0 &&
        col.breedingOn && !breedingHeld) {
      timedBreedingStep(m, col);
      ++m.breedingsRun[c];
      w.breedingCounters[c] = 0;
      w.scoresChanged = 1;
    }
  }

  const bool anyBreeding =
      m.colonies[0].breedingOn || m.colonies[1].breedingOn || m.colonies[2].breedingOn;
  // With breeding off everywhere, the first colony's counter is the clock for ranking all three;
  // it fires on the cycle that takes it from 1000 to 1001.
  if (!anyBreeding && w.breedingCounters[0] > kUnbredRankInterval) {
    for (Colony& col : m.colonies) rankAndReset(m, col);
    w.breedingCounters[0] = 0;
    w.scoresChanged = 1;
  }

  if (w.scoresChanged) {
    if (toolOpen(m, ToolWindow::Scorebox)) {
      for (int c = 0; c < kColonies; ++c) {
        m.platform->notifyTool(ToolWindow::Scorebox, kScoreboxLastGreen + c);
      }
    }
    // Recorded before the Graph is told to redraw. However many colonies bred in this cycle, the
    // flag yields one point.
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

bool runStepWithCa(Model& m) {
  World& w = m.world;
  switch (w.caMode) {
    case kCaAlone:
      stepSlice(m);
      return false;
    case kCaWithTumbits:
      w.caStepCounter = static_cast<uint8_t>(w.caStepCounter + 1);
      // If caCyclesPerStep gives 3, the counter runs 1, 2, 3 and every third pass does a slice
      // ahead of its cycle.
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
