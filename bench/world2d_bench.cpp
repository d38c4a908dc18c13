// Cost of a simulation cycle in the flat world: the default start world (18
// Turmites with dot trails) and a crowded one (27 Turmites drawing thin
// lines at speed 4, every pixel of every line eaten).
#include <benchmark/benchmark.h>

#include <memory>

#include "behaviour/population.h"
#include "commands/start_up.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"

namespace {

void BM_DefaultWorld(benchmark::State& state) {
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {1010, 700}, 1234);
  for (auto _ : state) tumbits::runStep(*m);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DefaultWorld);

void BM_ThinLines27(benchmark::State& state) {
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {1010, 700}, 1234);
  uint8_t targets[3] = {9, 9, 9};
  tumbits::setPopulations(*m, targets);
  for (int c = 0; c < tumbits::kColonies; ++c) m->world.trailPixels[c] = 4000;
  for (int i = 0; i < m->world.population; ++i) {
    tumbits::Tumbit& t = m->atOrder(i);
    t.trailLines = 1;
    t.speed = 4;
  }
  for (auto _ : state) tumbits::runStep(*m);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThinLines27);

}  // namespace
