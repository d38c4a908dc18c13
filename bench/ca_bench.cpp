// The CA step: generations per second on a 240 x 240 torus for Life,
// Brain, Rug and Ranch (and the other rules), computed in its 29 slices,
// with and without drawing each generation on the world surface; the
// share of the step that drawing costs, the two timed in turn; and, in
// the same run, Golly's bgolly on the same torus from the same start
// (skipped when bgolly, Debian package golly, is not installed).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ca/ca_display.h"
#include "ca/ca_rules.h"
#include "ca/cellular_automaton.h"
#include "commands/start_up.h"
#include "core/model.h"

namespace tumbits {
namespace {

constexpr int kSide = 240;
constexpr double kCells = double{kSide} * kSide;

std::unique_ptr<Model> caTorus(int rule, bool withSurface, CaStepping stepping = CaStepping::Widest,
                               CaDrawing drawing = CaDrawing::Widest) {
  auto m = std::make_unique<Model>();
  m->ca.stepping = stepping;
  m->ca.drawing = drawing;
  setWorldGeometry(*m, {1010, 700});
  m->rng.setSeed(2024);
  if (withSurface) {
    WorldSurface& s = m->behaviour.surface;
    s.width = m->world.worldWidth;
    s.height = m->world.worldHeight;
    s.pixels.assign(static_cast<size_t>(s.width) * s.height, 0);
  }
  m->world.caMode = kCaAlone;
  m->world.caRule = static_cast<uint8_t>(rule);
  resizeTo(*m, kSide, kSide);
  selectRule(*m);
  seedCells(*m);
  // The four corners live, so that the start fills the torus box and bgolly
  // places it exactly where ours is (writeRle).
  for (int i : {0, kSide - 1, kSide * (kSide - 1), kSide * kSide - 1}) caInput(*m)[i] = 1;
  return m;
}

// Shown as rates: gens = generations per second, Gcell_updates = 10^9 cell
// updates per second, that is cell updates per nanosecond.
void rates(benchmark::State& state, double generations) {
  state.counters["gens"] = benchmark::Counter(generations, benchmark::Counter::kIsRate);
  state.counters["Gcell_updates"] =
      benchmark::Counter(generations * kCells / 1e9, benchmark::Counter::kIsRate);
}

void BM_CaGeneration(benchmark::State& state) {
  const int rule = static_cast<int>(state.range(0));
  const bool show = state.range(1) != 0;
  auto m = caTorus(rule, show);
  for (auto _ : state) {
    stepGeneration(*m);
    benchmark::DoNotOptimize(caInput(*m)[1234]);
  }
  state.SetLabel(std::string(caRuleInfo(rule).menuText) + (show ? " shown" : ""));
  rates(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CaGeneration)
    ->ArgsProduct({{kLife, kBrain, kRug, kRanch}, {0, 1}})
    ->ArgsProduct({{kFaders, kZhabotinsky, kMelt, kVote, kLambda}, {0}});

// What drawing costs against the step, measured so that a busy machine
// slows both alike: 50 generations of an undrawn torus and 50 of a drawn
// one from the same start in turn, past the first 20,000 generations'
// turmoil (the settled state the generation rates above mostly measure).
// draw_share is the median over the rounds of (drawn - undrawn) / undrawn;
// step_ns and drawn_ns the medians of a generation's time.
void drawShare(benchmark::State& state, int rule, CaStepping stepping, CaDrawing drawing) {
  auto plain = caTorus(rule, false, stepping, drawing);
  auto drawn = caTorus(rule, true, stepping, drawing);
  for (int g = 0; g < 20000; ++g) {
    stepGeneration(*plain);
    stepGeneration(*drawn);
  }
  constexpr int kRound = 50;
  auto timeRound = [](Model& m) {
    const auto begin = std::chrono::steady_clock::now();
    for (int g = 0; g < kRound; ++g) stepGeneration(m);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin)
               .count() /
           kRound;
  };
  std::vector<double> shares, steps, draws;
  for (auto _ : state) {
    const double step = timeRound(*plain);
    const double shown = timeRound(*drawn);
    steps.push_back(step);
    draws.push_back(shown);
    shares.push_back((shown - step) / step);
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["draw_share"] = median(shares);
  state.counters["step_ns"] = median(steps);
  state.counters["drawn_ns"] = median(draws);
}

void BM_CaDrawShare(benchmark::State& state) {
  const int rule = static_cast<int>(state.range(0));
  drawShare(state, rule, CaStepping::Widest, CaDrawing::Widest);
  state.SetLabel(caRuleInfo(rule).menuText);
}
BENCHMARK(BM_CaDrawShare)->Arg(kLife)->Arg(kBrain)->Iterations(400)->Unit(benchmark::kMillisecond);

// The same as a processor without AVX-512 would run it: the AVX2 step,
// the generations drawn with AVX2 permutes (0) or SSSE3 byte shuffles (1).
void BM_CaDrawShareAvx2(benchmark::State& state) {
  const int rule = static_cast<int>(state.range(0));
  const bool shuffled = state.range(1) != 0;
  if (!caSteppingAvailable(CaStepping::Avx2) ||
      !caDrawingAvailable(shuffled ? CaDrawing::Shuffle : CaDrawing::Permute)) {
    state.SkipWithError("the processor lacks AVX2 or SSSE3");
    return;
  }
  drawShare(state, rule, CaStepping::Avx2, shuffled ? CaDrawing::Shuffle : CaDrawing::Permute);
  state.SetLabel(std::string(caRuleInfo(rule).menuText) + (shuffled ? " shuffles" : " permutes"));
}
BENCHMARK(BM_CaDrawShareAvx2)
    ->ArgsProduct({{kLife, kBrain}, {0, 1}})
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

// The same start for bgolly: Life, or Brain as the Generations rule /2/3
// (states 1 firing, 2 refractory, as ours).
bool writeRle(const Model& m, const std::string& path, bool brain) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "x = %d, y = %d, rule = %s:T%d,%d\n", kSide, kSide, brain ? "/2/3" : "B3/S23",
               kSide, kSide);
  const uint8_t* cells = caInput(m);
  for (int r = kSide - 1; r >= 0; --r) {
    for (int x = 0; x < kSide; ++x) {
      const uint8_t v = cells[r * kSide + x];
      const char c = brain ? (v == 1 ? 'A' : v == 2 ? 'B' : '.') : ((v & 1) ? 'o' : 'b');
      std::fputc(c, f);
    }
    std::fputs(r == 0 ? "!\n" : "$\n", f);
  }
  return std::fclose(f) == 0;
}

void BM_Bgolly(benchmark::State& state) {
  const bool brain = state.range(0) != 0;
  const long generations = brain ? 2000 : 100000;
  if (std::system("command -v bgolly > /dev/null 2>&1") != 0) {
    state.SkipWithError("bgolly not installed (Debian package golly)");
    return;
  }
  auto m = caTorus(brain ? kBrain : kLife, false);
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           (brain ? "/tumbits_bench_brain.rle" : "/tumbits_bench_life.rle");
  if (!writeRle(*m, path, brain)) {
    state.SkipWithError("cannot write the start pattern");
    return;
  }
  const std::string command = std::string("bgolly -a ") + (brain ? "Generations" : "QuickLife") +
                              " -m " + std::to_string(generations) + " -q -q " + path +
                              " > /dev/null 2>&1";
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(secs);
    if (status != 0) state.SkipWithError("bgolly failed");
  }
  std::remove(path.c_str());
  state.SetLabel(brain ? "bgolly -a Generations /2/3" : "bgolly -a QuickLife B3/S23");
  // The rates are taken over the manual time: bgolly's wall time.
  rates(state, static_cast<double>(generations) * state.iterations());
}
BENCHMARK(BM_Bgolly)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tumbits
