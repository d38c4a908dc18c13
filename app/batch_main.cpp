// tumbits-batch: runs an experiment headless, for research runs, benchmarks
// and tests. Everything it writes depends only on its inputs and the seed,
// so two runs with the same arguments give the same files.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch_args.h"
#include "batch_lineage.h"
#include "batch_measures.h"
#include "batch_movie.h"
#include "batch_plot.h"
#include "behaviour/population.h"
#include "ca/ca_batch.h"
#include "commands/file_commands.h"
#include "commands/start_up.h"
#include "core/fnv1a.h"
#include "core/graph_history.h"
#include "core/memory_problems.h"
#include "core/model.h"
#include "core/safe_file.h"
#include "cycle/cycle.h"
#include "persist/randomize.h"

namespace {

using tumbits::Model;

// Rankings so far, counted from the graph history the cycle keeps.
long rankings(const Model& m) {
  return m.graph.graphPage * 1000L + m.graph.graphCount;
}

// The cycle ranks every colony when none breeds, and a breeding colony only
// while it has members; a world whose every breeding colony is empty never
// ranks again (hit breeding recruits only into a colony with members), nor
// does one where the CA runs alone (mode 1: a pass moves no Tumbit).
bool canRank(const Model& m) {
  if (m.world.caMode == tumbits::kCaAlone) return false;
  bool anyBreeding = false;
  for (const tumbits::Colony& c : m.colonies) {
    if (!c.breedingOn) continue;
    anyBreeding = true;
    if (c.memberCount > 0) return true;
  }
  return !anyBreeding;
}

class Progress {
 public:
  Progress(bool show, long total)
      : show_(show && isatty(STDERR_FILENO) && total > 0), total_(total) {}
  void update(long done) {
    if (!show_) return;
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent == last_) return;
    last_ = percent;
    const int filled = percent * 40 / 100;
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled,
                 "========================================", 40 - filled, "", percent);
    std::fflush(stderr);
  }
  ~Progress() {
    if (show_) std::fprintf(stderr, "\r%*s\r", 50, "");
  }

 private:
  bool show_;
  long total_;
  int last_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  tumbits::BatchOptions o;
  std::string message;
  switch (tumbits::parseBatchArgs(argc, argv, o, message)) {
    case tumbits::BatchParse::Help:
      std::fputs(message.c_str(), stdout);
      std::fputc('\n', stdout);
      return tumbits::kBatchDone;
    case tumbits::BatchParse::Refused:
      std::fprintf(stderr, "tumbits-batch: %s\n", message.c_str());
      return tumbits::kBatchUsage;
    case tumbits::BatchParse::Run:
      break;
  }
  if (o.listFields) {
    std::fputs(tumbits::batchFieldList().c_str(), stdout);
    return tumbits::kBatchDone;
  }
  std::unique_ptr<Model> m;
  try {
    m = tumbits::createModel();
    // A loaded file brings its own seed; what start-up draws before the
    // load (the spare slots' genes, the extra colours) must not come from
    // the clock, or the same file would run differently from second to second.
    const uint16_t startSeed = o.seed != 0 ? o.seed : (o.load.empty() ? 0 : 1);
    tumbits::startUp(*m, {o.width, o.height}, startSeed);
  } catch (const tumbits::BlockCreationFailed& e) {
    std::fprintf(stderr, "tumbits-batch: %s %s\n", tumbits::BlockCreationFailed::title(), e.what());
    return 1;
  }
  if (o.ca.active) return tumbits::runCaBatch(*m, o.ca, stdout);

  // Switched on before the load, so that the loaded and rolled genomes are
  // recorded as such.
  std::optional<tumbits::BatchLineage> lineage;
  if (!o.lineage.empty() || o.lineageSummary) {
    lineage.emplace(*m, o.lineage, o.lineageSummary);
    std::string why;
    if (!lineage->open(&why)) {
      std::fprintf(stderr, "tumbits-batch: cannot write %s: %s\n", o.lineage.c_str(), why.c_str());
      return tumbits::kBatchOutputNotWritten;
    }
  }

  if (!o.load.empty()) {
    std::string why;
    if (!tumbits::openWorldFile(*m, o.load, &why)) {
      std::fprintf(stderr, "tumbits-batch: %s refused: %s\n", o.load.c_str(), why.c_str());
      return tumbits::kBatchRefusedLoad;
    }
  }
  if (!o.randomize.empty()) {
    // The window's roll takes its seed from the clock; --seed plays the
    // clock here, so that distinct seeds roll distinct worlds. Without it
    // the seed comes from the generator, so that the run still repeats.
    const uint16_t rollSeed = o.seed != 0 ? o.seed : static_cast<uint16_t>(m->rng.next() | 1);
    tumbits::rollWorld(*m, tumbits::randomizeIdFromName(o.randomize), rollSeed);
  }
  if (o.breedings > 0 && !canRank(*m)) {
    std::fprintf(stderr,
                 "tumbits-batch: --breedings %ld: this world never ranks its scores (every "
                 "colony that breeds is empty, or the CA runs alone)\n",
                 o.breedings);
    return tumbits::kBatchUsage;
  }
  if (!o.sets.empty()) {
    std::string why;
    if (!tumbits::setWorldParams(*m, o.sets, &why)) {
      std::fprintf(stderr, "tumbits-batch: --set %s\n", why.c_str());
      return tumbits::kBatchUsage;
    }
  }

  long maxCycles = o.cycles >= 0 ? o.cycles : 1000;
  if (o.breedings >= 0 && o.cycles < 0) {
    maxCycles = o.breedings > LONG_MAX / tumbits::kCyclesPerRanking
                    ? LONG_MAX
                    : o.breedings * tumbits::kCyclesPerRanking;
  }
  const long startRankings = rankings(*m);
  std::vector<std::array<int16_t, 3>> ranked;
  long done = 0;
  Progress progress(!o.quiet, o.breedings >= 0 ? o.breedings : maxCycles);
  tumbits::BatchMeasures measures(o.every);
  // Only --every and --csv-long take the measures' rows; without them the
  // timed loop does not build them (the genome counts hash every genome).
  const bool measured = o.every > 0 || !o.csvLong.empty();
  measures.atStart(*m);
  std::optional<tumbits::BatchMovie> movie;
  if (!o.movie.empty()) {
    movie.emplace(*m, o.movie, o.movieEvery, o.movieFps);
    std::string why;
    if (!movie->open(&why)) {
      std::fprintf(stderr, "tumbits-batch: cannot write %s: %s\n", o.movie.c_str(), why.c_str());
      return tumbits::kBatchOutputNotWritten;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const long bred = rankings(*m) - startRankings;
    if (o.breedings >= 0 && bred >= o.breedings) break;
    if (done >= maxCycles) break;
    const long before = rankings(*m);
    tumbits::runStep(*m);
    ++done;
    if (lineage) lineage->afterPass();
    if (movie) movie->afterPass(done);
    if (rankings(*m) != before) {
      const tumbits::GraphHistory& g = m->graph;
      const int last =
          (g.graphCount + tumbits::GraphHistory::kEntries - 1) % tumbits::GraphHistory::kEntries;
      ranked.push_back({g.entries[last][0], g.entries[last][1], g.entries[last][2]});
    }
    if (measured) {
      measures.afterCycle(*m, done, rankings(*m) - startRankings,
                          rankings(*m) != before ? ranked.back().data() : nullptr);
    }
    progress.update(o.breedings >= 0 ? rankings(*m) - startRankings : done);
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int status = 0;
  if (o.breedings >= 0 && static_cast<long>(ranked.size()) < o.breedings) {
    std::fprintf(stderr,
                 "tumbits-batch: stopped at the cycle limit of %ld cycles after %zu of %ld "
                 "rankings\n",
                 maxCycles, ranked.size(), o.breedings);
    status = tumbits::kBatchCycleLimit;
  }
  auto refusedOutput = [&](const std::string& path, const std::string& why) {
    std::fprintf(stderr, "tumbits-batch: cannot write %s: %s\n", path.c_str(), why.c_str());
    status = tumbits::kBatchOutputNotWritten;
  };
  if (!o.save.empty()) {
    std::string why;
    if (!tumbits::saveWorldFile(*m, o.save, &why)) refusedOutput(o.save, why);
  }
  if (measures.dropped() > 0) {
    std::fprintf(stderr, "tumbits-batch: the measures stopped after %ld rows, %ld were not kept\n",
                 tumbits::kMaxMeasureRows, measures.dropped());
    status = tumbits::kBatchOutputNotWritten;
  }
  if (!o.csvLong.empty()) {
    std::string why;
    if (!tumbits::writeFileReplacing(o.csvLong, measures.tidy(), &why))
      refusedOutput(o.csvLong, why);
  }
  if (!o.csv.empty() && o.every > 0) {
    std::string why;
    if (!tumbits::writeFileReplacing(o.csv, measures.wide(), &why)) refusedOutput(o.csv, why);
  } else if (!o.csv.empty()) {
    std::string text = "breeding,green,red,blue\n";
    for (size_t i = 0; i < ranked.size(); ++i) {
      text += std::to_string(i + 1) + "," + std::to_string(ranked[i][0]) + "," +
              std::to_string(ranked[i][1]) + "," + std::to_string(ranked[i][2]) + "\n";
    }
    std::string why;
    if (!tumbits::writeFileReplacing(o.csv, text, &why)) refusedOutput(o.csv, why);
  }
  if (!o.scores.empty()) {
    std::string text = "slot,colony,score\n";
    for (int i = 0; i < m->world.population; ++i) {
      const tumbits::Tumbit& t = m->atOrder(i);
      text += std::to_string(t.slot) + "," + std::to_string(t.colony) + "," +
              std::to_string(t.score) + "\n";
    }
    std::string why;
    if (!tumbits::writeFileReplacing(o.scores, text, &why)) refusedOutput(o.scores, why);
  }
  if (!o.snapshot.empty()) {
    std::string why;
    if (!tumbits::writeSnapshot(*m, o.snapshot, &why)) refusedOutput(o.snapshot, why);
  }
  if (!o.plot.empty()) {
    std::string why;
    if (!tumbits::writePlot(ranked, o.plot, &why)) refusedOutput(o.plot, why);
  }
  if (lineage) {
    std::string why;
    if (!lineage->finish(&why)) refusedOutput(o.lineage, why);
  }
  if (movie) {
    std::string why;
    if (!movie->finish(&why)) refusedOutput(o.movie, why);
  }

  // The last ranking's means: the ranking resets every score, so the means
  // taken at the end would mostly be of the few cycles since.
  int averages[tumbits::kColonies] = {};
  for (int c = 0; c < tumbits::kColonies; ++c) {
    averages[c] = ranked.empty() ? tumbits::colonyMeanScore(*m, m->colonies[c]) : ranked.back()[c];
  }
  const uint32_t genes = tumbits::genesFingerprint(*m);
  std::printf(
      "cycles=%ld seconds=%.3f cycles_per_second=%.0f seed=%u breedings=%zu green=%d red=%d "
      "blue=%d genes=%08x\n",
      done, secs, secs > 0 ? done / secs : 0.0, m->world.seed, ranked.size(), averages[0],
      averages[1], averages[2], genes);
  if (lineage && o.lineageSummary) lineage->printSummary(stdout);
  return status;
}
