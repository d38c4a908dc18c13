/*
 * Turns lineage events into CSV text, running per-colony figures and a bounded, searchable
 * history. The summary takes events one by one and keeps just the newest genome of each slot, so
 * it must get them in serial order. The history pulls new events from a record, remembers the last
 * serial it took, and follows parent 1 links through a map from child id to position.
 */
#include "genetics/lineage_history.h"

#include <cstdio>

namespace tumbits {

namespace {

const char* colonyName(uint8_t colony) {
  return colony < kColonies ? kColonyKeys[colony] : "none";
}

}  // namespace

std::string lineageCsvHeader() {
  return "event,cycle,origin,operator,colony,slot,child,parent1,parent2,genome_length,"
         "fingerprint\n";
}

std::string lineageCsvRow(const LineageEvent& e) {
  char line[192];
  std::snprintf(line, sizeof line, "%llu,%llu,%s,%s,%s,%u,%u,%u,%u,%u,%08x\n",
                static_cast<unsigned long long>(e.serial), static_cast<unsigned long long>(e.cycle),
                lineageOriginName(e.origin), lineageOperatorName(e.op), colonyName(e.colony),
                static_cast<unsigned>(e.slot), static_cast<unsigned>(e.child),
                static_cast<unsigned>(e.parent1), static_cast<unsigned>(e.parent2),
                static_cast<unsigned>(e.genomeLength), static_cast<unsigned>(e.fingerprint));
  return line;
}

int LineageSummary::depthOf(LineageId id) const {
  // The -1 for no parent makes the child's depth 0: a start event gives 0, and a mutation of that
  // genome then gives 1.
  if (id == 0) return -1;
  for (const Current& c : slots_) {
    if (c.id == id) return c.depth;
  }
  return -1;  // not one of the current genomes: a root from the reader's view
}

void LineageSummary::take(const LineageEvent& e) {
  if (e.colony < kColonies && static_cast<unsigned>(e.op) < kLineageOperators) {
    ++counts_[e.colony][static_cast<size_t>(e.op)];
  }
  // Read the parent's depth before the slot is overwritten: a change in
  // place names the slot's own old genome as its parent.
  const int parentDepth = depthOf(e.parent1);
  if (e.slot < kSlots) slots_[e.slot] = Current{e.child, parentDepth + 1};
}

uint64_t LineageSummary::count(int colony, LineageOperator op) const {
  return counts_[static_cast<size_t>(colony)][static_cast<size_t>(op)];
}

int LineageSummary::deepestLine(const uint8_t* memberSlots, int memberCount) const {
  int deepest = -1;
  for (int k = 0; k < memberCount; ++k) {
    const int d = slots_[memberSlots[k]].depth;
    if (d > deepest) deepest = d;
  }
  return deepest;
}

// At least 2, because halving a single event would drop none and the bound would not hold.
LineageHistory::LineageHistory(size_t maxEvents) : maxEvents_(maxEvents < 2 ? 2 : maxEvents) {}

bool LineageHistory::take(const LineageRecord& r) {
  if (r.serial < taken_) taken_ = 0;  // the record was started again
  const uint64_t lost =
      forEachLineageEventAfter(r, taken_, [this](const LineageEvent& e) { add(e); });
  forgotten_ += lost;
  taken_ = r.serial;
  return lost == 0;
}

void LineageHistory::add(const LineageEvent& e) {
  // Making room comes first, since it shifts the positions that the map stores.
  if (events_.size() >= maxEvents_) letOlderHalfGo();
  byChild_[e.child] = events_.size();
  events_.push_back(e);
}

void LineageHistory::letOlderHalfGo() {
  const size_t drop = events_.size() / 2;
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
  // Each remaining event has moved forward by `drop` places, so the map is rebuilt: of 10 events
  // the first 5 go, and the one at position 7 is now at 2.
  byChild_.clear();
  for (size_t k = 0; k < events_.size(); ++k) byChild_[events_[k].child] = k;
}

// The pointer leads into the vector, so it holds only until the next event is added.
const LineageEvent* LineageHistory::find(LineageId id) const {
  const auto it = byChild_.find(id);
  return it == byChild_.end() ? nullptr : &events_[it->second];
}

std::vector<LineageEvent> LineageHistory::ancestry(LineageId id, size_t limit) const {
  std::vector<LineageEvent> line;
  // The walk also ends, without an error, at a parent whose event is not in the history.
  for (const LineageEvent* e = find(id); e && line.size() < limit; e = find(e->parent1)) {
    line.push_back(*e);
    if (e->parent1 == 0) break;
  }
  return line;
}

}  // namespace tumbits
