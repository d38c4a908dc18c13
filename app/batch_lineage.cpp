#include "batch_lineage.h"

#include "core/model.h"
#include "genetics/lineage.h"

namespace tumbits {

namespace {

// A pass makes a few hundred events at the most (three colonies bred and a
// hit for every Tumbit); the ring is read after every pass, so it never
// has to forget one.
constexpr size_t kBatchRing = 1u << 15;

}  // namespace

BatchLineage::BatchLineage(Model& m, std::string csvPath, bool summary)
    : m_(m), csvPath_(std::move(csvPath)), summary_(summary) {
  enableLineage(m_, kBatchRing, 0);
}

bool BatchLineage::open(std::string* why) {
  if (csvPath_.empty()) return true;
  // The rows go to a temporary file that replaces the target only when the
  // run is done: an interrupted run or a second process writing the same
  // path never leaves a spliced file.
  if (!file_.open(csvPath_, why)) return false;
  file_.write(lineageCsvHeader());
  afterPass();  // the start, load and roll events before the first pass
  return true;
}

void BatchLineage::afterPass() {
  const LineageRecord* r = lineage(m_);
  if (!r || r->serial == taken_) return;
  forgotten_ += forEachLineageEventAfter(*r, taken_, [this](const LineageEvent& e) {
    if (summary_) counts_.take(e);
    if (!csvPath_.empty()) file_.write(lineageCsvRow(e));
  });
  taken_ = r->serial;
}

bool BatchLineage::finish(std::string* why) {
  afterPass();
  if (csvPath_.empty()) return true;
  if (forgotten_ != 0) {
    if (why) *why = std::to_string(forgotten_) + " events were lost before they were written";
    return false;
  }
  return file_.commit(why);
}

void BatchLineage::printSummary(std::FILE* out) const {
  for (int c = 0; c < kColonies; ++c) {
    const Colony& col = m_.colonies[c];
    std::fprintf(out, "lineage colony=%s", kColonyKeys[c]);
    for (int k = 0; k < kLineageOperators; ++k) {
      const auto op = static_cast<LineageOperator>(k);
      std::fprintf(out, " %s=%llu", lineageOperatorName(op),
                   static_cast<unsigned long long>(counts_.count(c, op)));
    }
    std::fprintf(out, " deepest_line=%d\n", counts_.deepestLine(col.members, col.memberCount));
  }
}

}  // namespace tumbits
