// Cost of a simulation cycle in the 3D world: 27 Turmites drawing
// depth-scaled lines (up to 17 pool points per line step) into the limited,
// depth-sorted trail pool, with and without the stereo pair.
#include <benchmark/benchmark.h>

#include <memory>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"

namespace {

std::unique_ptr<tumbits::Model> turmites3d(uint16_t poolLength, bool stereo) {
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {1010, 700}, 1234);
  uint8_t targets[3] = {9, 9, 9};
  tumbits::setPopulations(*m, targets);
  m->world.threeD = 1;
  m->world.stereoView = stereo ? 1 : 0;
  m->world.trailLimited3d = 1;
  m->world.trailLength3d = poolLength;
  tumbits::rebuildWorldBuffers(*m);
  for (int i = 0; i < m->world.population; ++i) {
    tumbits::Tumbit& t = m->atOrder(i);
    t.tumbitType = tumbits::kTurmite;
    t.trailLines = 4;
    tumbits::setWindrose(*m, t);
    tumbits::setTumbitType(*m, t);
    tumbits::express(*m, t);
  }
  tumbits::clearWorld(*m);
  return m;
}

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
