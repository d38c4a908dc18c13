#pragma once
// The measures tumbits-batch records as a run goes, for --every and
// --csv-long: per colony its members, mean score and number of distinct
// genomes, taken every N cycles and at each ranking.

#include <cstdint>
#include <string>

#include "core/model.h"

namespace tumbits {

// More rows than this are not kept: a run of 10^9 cycles measured every
// cycle would otherwise fill the memory before its files were written.
inline constexpr long kMaxMeasureRows = 1000000;

class BatchMeasures {
 public:
  // every: the cadence in cycles, 0 for rankings only.
  explicit BatchMeasures(long every) : every_(every) {}

  // Called before the first cycle and after each one (cycle counts those
  // run so far); records a row when the cadence is due or a ranking has just
  // happened (`ranked` its three colony means, taken before the reset).
  void atStart(const Model& m) {
    if (every_ > 0) record(m, 0, 0, "every", nullptr);
  }
  void afterCycle(const Model& m, long cycle, long breedings, const int16_t* ranked);

  // Rows that were dropped past kMaxMeasureRows.
  long dropped() const { return dropped_; }

  // The wide table: cycle, breedings, at (every or ranking), and for each
  // colony members, mean and genomes. An empty colony's mean is left empty.
  const std::string& wide() const { return wide_; }
  // The same rows in the long form: cycle, breedings, at, colony, measure, value.
  const std::string& tidy() const { return long_; }

 private:
  void record(const Model& m, long cycle, long breedings, const char* at, const int16_t* ranked);

  long every_;
  long rows_ = 0;
  long dropped_ = 0;
  std::string wide_ =
      "cycle,breedings,at,green_members,green_mean,green_genomes,red_members,red_mean,"
      "red_genomes,blue_members,blue_mean,blue_genomes\n";
  std::string long_ = "cycle,breedings,at,colony,measure,value\n";
};

// The number of distinct genomes (length and bytes) among a colony's members.
int distinctGenomes(const Model& m, const Colony& c);

}  // namespace tumbits
