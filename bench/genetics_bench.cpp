// Cost of expressing the largest genome and of one timed breeding.
#include <benchmark/benchmark.h>

#include <memory>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "genetics/colony_setup.h"
#include "genetics/timed_breeding.h"

namespace {

std::unique_ptr<tumbits::Model> startedModel() {
  auto m = std::make_unique<tumbits::Model>();
  tumbits::startUp(*m, {1010, 700}, 1234);
  return m;
}

void BM_ExpressIq100Turmite(benchmark::State& state) {
  auto m = startedModel();
  tumbits::Tumbit& t = m->tumbits[0];
  tumbits::setIq(*m, t, 100);
  for (auto _ : state) {
    tumbits::express(*m, t);
    benchmark::DoNotOptimize(t.turnTable[799]);
  }
}
BENCHMARK(BM_ExpressIq100Turmite);

// Default breeding methods (High death, Low sex, Medium mutation, Medium
// zapping of the genes) on nine IQ-64 Turmites.
void BM_TimedBreedingNineMembers(benchmark::State& state) {
  auto m = startedModel();
  uint8_t targets[3] = {9, 9, 9};
  tumbits::setPopulations(*m, targets);
  tumbits::Colony& green = m->colonies[tumbits::kGreen];
  for (auto _ : state) {
    for (int q = 0; q < green.memberCount; ++q) {
      m->tumbits[green.members[q]].score = 100 * q - 300;
    }
    tumbits::timedBreedingStep(*m, green);
  }
}
BENCHMARK(BM_TimedBreedingNineMembers);

}  // namespace
