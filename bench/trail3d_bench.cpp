// Cost of a simulation cycle in the 3D world: 27 Turmites drawing
// depth-scaled lines (up to 17 pool points per line step) into the limited,
// depth-sorted trail pool, with and without the stereo pair.
#include <benchmark/benchmark.h>

#include "cycle/cycle.h"
#include "turmites3d.h"

namespace {

using tumbits::bench::turmites3d;

void BM_DepthScaled27(benchmark::State& state) {
  auto m = turmites3d(static_cast<uint16_t>(state.range(0)), false);
  // Fill the ring first so every insertion also frees the oldest point.
  for (int i = 0; i < 2000; ++i) tumbits::runStep(*m);
  for (auto _ : state) tumbits::runStep(*m);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DepthScaled27)->Arg(4000)->Arg(64000);

void BM_DepthScaled27Stereo(benchmark::State& state) {
  auto m = turmites3d(64000, true);
  for (int i = 0; i < 2000; ++i) tumbits::runStep(*m);
  for (auto _ : state) tumbits::runStep(*m);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DepthScaled27Stereo);

}  // namespace
