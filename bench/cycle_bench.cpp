// Cost of one simulation cycle of a started world.
#include <benchmark/benchmark.h>

#include <memory>

#include "commands/start_up.h"
#include "core/model.h"
#include "cycle/cycle.h"

static void BM_Cycle(benchmark::State& state) {
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {1010, 700}, 1234);
  for (auto _ : state) tumbits::runStep(*m);
}
BENCHMARK(BM_Cycle);
