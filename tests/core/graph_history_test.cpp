/*
 * Checks that recordGraphPoint stores one score per colony at the current column, and that running
 * off the last column starts a new page.
 */
#include "core/graph_history.h"

#include <gtest/gtest.h>

#include "behaviour/population.h"
#include "core/model.h"
#include "genetics/colony_setup.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

TEST(GraphHistory, RecordsMeansAndMarksEmptyColonies) {
  auto m = testing::startedModel();
  uint8_t t[3] = {6, 0, 6};
  // Colony 1 is emptied, so its leftover 55 must not reach the graph.
  setPopulations(*m, t);
  m->colonies[0].averageScore = 120;
  m->colonies[1].averageScore = 55;
  m->colonies[2].averageScore = -7;
  recordGraphPoint(*m);
  const GraphHistory& g = m->graph;
  EXPECT_EQ(g.graphCount, 1);
  EXPECT_EQ(g.entries[0][0], 120);
  EXPECT_EQ(g.entries[0][1], static_cast<int16_t>(-32001));
  // The marker also overwrites the colony's own score, not just the graph entry.
  EXPECT_EQ(m->colonies[1].averageScore, -32001);
  EXPECT_EQ(g.entries[0][2], -7);
}

TEST(GraphHistory, WrapsToANewPage) {
  auto m = testing::startedModel();
  // Starts away from 0 so that the reset at the page turn shows.
  m->graph.graphOffset = 300;
  for (int i = 0; i < 999; ++i) recordGraphPoint(*m);
  EXPECT_EQ(m->graph.graphCount, 999);
  EXPECT_EQ(m->graph.graphPage, 0);
  EXPECT_FALSE(m->graph.pageTurned);
  recordGraphPoint(*m);
  EXPECT_EQ(m->graph.graphCount, 0);
  EXPECT_EQ(m->graph.graphPage, 1);
  EXPECT_EQ(m->graph.graphOffset, 0);
  EXPECT_TRUE(m->graph.pageTurned);
}

}  // namespace
}  // namespace tumbits
