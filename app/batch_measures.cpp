/*
 * Builds the measure rows of a run as CSV text in memory. afterCycle decides which rows a pass
 * yields, and record formats each one into both the wide and the long text, so the two agree. One
 * row count limits both texts.
 */
#include "batch_measures.h"

#include <algorithm>
#include <cstring>

#include "behaviour/population.h"
#include "core/fnv1a.h"

namespace tumbits {

int distinctGenomes(const Model& m, const Colony& c) {
  // Hash first, then compare the bytes of equal hashes, so that the count is
  // exact without comparing every pair of 2400-byte genomes.
  struct Key {
    uint64_t hash;
    const Tumbit* t;
  };
  Key keys[kSlots];
  const int n = c.memberCount;
  for (int k = 0; k < n; ++k) {
    const Tumbit& t = m.tumbits[c.members[k]];
    Fnv1a64 h(1469598103934665603ull ^ t.genomeLength);
    h.bytes(t.genome, t.genomeLength);
    keys[k] = {h.digest(), &t};
  }
  // Sorting puts equal hashes side by side, which the backward walk below relies on when it stops
  // at the first different hash.
  std::sort(keys, keys + n, [](const Key& a, const Key& b) { return a.hash < b.hash; });
  int distinct = 0;
  for (int k = 0; k < n; ++k) {
    bool seen = false;
    // For sorted hashes 5, 5, 9 with equal bytes in the first two, the second is seen and the
    // result is 2.
    for (int j = k - 1; j >= 0 && keys[j].hash == keys[k].hash && !seen; --j)
      seen = keys[j].t->genomeLength == keys[k].t->genomeLength &&
             std::memcmp(keys[j].t->genome, keys[k].t->genome, keys[k].t->genomeLength) == 0;
    distinct += !seen;
  }
  return distinct;
}

// A ranking on a multiple of every_ gives two rows, the ranking first; the second takes the
// current mean instead of the ranked one.
void BatchMeasures::afterCycle(const Model& m, long cycle, long breedings, const int16_t* ranked) {
  if (ranked) record(m, cycle, breedings, "ranking", ranked);
  if (every_ > 0 && cycle % every_ == 0) record(m, cycle, breedings, "every", nullptr);
}

void BatchMeasures::record(const Model& m, long cycle, long breedings, const char* at,
                           const int16_t* ranked) {
  // Rows past the limit are only counted; main reports them and changes its exit status.
  if (rows_ >= kMaxMeasureRows) {
    ++dropped_;
    return;
  }
  ++rows_;
  const std::string key = std::to_string(cycle) + "," + std::to_string(breedings) + "," + at;
  wide_ += key;
  for (int c = 0; c < kColonies; ++c) {
    const Colony& col = m.colonies[c];
    const std::string members = std::to_string(col.memberCount);
    // At a ranking, the mean the ranking saw; an empty colony has no mean.
    const std::string mean = col.memberCount == 0
                                 ? std::string()
                                 : std::to_string(ranked ? ranked[c] : colonyMeanScore(m, col));
    const std::string genomes = std::to_string(distinctGenomes(m, col));
    wide_ += "," + members + "," + mean + "," + genomes;
    const std::string row = key + "," + kColonyKeys[c] + ",";
    long_ += row + "members," + members + "\n";
    // An empty colony gets no mean row here, while the wide text keeps an empty field so its
    // columns stay aligned.
    if (!mean.empty()) long_ += row + "mean_score," + mean + "\n";
    long_ += row + "genomes," + genomes + "\n";
  }
  wide_ += "\n";
}

}  // namespace tumbits
