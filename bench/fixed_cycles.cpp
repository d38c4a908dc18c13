// A fixed amount of cycle work, for comparing two builds by callgrind
// instruction counts: Google Benchmark picks its iteration count from the
// time a run takes, so its totals differ from run to run; this runs the same
// worlds as bench_cycle and bench_flock for a given number of cycles.
//
//   valgrind --tool=callgrind build/release/bench/measure_fixed_cycles boids 3000
//
// Worlds: plain (bench_cycle's BM_Cycle), boids (BM_Cycle27Boids), mixed
// (BM_CycleMixedTypes); the flocks after their 2000 cycles of forming.
// depth3d and stereo3d are bench_trail3d's BM_DepthScaled27/64000 and
// BM_DepthScaled27Stereo, after the 2000 cycles that fill the pool.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/fnv1a.h"
#include "core/genome.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "turmites3d.h"

int main(int argc, char** argv) {
  using namespace tumbits;
  const char* world = argc > 1 ? argv[1] : "";
  const bool plain = std::strcmp(world, "plain") == 0;
  const bool mixed = std::strcmp(world, "mixed") == 0;
  const bool depth3d = std::strcmp(world, "depth3d") == 0;
  const bool stereo3d = std::strcmp(world, "stereo3d") == 0;
  if (argc != 3 ||
      (!plain && !mixed && !depth3d && !stereo3d && std::strcmp(world, "boids") != 0)) {
    std::fprintf(stderr, "usage: measure_fixed_cycles plain|boids|mixed|depth3d|stereo3d CYCLES\n");
    return 2;
  }
  const long cycles = std::strtol(argv[2], nullptr, 10);
  std::unique_ptr<Model> m;
  if (depth3d || stereo3d) {
    m = bench::turmites3d(kTrailPoolEntries, stereo3d);
    for (int i = 0; i < 2000; ++i) runStep(*m);
  } else {
    m = std::make_unique<Model>();
    startUp(*m, {1010, 700}, 1234);
  }
  if (!plain && !depth3d && !stereo3d) {
    uint8_t targets[3] = {9, 9, 9};
    setPopulations(*m, targets);
    for (int i = 0; i < m->world.population; ++i) {
      Tumbit& t = m->atOrder(i);
      t.tumbitType = static_cast<uint8_t>(mixed ? i % 6 : kBoid);
      setTumbitType(*m, t);
      express(*m, t);
    }
    for (int i = 0; i < 2000; ++i) runCycle(*m);
  }
  for (long i = 0; i < cycles; ++i) runCycle(*m);
  // Printed so that no cycle's work can be left out, and so that two builds
  // can be seen to have drawn the same picture.
  Fnv1a64 picture;
  for (uint32_t pixel : m->behaviour.surface.pixels) picture.value(pixel);
  std::printf("%ld cycles, first Tumbit at %d,%d, picture %016llx\n", cycles,
              m->atOrder(0).position.x, m->atOrder(0).position.y,
              static_cast<unsigned long long>(picture.digest()));
  return 0;
}
