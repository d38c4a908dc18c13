#pragma once
// tumbits-batch's lineage outputs: every event streamed to a CSV as the run
// goes (--lineage), and per colony the events of each kind and the deepest
// surviving line (--lineage-summary).

#include <cstdio>
#include <string>

#include "core/safe_file.h"
#include "genetics/lineage_history.h"

namespace tumbits {

struct Model;

class BatchLineage {
 public:
  // Switches the model's record on. An empty csvPath writes no file.
  BatchLineage(Model& m, std::string csvPath, bool summary);
  BatchLineage(const BatchLineage&) = delete;
  BatchLineage& operator=(const BatchLineage&) = delete;

  // Opens the stream; false with a reason when it cannot be written.
  bool open(std::string* why);
  // Takes the events of the last pass; call after every pass, outside it.
  void afterPass();
  // Puts the finished file in place of the old one; false with a reason.
  bool finish(std::string* why);
  // The summary lines, one per colony.
  void printSummary(std::FILE* out) const;

 private:
  Model& m_;
  std::string csvPath_;
  ReplacingFile file_;
  bool summary_;
  uint64_t taken_ = 0;
  uint64_t forgotten_ = 0;
  LineageSummary counts_;
};

}  // namespace tumbits
