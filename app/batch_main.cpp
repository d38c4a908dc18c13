// tumbits-batch: runs an experiment headless, for research runs, benchmarks
// and tests. Everything it writes depends only on its inputs and the seed,
// so two runs with the same arguments give the same files.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batch_plot.h"
#include "ca/ca_batch.h"
#include "core/cycle.h"
#include "core/graph_history.h"
#include "core/memory_problems.h"
#include "core/model.h"
#include "core/population.h"
#include "persist/file_commands.h"
#include "persist/randomize.h"
#include "persist/safe_file.h"

namespace {

using tumbits::Model;

// Exit codes: 2 for a usage error, 3 for a file that was refused.
constexpr int kUsageError = 2;
constexpr int kRefusedFile = 3;

struct Options {
  uint16_t seed = 0;  // 0: from the clock
  long cycles = -1;   // -1: 1000, or no limit with --breedings
  long breedings = -1;
  int width = 1024;
  int height = 768;
  std::string load;
  std::string save;
  std::string randomize;
  std::string csv;
  std::string scores;
  std::string snapshot;
  std::string plot;
  bool quiet = false;
  tumbits::CaBatchOptions ca;
};

void usage(FILE* out) {
  std::fprintf(
      out,
      "usage: tumbits-batch [options]\n"
      "Runs a Tumbits experiment without a window and prints one summary line:\n"
      "cycles= seconds= cycles_per_second= seed= breedings= green= red= blue= genes=\n"
      "\n"
      "  --screen WxH        client area the world is sized from (default 1024x768)\n"
      "  --seed N            seed of the random generator, 1..65535 (default: the clock,\n"
      "                      or 1 before a --load); a loaded file's stored seed replaces it\n"
      "  --load FILE         start from an experiment (.kex) or parameter (.kl) file\n"
      "  --randomize WHAT    roll after loading: everything, world, tumbit, genes,\n"
      "                      ecology, colony or positions\n"
      "  --cycles N          simulation cycles to run (default 1000; with --breedings,\n"
      "                      the most cycles to run)\n"
      "  --breedings N       run until the scores have been ranked N times\n"
      "  --save FILE         save the end state as an experiment (.kex) or params (.kl)\n"
      "  --csv FILE          one row per ranking: breeding number, Green, Red, Blue averages\n"
      "  --scores FILE       every active Tumbit's final score as CSV\n"
      "  --snapshot FILE     the world surface at the end, as a PNG\n"
      "  --plot FILE         the colony averages over the rankings, as a PNG chart\n"
      "  --quiet             no progress bar\n"
      "  --help              this text\n"
      "\n"
      "The cellular automaton alone:\n");
  std::fputs(tumbits::kCaBatchUsage, out);
  std::fprintf(out,
               "\nExit status: 0 done, 1 an output file could not be written, 2 usage error,\n"
               "3 a file to load was refused.\n");
}

bool parseCount(const char* v, long& out) {
  char* end = nullptr;
  out = std::strtol(v, &end, 10);
  return *v != '\0' && *end == '\0' && out >= 0;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tumbits-batch: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    auto text = [&](const char* name, std::string& into) {
      const char* v = value(name);
      if (!v) return false;
      into = v;
      return true;
    };
    if (a == "--help") {
      usage(stdout);
      std::exit(0);
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      long s = 0;
      if (!v || !parseCount(v, s) || s < 1 || s > 65535) {
        std::fprintf(stderr, "tumbits-batch: --seed must be 1..65535\n");
        return false;
      }
      o.seed = static_cast<uint16_t>(s);
    } else if (a == "--cycles" || a == "--breedings") {
      const char* v = value(a.c_str());
      long n = 0;
      if (!v || !parseCount(v, n)) {
        std::fprintf(stderr, "tumbits-batch: %s wants a count of 0 or more\n", a.c_str());
        return false;
      }
      (a == "--cycles" ? o.cycles : o.breedings) = n;
    } else if (a == "--screen") {
      const char* v = value("--screen");
      if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 100 ||
          o.height < 100 || o.width > 8000 || o.height > 8000) {
        std::fprintf(stderr, "tumbits-batch: --screen wants WxH, 100..8000 each\n");
        return false;
      }
    } else if (a == "--load") {
      if (!text("--load", o.load)) return false;
    } else if (a == "--save") {
      if (!text("--save", o.save)) return false;
    } else if (a == "--randomize") {
      if (!text("--randomize", o.randomize)) return false;
      if (tumbits::randomizeIdFromName(o.randomize) == 0) {
        std::fprintf(stderr, "tumbits-batch: --randomize does not know '%s'\n",
                     o.randomize.c_str());
        return false;
      }
    } else if (a == "--csv") {
      if (!text("--csv", o.csv)) return false;
    } else if (a == "--scores") {
      if (!text("--scores", o.scores)) return false;
    } else if (a == "--snapshot") {
      if (!text("--snapshot", o.snapshot)) return false;
    } else if (a == "--plot") {
      if (!text("--plot", o.plot)) return false;
    } else {
      const int taken = tumbits::parseCaBatchOption(argc, argv, i, o.ca);
      if (taken < 0) return false;
      if (taken == 0) {
        std::fprintf(stderr, "tumbits-batch: unknown option %s (see --help)\n", a.c_str());
        return false;
      }
    }
  }
  return true;
}

// Rankings so far, counted from the graph history the cycle keeps.
long rankings(const Model& m) {
  return m.graph.graphPage * 1000L + m.graph.graphCount;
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
  Options o;
  if (!parse(argc, argv, o)) return kUsageError;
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

  if (!o.load.empty()) {
    std::string why;
    if (!tumbits::openWorldFile(*m, o.load, &why)) {
      std::fprintf(stderr, "tumbits-batch: %s refused: %s\n", o.load.c_str(), why.c_str());
      return kRefusedFile;
    }
  }
  if (!o.randomize.empty()) {
    // A roll normally takes its seed from the clock; here it continues from
    // the generator so that the run repeats.
    tumbits::rollWorld(*m, tumbits::randomizeIdFromName(o.randomize),
                       static_cast<uint16_t>(m->rng.next() | 1));
  }

  const long maxCycles = o.cycles >= 0 ? o.cycles : (o.breedings >= 0 ? -1 : 1000);
  const long startRankings = rankings(*m);
  std::vector<std::array<int16_t, 3>> ranked;
  long done = 0;
  Progress progress(!o.quiet, o.breedings >= 0 ? o.breedings : maxCycles);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const long bred = rankings(*m) - startRankings;
    if (o.breedings >= 0 && bred >= o.breedings) break;
    if (maxCycles >= 0 && done >= maxCycles) break;
    const long before = rankings(*m);
    tumbits::runCycle(*m);
    ++done;
    if (rankings(*m) != before) {
      const tumbits::GraphHistory& g = m->graph;
      const int last =
          (g.graphCount + tumbits::GraphHistory::kEntries - 1) % tumbits::GraphHistory::kEntries;
      ranked.push_back({g.entries[last][0], g.entries[last][1], g.entries[last][2]});
    }
    progress.update(o.breedings >= 0 ? rankings(*m) - startRankings : done);
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int status = 0;
  auto refusedOutput = [&](const std::string& path, const std::string& why) {
    std::fprintf(stderr, "tumbits-batch: cannot write %s: %s\n", path.c_str(), why.c_str());
    status = 1;
  };
  if (!o.save.empty()) {
    std::string why;
    if (!tumbits::saveWorldFile(*m, o.save, &why)) refusedOutput(o.save, why);
  }
  if (!o.csv.empty()) {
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

  int averages[tumbits::kColonies] = {};
  for (int c = 0; c < tumbits::kColonies; ++c)
    averages[c] = tumbits::colonyMeanScore(*m, m->colonies[c]);
  // A fingerprint of every active genome: two runs that bred alike print the
  // same value, and it moves whenever a breeding changed any gene.
  uint32_t genes = 2166136261u;
  for (int i = 0; i < m->world.population; ++i) {
    const tumbits::Tumbit& t = m->atOrder(i);
    for (int k = 0; k < t.genomeLength; ++k) genes = (genes ^ t.genome[k]) * 16777619u;
  }
  std::printf(
      "cycles=%ld seconds=%.3f cycles_per_second=%.0f seed=%u breedings=%zu green=%d red=%d "
      "blue=%d genes=%08x\n",
      done, secs, secs > 0 ? done / secs : 0.0, m->world.seed, ranked.size(), averages[0],
      averages[1], averages[2], genes);
  return status;
}
