// Cost of a simulation cycle when the boid-like kinds fly: the neighbour
// geometry is computed every cycle, and every Tumbit steers from it.
#include <benchmark/benchmark.h>

#include <memory>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/genome.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "space3d/neighbour_geometry.h"

namespace {

// 27 Tumbits, 9 per colony; `mixed` gives them the six types in turn.
std::unique_ptr<tumbits::Model> flock(bool mixed) {
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {1010, 700}, 1234);
  uint8_t targets[3] = {9, 9, 9};
  tumbits::setPopulations(*m, targets);
  for (int i = 0; i < m->world.population; ++i) {
    tumbits::Tumbit& t = m->atOrder(i);
    t.tumbitType = static_cast<uint8_t>(mixed ? i % 6 : tumbits::kBoid);
    tumbits::setTumbitType(*m, t);
    tumbits::express(*m, t);
  }
  // Past the start, so the flocks have formed.
  for (int i = 0; i < 2000; ++i) tumbits::runStep(*m);
  return m;
}

void BM_Cycle27Boids(benchmark::State& state) {
  auto m = flock(false);
  for (auto _ : state) tumbits::runStep(*m);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Cycle27Boids);

void BM_CycleMixedTypes(benchmark::State& state) {
  auto m = flock(true);
  for (auto _ : state) tumbits::runStep(*m);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CycleMixedTypes);

// The argument: 0 the widest lanes the processor has, 4, 8 or 16 lanes
// (skipped where the processor lacks them).
void BM_NeighbourGeometry27(benchmark::State& state) {
  using tumbits::GeometryLanes;
  const int64_t lanes = state.range(0);
  if ((lanes == 8 && !tumbits::eightLaneGeometryAvailable()) ||
      (lanes == 16 && !tumbits::sixteenLaneGeometryAvailable())) {
    state.SkipWithError("not on this processor");
    return;
  }
  const GeometryLanes which = lanes == 4    ? GeometryLanes::Four
                              : lanes == 8  ? GeometryLanes::Eight
                              : lanes == 16 ? GeometryLanes::Sixteen
                                            : GeometryLanes::Widest;
  auto m = flock(false);
  for (auto _ : state) tumbits::computeNeighbourGeometry(*m, which);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NeighbourGeometry27)->Arg(0)->Arg(4)->Arg(8)->Arg(16);

}  // namespace
