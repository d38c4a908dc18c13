#include "commands/tool_actions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "behaviour/population.h"
#include "core/model.h"
#include "genetics/colony_setup.h"
#include "support/recording_platform.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = testing::startedModel();
    m->platform = &platform;
    m->toolWindows.set(ToolWindow::Individuals, true);
    m->toolWindows.set(ToolWindow::Colonies, true);
    // Park everyone far away so each test places only the Tumbits it needs.
    for (int i = 0; i < m->world.population; ++i) m->atOrder(i).position = {500, 500, 0};
  }
  Tumbit& at(int orderPos, int16_t x, int16_t y) {
    Tumbit& t = m->atOrder(orderPos);
    t.position = {x, y, 0};
    return t;
  }
  std::unique_ptr<Model> m;
  // A Clear Screen runs on the model; the window hears only a repaint.
  testing::RecordingPlatform platform;
};

TEST_F(ToolsTest, FindTumbitTiesAndRadius) {
  Tumbit& a = at(3, 100, 100);
  at(5, 120, 100);
  // Equal distance 10: the one earlier in order wins.
  EXPECT_EQ(findTumbit(*m, 110, 100, 50), &a);
  EXPECT_EQ(platform.beeps, 1);
  // Exactly 50 away is not found; 49 away is.
  Tumbit& only = at(3, 200, 200);
  at(5, 600, 600);
  EXPECT_EQ(findTumbit(*m, 250, 200, 50), nullptr);
  EXPECT_EQ(findTumbit(*m, 200, 250, 50), nullptr);
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(findTumbit(*m, 249, 200, 50), &only);
  EXPECT_EQ(platform.beeps, 2);
}

TEST_F(ToolsTest, ClickNearRightEdgeWrapsPointButNotDistance) {
  const int w = m->world.worldWidth;
  Tumbit& t = at(0, 2, 100);
  // Scrolled so that window x 20 is world x w + 10 -> wrapped to 10.
  m->world.viewOriginX = static_cast<int16_t>(w - 10);
  EXPECT_EQ(findTumbit(*m, 20, 100, 50), &t);
  // World x = w - 2 does not find a Tumbit at x = 2: no wrap across the edge.
  m->world.viewOriginX = 0;
  EXPECT_EQ(findTumbit(*m, w - 2, 100, 50), nullptr);
}

TEST_F(ToolsTest, PickSelectsAndTellsDialogs) {
  Tumbit& t = at(4, 60, 60);
  toolLeftClick(*m, cmd::kToolPick, 61, 61);
  EXPECT_EQ(m->world.selectedTumbit, t.slot);
  EXPECT_EQ(m->world.editedColony, t.colony);
  EXPECT_EQ(m->world.individualsScope, 2);
  EXPECT_EQ(platform.clicks, 1);
  EXPECT_EQ(platform.toolNotes.size(), 2u);
  toolLeftClick(*m, cmd::kToolPick, 5, 5);
  EXPECT_EQ(m->world.individualsScope, 0);
}

TEST_F(ToolsTest, IsolateAndRelease) {
  Tumbit& t = at(7, 60, 60);
  const uint8_t pop = m->world.population;
  toolRightClick(*m, cmd::kToolIsolate, 61, 61);  // not isolated: nothing
  EXPECT_EQ(m->world.population, pop);
  toolLeftClick(*m, cmd::kToolIsolate, 61, 61);
  EXPECT_EQ(m->world.isolated, 1);
  EXPECT_EQ(m->world.population, 1);
  EXPECT_EQ(m->world.order[0], t.slot);
  EXPECT_EQ(m->colonies[t.colony].memberCount, 1);
  EXPECT_EQ(platform.repaints, 1);
  // Isolate while isolated only selects.
  Tumbit& other = at(0, 60, 60);
  (void)other;
  toolLeftClick(*m, cmd::kToolIsolate, 61, 61);
  EXPECT_EQ(m->world.population, 1);
  EXPECT_EQ(platform.repaints, 1);
  toolRightClick(*m, cmd::kToolIsolate, 0, 0);
  EXPECT_EQ(m->world.isolated, 0);
  EXPECT_EQ(m->world.population, pop);
  for (const Colony& c : m->colonies) EXPECT_EQ(c.memberCount, 6);
  EXPECT_EQ(platform.repaints, 1);  // the screen is not cleared on release
}

TEST_F(ToolsTest, CopyOnOneMemberColonyChangesNothing) {
  uint8_t t[3] = {1, 6, 6};
  setPopulations(*m, t);
  Tumbit& lone = m->tumbits[m->colonies[0].members[0]];
  lone.position = {60, 60, 0};
  uint8_t before[kSlots][kGenomeBytes];
  for (int i = 0; i < kSlots; ++i) std::memcpy(before[i], m->tumbits[i].genome, kGenomeBytes);
  toolLeftClick(*m, cmd::kToolCopy, 60, 60);
  for (int i = 0; i < kSlots; ++i)
    EXPECT_EQ(std::memcmp(before[i], m->tumbits[i].genome, kGenomeBytes), 0) << i;
}

TEST_F(ToolsTest, CopySpreadsGenesThroughTheColony) {
  Tumbit& t = at(0, 60, 60);
  toolLeftClick(*m, cmd::kToolCopy, 60, 60);
  const Colony& c = m->colonies[t.colony];
  for (int k = 0; k < c.memberCount; ++k) {
    const Tumbit& member = m->tumbits[c.members[k]];
    EXPECT_EQ(std::memcmp(member.genome, t.genome, t.genomeLength), 0);
  }
}

TEST_F(ToolsTest, DragOnEmptyGroundHoldsTheSelectedAndReleases) {
  m->world.selectedTumbit = m->atOrder(2).slot;
  toolLeftClick(*m, cmd::kToolDrag, 5, 5);
  EXPECT_EQ(m->world.dragHolding, 1);
  const Tumbit& held = m->tumbits[m->world.selectedTumbit];
  const TumbitFn dragMove = held.move;
  releaseDrag(*m);
  EXPECT_EQ(m->world.dragHolding, 0);
  EXPECT_NE(held.move, dragMove);
}

}  // namespace
}  // namespace tumbits
