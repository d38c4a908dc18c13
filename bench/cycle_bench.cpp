// Cost of one simulation cycle of a started world.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/cycle.h"
#include "core/model.h"

static void BM_Cycle(benchmark::State& state) {
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {1010, 700}, 1234);
  for (auto _ : state) tumbits::runStep(*m);
}
BENCHMARK(BM_Cycle);
