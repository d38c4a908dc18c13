// tumbits-batch: runs an experiment headless, for research runs, benchmarks
// and tests.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ca/ca_batch.h"
#include "core/cycle.h"
#include "core/model.h"

namespace {

struct Options {
  uint16_t seed = 0;  // 0: from the clock
  long cycles = 1000;
  int width = 1024;
  int height = 768;
  std::string scores;
  tumbits::CaBatchOptions ca;
};

void usage(FILE* out) {
  std::fprintf(out,
               "usage: tumbits-batch [options]\n"
               "  --seed N        seed of the random generator (1..65535, default: the clock)\n"
               "  --cycles N      simulation cycles to run (default 1000)\n"
               "  --screen WxH    client area the world is sized from (default 1024x768)\n"
               "  --scores FILE   write every Tumbit's final score as CSV\n"
               "  --help          this text\n");
  std::fputs(tumbits::kCaBatchUsage, out);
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
    if (a == "--help") {
      usage(stdout);
      std::exit(0);
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      const long s = std::strtol(v, nullptr, 10);
      if (s < 1 || s > 65535) {
        std::fprintf(stderr, "tumbits-batch: --seed must be 1..65535\n");
        return false;
      }
      o.seed = static_cast<uint16_t>(s);
    } else if (a == "--cycles") {
      const char* v = value("--cycles");
      if (!v) return false;
      char* end = nullptr;
      o.cycles = std::strtol(v, &end, 10);
      if (*end != '\0' || o.cycles < 0) {
        std::fprintf(stderr, "tumbits-batch: --cycles wants a count of 0 or more\n");
        return false;
      }
    } else if (a == "--screen") {
      const char* v = value("--screen");
      if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 100 ||
          o.height < 100 || o.width > 8000 || o.height > 8000) {
        std::fprintf(stderr, "tumbits-batch: --screen wants WxH, 100..8000 each\n");
        return false;
      }
    } else if (a == "--scores") {
      const char* v = value("--scores");
      if (!v) return false;
      o.scores = v;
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

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return 2;
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {o.width, o.height}, o.seed);
  if (o.ca.active) return tumbits::runCaBatch(*m, o.ca, stdout);
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < o.cycles; ++i) tumbits::runCycle(*m);
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const uint16_t seed = m->world.seed;
  int averages[tumbits::kColonies] = {};
  for (int c = 0; c < tumbits::kColonies; ++c) {
    const tumbits::Colony& col = m->colonies[c];
    long sum = 0;
    for (int k = 0; k < col.memberCount; ++k) sum += m->tumbits[col.members[k]].score;
    averages[c] = col.memberCount ? static_cast<int>(sum / col.memberCount) : 0;
  }
  std::printf("cycles=%ld seconds=%.3f cycles_per_second=%.0f seed=%u green=%d red=%d blue=%d\n",
              o.cycles, secs, secs > 0 ? o.cycles / secs : 0.0, seed, averages[0], averages[1],
              averages[2]);
  if (!o.scores.empty()) {
    FILE* f = std::fopen(o.scores.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "tumbits-batch: cannot write %s\n", o.scores.c_str());
      return 1;
    }
    std::fprintf(f, "slot,colony,score\n");
    for (int i = 0; i < m->world.population; ++i) {
      const tumbits::Tumbit& t = m->atOrder(i);
      std::fprintf(f, "%d,%d,%d\n", t.slot, t.colony, t.score);
    }
    std::fclose(f);
  }
  return 0;
}
