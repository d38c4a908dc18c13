/*
 * Turns the Graph's score record into CSV text, either from the two pages that share its 1000
 * slots or from the longer list a GraphRecorder gathers. Both number a ranking as 1000 x page +
 * slot. The recorder takes nothing until it is switched on, and then poll must run at least once
 * per kEntries rankings or the list has gaps.
 */
#include "dialogs/graph_export.h"

#include <algorithm>

#include "core/graph_history.h"

namespace tumbits {
namespace {

constexpr int16_t kEmptyColony = -32001;

uint64_t recorded(const GraphHistory& g) {
  return 1000ULL * g.graphPage + g.graphCount;
}

void appendRow(std::string& out, uint64_t ranking, const int16_t* means) {
  out += std::to_string(ranking);
  for (int c = 0; c < 3; ++c) {
    out += ',';
    if (means[c] != kEmptyColony) out += std::to_string(means[c]);
  }
  out += '\n';
}

}  // namespace

void GraphRecorder::setOn(bool on, const GraphHistory& g) {
  // Switching on while already on must not clear the entries gathered so far.
  if (on == on_) return;
  on_ = on;
  if (on) {
    entries_.clear();
    missed_ = 0;
    next_ = recorded(g);
  }
}

void GraphRecorder::poll(const GraphHistory& g) {
  if (!on_) return;
  const uint64_t end = recorded(g);
  if (end < next_) {
    next_ = end;  // the history started again
    return;
  }
  // Only the current page is still in the record once it has turned.
  const uint64_t oldest = end >= GraphHistory::kEntries ? end - GraphHistory::kEntries : 0;
  const uint64_t pageStart = 1000ULL * g.graphPage;
  const uint64_t keep = std::max(oldest, next_);
  // Overwritten rankings are counted, not taken: on page 2 with 5 entries end is 2005 and the
  // oldest left is 1005, so a next_ of 990 adds 15.
  if (keep > next_) missed_ += keep - next_;
  for (uint64_t r = keep; r < end; ++r) {
    // An entry of the page before lives on only above graphCount.
    const bool thisPage = r >= pageStart;
    if (!thisPage && (r - (pageStart - 1000)) < g.graphCount) {
      ++missed_;
      continue;
    }
    const int i = static_cast<int>(r % GraphHistory::kEntries);
    Entry e;
    e.ranking = r;
    for (int c = 0; c < 3; ++c) e.means[static_cast<size_t>(c)] = g.entries[i][c];
    entries_.push_back(e);
  }
  next_ = end;
}

std::string graphCsv(const GraphHistory& g, const GraphRecorder* whole) {
  std::string out = "ranking,green,red,blue\n";
  if (whole != nullptr && whole->on()) {
    for (const GraphRecorder::Entry& e : whole->entries())
      appendRow(out, e.ranking, e.means.data());
    return out;
  }
  const uint64_t pageStart = 1000ULL * g.graphPage;
  if (g.graphPage > 0) {
    // Slots from graphCount up still hold the page before, so they go first to keep the rows
    // ascending: page 2 with 5 entries gives 1005 to 1999, then 2000 to 2004.
    for (int i = g.graphCount; i < GraphHistory::kEntries; ++i) {
      appendRow(out, pageStart - 1000 + static_cast<uint64_t>(i), g.entries[i]);
    }
  }
  for (int i = 0; i < g.graphCount; ++i)
    appendRow(out, pageStart + static_cast<uint64_t>(i), g.entries[i]);
  return out;
}

}  // namespace tumbits
