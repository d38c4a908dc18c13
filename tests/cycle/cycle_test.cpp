#include "cycle/cycle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "behaviour/population.h"
#include "behaviour/sensing.h"
#include "behaviour/tumbit_setup.h"
#include "ca/cellular_automaton.h"
#include "commands/ca_commands.h"
#include "core/graph_history.h"
#include "core/model.h"
#include "genetics/colony_setup.h"
#include "support/recording_platform.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

using testing::startedModel;

using testing::RecordingPlatform;

// What the cycle told the Scorebox and the Graph.
int scoreboxRefreshes(const RecordingPlatform& p) {
  return p.notesTo(ToolWindow::Scorebox, 105);
}
int lastAverages(const RecordingPlatform& p) {
  int n = 0;
  for (int command = 200; command <= 202; ++command) n += p.notesTo(ToolWindow::Scorebox, command);
  return n;
}
int graphRedraws(const RecordingPlatform& p) {
  return p.notesTo(ToolWindow::Graph, 2);
}

TEST(Cycle, RememberPositionsRollsForward) {
  auto m = startedModel();
  Tumbit& t = m->atOrder(0);
  t.movePosition = {1, 2, 3};
  t.position = {4, 5, 6};
  t.direction = 3;
  rememberPositions(*m);
  EXPECT_EQ(t.olderPosition.x, 1);
  EXPECT_EQ(t.movePosition.x, 4);
  EXPECT_EQ(t.movePosition.y, 5);
  EXPECT_EQ(t.movePosition.z, 3);  // z only rolls in 3D
  EXPECT_EQ(t.previousDirection, 3);
}

TEST(Cycle, ScoresAreClampedAfterSettling) {
  auto m = startedModel();
  Tumbit& t = m->atOrder(0);
  t.senseAndEat = [](Model&, Tumbit& x) { x.score += 40000; };
  settleTumbit(*m, t);
  EXPECT_EQ(t.score, 32000);
  t.score = 0;
  t.senseAndEat = [](Model&, Tumbit& x) { x.score = -32001; };
  settleTumbit(*m, t);
  EXPECT_EQ(t.score, -32000);
}

TEST(Cycle, BreedingCounterFiresOnItsIntervalAndWaitsForGeneViewer) {
  auto m = startedModel();
  RecordingPlatform p;
  m->platform = &p;
  for (Colony& c : m->colonies) c.cyclesBetweenBreeding = 10;
  m->toolWindows.set(ToolWindow::Graph, true);
  for (int i = 0; i < 9; ++i) runCycle(*m);
  EXPECT_EQ(m->world.breedingCounters[0], 9);
  runCycle(*m);
  EXPECT_EQ(m->world.breedingCounters[0], 0);
  EXPECT_EQ(graphRedraws(p), 1);

  m->toolWindows.set(ToolWindow::GeneViewer, true);
  for (int i = 0; i < 15; ++i) runCycle(*m);
  EXPECT_EQ(m->world.breedingCounters[0], 15);
  m->toolWindows.set(ToolWindow::GeneViewer, false);
  runCycle(*m);
  EXPECT_EQ(m->world.breedingCounters[0], 0);
}

TEST(Cycle, EmptyColonyKeepsCountingButNeverBreeds) {
  auto m = startedModel();
  uint8_t t[3] = {6, 0, 6};
  setPopulations(*m, t);
  m->colonies[1].cyclesBetweenBreeding = 5;
  for (int i = 0; i < 12; ++i) runCycle(*m);
  EXPECT_EQ(m->world.breedingCounters[1], 12);
}

TEST(Cycle, WithoutBreedingEvery1001stCycleRanks) {
  auto m = startedModel();
  RecordingPlatform p;
  m->toolWindows.set(ToolWindow::Scorebox, true);
  m->platform = &p;
  for (Colony& c : m->colonies) {
    c.breedingOn = 0;
    c.cyclesBetweenBreeding = 65535;
  }
  for (int i = 0; i < 1000; ++i) runCycle(*m);
  EXPECT_EQ(lastAverages(p), 0);
  runCycle(*m);
  EXPECT_EQ(m->world.breedingCounters[0], 0);
  EXPECT_EQ(lastAverages(p), 3);
  EXPECT_EQ(scoreboxRefreshes(p), 1001);
}

// A pass in CA mode 1 is a slice and no cycle; in mode 0 a cycle. The pass
// is the same whether the main loop's idle test or a timer asked for it.
TEST(Cycle, StepFollowsCaModeWhateverTheSpeed) {
  for (const uint8_t timerMode : {0, 1}) {
    auto m = startedModel();
    m->world.timerMode = timerMode;
    m->world.caMode = 1;
    EXPECT_FALSE(runStep(*m));
    EXPECT_EQ(m->world.breedingCounters[0], 0);
    m->world.caMode = 0;
    EXPECT_TRUE(runStep(*m));
    EXPECT_EQ(m->world.breedingCounters[0], 1);
  }
}

// Steps taken this cycle, from the turmite's turn counters.
int stepsTaken(const Tumbit& t) {
  int n = 0;
  for (int k = 0; k < 128; ++k) n += t.turnHistogram[k];
  return n;
}

TEST(Cycle, RecruitOfAPassedTumbitIsUpdatedTwiceAndItsFollowerSkipped) {
  auto m = startedModel();
  World& w = m->world;
  for (Tumbit& t : m->tumbits) std::fill_n(t.turnHistogram, 128, uint16_t{0});
  // The Red Tumbit at position 7 hits the Green one at position 1, which has
  // already moved; Red recruits its prey. The hit is handled in the update
  // of position 8.
  Tumbit& hitter = m->atOrder(7);
  Tumbit& prey = m->atOrder(1);
  Tumbit& skipped = m->atOrder(9);
  ASSERT_EQ(hitter.colony, kRed);
  ASSERT_EQ(prey.colony, kGreen);
  m->colonies[kRed].preyRecruitment = 1;
  static uint8_t hitterSlot, preySlot;
  hitterSlot = hitter.slot;
  preySlot = prey.slot;
  hitter.senseAndEat = [](Model& mm, Tumbit&) { recordHit(mm.world, hitterSlot, preySlot); };
  const uint8_t population = w.population;
  runCycle(*m);
  EXPECT_EQ(w.population, population);
  EXPECT_EQ(prey.colony, kRed);
  EXPECT_EQ(w.order[population - 1], prey.slot);
  EXPECT_EQ(stepsTaken(prey), 2);
  EXPECT_EQ(stepsTaken(skipped), 0);
  for (int i = 0; i < population; ++i) {
    const Tumbit& t = m->atOrder(i);
    if (&t != &prey && &t != &skipped) {
      EXPECT_EQ(stepsTaken(t), 1) << "position " << i;
    }
  }
}

TEST(Cycle, StartUpPacesTheCaBySize) {
  // 64 x 64 cells take three slices a generation: one slice per cycle.
  auto m = startedModel();
  EXPECT_EQ(m->ca.automaton.slices, 3);
  EXPECT_EQ(caCyclesPerStep(*m), 1);
}

TEST(Cycle, CaWithTumbitsStepsOnEveryThirdPassBeforeTheCycle) {
  auto m = startedModel();
  caCommandOn(*m);
  ASSERT_EQ(m->world.caMode, 2);
  resizeTo(*m, 40, 40);  // 1600 cells: one slice, three cycles per step
  ASSERT_EQ(caCyclesPerStep(*m), 3);
  m->world.caStepCounter = 0;
  const uint32_t start = m->ca.automaton.generation;
  for (int pass = 1; pass <= 9; ++pass) {
    EXPECT_TRUE(runStep(*m));
    EXPECT_EQ(m->ca.automaton.generation - start, static_cast<uint32_t>(pass / 3)) << pass;
  }
  EXPECT_EQ(m->world.breedingCounters[0], 9);
}

TEST(Cycle, NoPatchIsRenewedIn3d) {
  auto m = startedModel();
  m->world.foodPatch = 1;
  m->world.poisonPatch = 1;
  m->world.foodCount = 0;
  m->world.poisonCount = 0;
  const int16_t foodX = m->world.foodPatchX, poisonX = m->world.poisonPatchX;
  m->world.threeD = 1;
  rebuildWorldBuffers(*m);
  for (Tumbit& t : m->tumbits) setTumbitType(*m, t);
  runCycle(*m);
  EXPECT_EQ(m->world.foodCount, 0);
  EXPECT_EQ(m->world.poisonCount, 0);
  EXPECT_EQ(m->world.foodPatchX, foodX);
  EXPECT_EQ(m->world.poisonPatchX, poisonX);
  m->world.threeD = 0;
  rebuildWorldBuffers(*m);
  for (Tumbit& t : m->tumbits) setTumbitType(*m, t);
  runCycle(*m);
  EXPECT_GT(m->world.foodCount, 0);
  EXPECT_GT(m->world.poisonCount, 0);
}

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

TEST(Cycle, ScoresStayInRangeAfterTrailsEat) {
  auto m = testing::startedModel();
  // Lines eat every pixel they cross: a huge reward per pixel would push the
  // score past the limit during drawing, after the settle's clamp.
  for (int i = 0; i < m->world.population; ++i) {
    Tumbit& t = m->atOrder(i);
    t.trailLines = 1;
    t.speed = 4;
    t.score = 31990;
  }
  // Every trail pixel pays: the own trail, the others' and anything else.
  for (auto& row : m->world.eatMatrix)
    for (int16_t& v : row) v = 9000;
  for (Colony& c : m->colonies) c.eatOther = 9000;
  refreshEatValues(*m);
  for (int k = 0; k < 200; ++k) {
    runCycle(*m);
    for (const Tumbit& t : m->tumbits) {
      ASSERT_LE(t.score, 32000);
      ASSERT_GE(t.score, -32000);
    }
  }
}

}  // namespace
}  // namespace tumbits
