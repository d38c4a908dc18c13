/*
 * Writes one row of colony means at graphCount, then moves on. The wrap follows the write, so
 * graphCount stays a valid index: after row 999 it returns to 0.
 */
#include "core/graph_history.h"

#include "core/model.h"

namespace tumbits {

void recordGraphPoint(Model& m) {
  GraphHistory& g = m.graph;
  for (Colony& c : m.colonies) {
    if (c.memberCount == 0) c.averageScore = -32001;
  }
  for (int c = 0; c < kColonies; ++c) g.entries[g.graphCount][c] = m.colonies[c].averageScore;
  g.graphCount = static_cast<uint16_t>(g.graphCount + 1);
  if (g.graphCount >= GraphHistory::kEntries) {
    g.graphPage = static_cast<uint16_t>(g.graphPage + 1);
    g.graphCount = 0;
    g.graphOffset = 0;
    g.pageTurned = true;
  }
}

}  // namespace tumbits
