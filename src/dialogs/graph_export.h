#pragma once
// The Graph's record as a file: the rankings as CSV, and the whole run's
// history kept beside the 1000 entries of the Graph itself, for when the
// run is longer than one page.

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tumbits {

struct GraphHistory;

// Every ranking since it was switched on. Read between frames, outside the
// cycle (the cycle allocates nothing); a page that fills and turns between
// two reads would lose entries, and the record says how many.
class GraphRecorder {
 public:
  void setOn(bool on, const GraphHistory& g);
  bool on() const { return on_; }
  // Takes the entries recorded since the last call.
  void poll(const GraphHistory& g);
  struct Entry {
    uint64_t ranking = 0;  // 1000 x page + entry, as the Graph numbers them
    std::array<int16_t, 3> means{};
  };
  const std::vector<Entry>& entries() const { return entries_; }
  uint64_t missed() const { return missed_; }

 private:
  bool on_ = false;
  uint64_t next_ = 0;  // the ranking number of the next entry to take
  uint64_t missed_ = 0;
  std::vector<Entry> entries_;
};

// "ranking,green,red,blue" and one row per entry; an empty colony's mean
// (-32001) is left empty. Without a recorder that is on, the entries of the
// Graph's own history: the current page and what remains of the last one.
std::string graphCsv(const GraphHistory& g, const GraphRecorder* whole);

}  // namespace tumbits
