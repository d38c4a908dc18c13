#pragma once
// What readers make of the lineage record's events, outside the cycle: the
// CSV rows, a per-colony summary that needs only the living genomes, and a
// searchable history for tracing a line of descent back.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/limits.h"
#include "genetics/lineage.h"

namespace tumbits {

// The CSV columns, in order, and one event as a row (both end in "\n").
// colony is green, red, blue or none; fingerprint is eight hex digits.
std::string lineageCsvHeader();
std::string lineageCsvRow(const LineageEvent& e);

// Counts and depths per colony. Every parent an event names was the
// current genome of some slot just before it, so the depths of the 27
// current genomes are all that must be kept, whatever the run's length.
class LineageSummary {
 public:
  void take(const LineageEvent& e);

  // Events whose child went to colony c, by operator.
  uint64_t count(int colony, LineageOperator op) const;
  // The longest line of descent (through parent 1, in events) among the
  // genomes now in the given slots (a colony's members); -1 for none.
  int deepestLine(const uint8_t* memberSlots, int memberCount) const;
  int depthOfSlot(int slot) const { return slots_[static_cast<size_t>(slot)].depth; }

 private:
  struct Current {
    LineageId id = 0;
    int depth = 0;
  };
  int depthOf(LineageId id) const;

  std::array<Current, kSlots> slots_{};
  std::array<std::array<uint64_t, kLineageOperators>, kColonies> counts_{};
};

// Every event taken, findable by the id of the genome it made. Bounded: past
// maxEvents the older half is let go (their lines then end there).
class LineageHistory {
 public:
  explicit LineageHistory(size_t maxEvents = 2'000'000);

  // Takes the record's events not taken yet; false when the ring had
  // already overwritten some of them (they are counted in forgotten()).
  bool take(const LineageRecord& r);
  void add(const LineageEvent& e);

  const LineageEvent* find(LineageId id) const;
  // The event that made id, then the one that made its parent 1, and so on,
  // at most `limit` of them, newest first.
  std::vector<LineageEvent> ancestry(LineageId id, size_t limit) const;

  const std::vector<LineageEvent>& events() const { return events_; }
  uint64_t forgotten() const { return forgotten_; }
  uint64_t taken() const { return taken_; }

 private:
  void letOlderHalfGo();

  size_t maxEvents_;
  std::vector<LineageEvent> events_;
  std::unordered_map<LineageId, size_t> byChild_;
  uint64_t taken_ = 0;  // serial of the last event taken from a record
  uint64_t forgotten_ = 0;
};

}  // namespace tumbits
