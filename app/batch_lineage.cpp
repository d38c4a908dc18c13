#include "batch_lineage.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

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

BatchLineage::~BatchLineage() {
  if (file_) std::fclose(file_);
  if (!tempPath_.empty()) std::remove(tempPath_.c_str());
}

bool BatchLineage::open(std::string* why) {
  if (csvPath_.empty()) return true;
  // A temporary file beside the target with a name only this process uses,
  // renamed over it when the run is done: an interrupted run or a second
  // process writing the same path never leaves a spliced file.
  std::string pattern = csvPath_ + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  file_ = fdopen(fd, "w");
  if (!file_) {
    if (why) *why = std::strerror(errno);
    ::close(fd);
    std::remove(pattern.c_str());
    return false;
  }
  tempPath_ = pattern;
  const std::string header = lineageCsvHeader();
  writeFailed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  afterPass();  // the start, load and roll events before the first pass
  return !writeFailed_;
}

void BatchLineage::afterPass() {
  const LineageRecord* r = lineage(m_);
  if (!r || r->serial == taken_) return;
  forgotten_ += forEachLineageEventAfter(*r, taken_, [this](const LineageEvent& e) {
    if (summary_) counts_.take(e);
    if (file_ && !writeFailed_) {
      const std::string row = lineageCsvRow(e);
      writeFailed_ = std::fwrite(row.data(), 1, row.size(), file_) != row.size();
    }
  });
  taken_ = r->serial;
}

bool BatchLineage::finish(std::string* why) {
  afterPass();
  if (!file_) return true;
  bool ok = !writeFailed_ && std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  const int err = errno;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (ok && forgotten_ != 0) {
    if (why) *why = std::to_string(forgotten_) + " events were lost before they were written";
    return false;
  }
  if (!ok) {
    if (why) *why = std::strerror(err != 0 ? err : EIO);
    return false;
  }
  if (std::rename(tempPath_.c_str(), csvPath_.c_str()) != 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  tempPath_.clear();
  return true;
}

void BatchLineage::printSummary(std::FILE* out) const {
  static const char* const names[kColonies] = {"green", "red", "blue"};
  for (int c = 0; c < kColonies; ++c) {
    const Colony& col = m_.colonies[c];
    std::fprintf(out, "lineage colony=%s", names[c]);
    for (int k = 0; k < kLineageOperators; ++k) {
      const auto op = static_cast<LineageOperator>(k);
      std::fprintf(out, " %s=%llu", lineageOperatorName(op),
                   static_cast<unsigned long long>(counts_.count(c, op)));
    }
    std::fprintf(out, " deepest_line=%d\n", counts_.deepestLine(col.members, col.memberCount));
  }
}

}  // namespace tumbits
