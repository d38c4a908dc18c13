// Fixed runs checked against values recorded from this implementation: any
// change of what a seed produces (an extra draw, a reordered float sum, a
// different table) shows up here. A change that is meant to alter the runs
// records new values with --gtest_also_run_disabled_tests
// --gtest_filter=*PrintGoldens*, after checking that they are stable.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/ca_commands.h"
#include "commands/tool_actions.h"
#include "core/fnv1a.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "genetics/lineage.h"
#include "genetics/lineage_history.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

// What a run leaves behind, in four parts so that a failure says which
// part went another way.
struct RunHashes {
  uint64_t tumbits = 0;  // order, and per slot position, score, state, direction, genome
  uint64_t surface = 0;  // the world surface pixels
  uint64_t cells = 0;    // both CA generations and which one is current
  uint64_t rng = 0;      // the generator's state and counter
  friend bool operator==(const RunHashes&, const RunHashes&) = default;
};

RunHashes hashState(const Model& m) {
  RunHashes r;
  Fnv1a64 t;
  t.value(m.world.population);
  for (uint8_t slot : m.world.order) t.value(slot);
  for (const Tumbit& x : m.tumbits) {
    t.value(x.position.x);
    t.value(x.position.y);
    t.value(x.position.z);
    t.value(x.score);
    t.value(x.state);
    t.value(x.direction);
    t.bytes(x.genome, kGenomeBytes);
  }
  r.tumbits = t.digest();

  Fnv1a64 s;
  const WorldSurface& surface = m.behaviour.surface;
  s.value(surface.width);
  s.value(surface.height);
  for (uint32_t p : surface.pixels) s.value(p);
  r.surface = s.digest();

  Fnv1a64 c;
  const CellularAutomaton& ca = m.ca.automaton;
  c.value(ca.inputIndex);
  c.bytes(ca.cells, sizeof ca.cells);
  r.cells = c.digest();

  Fnv1a64 g;
  g.value(m.rng.state());
  g.value(m.rng.counter());
  r.rng = g.digest();
  return r;
}

std::string describe(const RunHashes& h) {
  char text[160];
  std::snprintf(text, sizeof text,
                "{0x%016" PRIX64 "ull, 0x%016" PRIX64 "ull, 0x%016" PRIX64 "ull, 0x%016" PRIX64
                "ull}",
                h.tumbits, h.surface, h.cells, h.rng);
  return text;
}

// One fixed run: how its world is set up, and how many idle passes of the
// main loop it takes (each a simulation cycle, and in CA mode 2 a CA step
// when due).
struct Scenario {
  const char* name;
  uint16_t seed;
  void (*prepare)(Model& m);
  int passes;
  RunHashes golden;
};

// Failures name the scenario rather than dump its bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

void defaultWorld(Model&) {}

// As the World dialog leaves it after the switch to a solid world (plus a
// trail budget), with every slot rebound: six kinds and three windroses mixed.
void mixed3dWorld(Model& m) {
  World& w = m.world;
  w.threeD = 1;
  w.trailLimited3d = 1;
  w.trailLength3d = 20000;
  rebuildWorldBuffers(m);
  for (int i = 0; i < kSlots; ++i) {
    Tumbit& t = m.tumbits[i];
    t.tumbitType = static_cast<uint8_t>(i % 6);
    t.windrose = static_cast<uint8_t>(i % kWindroses3d);
    setTumbitType(m, t);
    setWindrose(m, t);
    express(m, t);
  }
  clearWorld(m);
}

// The CA with Tumbits (mode 2), rule Life, freshly seeded.
void lifeWithTumbits(Model& m) {
  caCommandRule(m, kLife);
  caCommandSeed(m);
}

// Every slot active (nine to a colony) and of one kind, or of the six kinds
// in turn, on the flat world: the neighbour geometry runs every cycle.
void fillSlots(Model& m, bool mixed) {
  uint8_t targets[kColonies] = {9, 9, 9};
  setPopulations(m, targets);
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    t.tumbitType = static_cast<uint8_t>(mixed ? i % 6 : kBoid);
    setTumbitType(m, t);
    express(m, t);
  }
}

void boids2d(Model& m) {
  fillSlots(m, false);
}

// Walls instead of wrapping: pushes from the walls, no wrapped differences.
void mixed2dWalled(Model& m) {
  m.world.wrapped = 0;
  setWallBounds(m);
  fillSlots(m, true);
  clearWorld(m);
}

const Scenario kScenarios[] = {
    {"Default2d",
     7,
     defaultWorld,
     5000,
     {0xAA6DCEEC67953F0Aull, 0xC4EE03D9F9746159ull, 0x462B9D021157AFDFull, 0x72633D46A6D4B027ull}},
    {"Mixed3d",
     11,
     mixed3dWorld,
     3000,
     {0x6C8B97743F9BD937ull, 0x3CB6E24D5C0FC939ull, 0x462B9D021157AFDFull, 0xF2B1EA05556F339Bull}},
    {"LifeWithTumbits",
     13,
     lifeWithTumbits,
     2000,
     {0x14F0CD2E419318D3ull, 0x425F12F78B3F51BCull, 0x694487EA4D9C93EFull, 0x27C8405AFB7A55DCull}},
    {"Boids2d",
     17,
     boids2d,
     3000,
     {0x21FA2BD33BC58A7Bull, 0xC721E7D3EE9CE637ull, 0x462B9D021157AFDFull, 0xDD6A16538686F1D0ull}},
    {"Mixed2dWalled",
     19,
     mixed2dWalled,
     3000,
     {0x2B8FCDA595FBD0DDull, 0x0E9FAE265115D1F4ull, 0x462B9D021157AFDFull, 0x420BCADD8F94CA26ull}},
};

std::unique_ptr<Model> prepared(const Scenario& s) {
  auto m = testing::startedModel(s.seed);
  s.prepare(*m);
  return m;
}

RunHashes run(const Scenario& s) {
  auto m = prepared(s);
  for (int i = 0; i < s.passes; ++i) runStep(*m);
  return hashState(*m);
}

class Determinism : public ::testing::TestWithParam<Scenario> {};

TEST_P(Determinism, RunMatchesItsRecordedValues) {
  const Scenario& s = GetParam();
  const RunHashes h = run(s);
  EXPECT_EQ(h, s.golden) << s.name << " gave " << describe(h) << ", recorded "
                         << describe(s.golden);
}

// Two Models from the same seed stay bit-identical while a third, seeded
// otherwise, runs between their cycles and twice as often: no state hides
// outside the Model (a static cache, a remembered last value).
TEST_P(Determinism, TwoModelsSideBySideStayIdentical) {
  const Scenario& s = GetParam();
  auto a = prepared(s);
  auto b = prepared(s);
  Scenario otherSeed = s;
  otherSeed.seed = static_cast<uint16_t>(s.seed + 1000);
  auto noise = prepared(otherSeed);
  ASSERT_EQ(hashState(*a), hashState(*b));
  const int passes = s.passes < 1200 ? s.passes : 1200;
  for (int i = 1; i <= passes; ++i) {
    runStep(*a);
    runStep(*noise);
    runStep(*b);
    runStep(*noise);
    if (i % 100 == 0) {
      ASSERT_EQ(hashState(*a), hashState(*b)) << s.name << " after " << i;
    }
  }
}

// The runs must do something worth pinning: Tumbits move and score, the
// world gets drawn on, breeding changes genomes.
TEST_P(Determinism, RunChangesTheWorld) {
  const Scenario& s = GetParam();
  auto m = prepared(s);
  const RunHashes before = hashState(*m);
  auto genomes = std::make_unique<uint8_t[]>(kSlots * kGenomeBytes);
  for (int i = 0; i < kSlots; ++i)
    std::memcpy(&genomes[i * kGenomeBytes], m->tumbits[i].genome, kGenomeBytes);
  // Breeding zeroes the scores, so they are looked at along the way.
  int scored = 0;
  for (int pass = 0; pass < s.passes; ++pass) {
    runStep(*m);
    for (int i = 0; i < m->world.population; ++i) scored += m->atOrder(i).score != 0;
  }
  const RunHashes after = hashState(*m);
  EXPECT_NE(before.surface, after.surface);
  EXPECT_NE(before.rng, after.rng);
  int bred = 0;
  for (int i = 0; i < kSlots; ++i)
    bred += std::memcmp(&genomes[i * kGenomeBytes], m->tumbits[i].genome, kGenomeBytes) != 0;
  EXPECT_GT(scored, 0);
  EXPECT_GT(bred, 0);
  if (m->world.caMode == 2) {
    EXPECT_NE(before.cells, after.cells);
  }
}

// The lineage record only watches: with it on, and read after every pass
// as tumbits-batch and the window read it, each run gives its recorded values.
TEST_P(Determinism, TheLineageRecordChangesNothing) {
  const Scenario& s = GetParam();
  auto m = prepared(s);
  enableLineage(*m, 4096, 64);
  LineageHistory history;
  for (int i = 0; i < s.passes; ++i) {
    runStep(*m);
    ASSERT_TRUE(history.take(*lineage(*m)));
  }
  EXPECT_EQ(hashState(*m), s.golden) << s.name;
  EXPECT_GT(history.events().size(), static_cast<size_t>(kSlots)) << "breeding was recorded";
}

INSTANTIATE_TEST_SUITE_P(Runs, Determinism, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// A flock that hits, crosses and recruits across colonies while the Copy and
// Zap tools are used on it: the same with the lineage record on and off.
TEST(LineageRecord, HitBreedingRecruitmentAndTheToolsRunAsWithoutIt) {
  auto runWorld = [](bool recordOn) {
    auto m = testing::startedModel(23);
    fillSlots(*m, true);
    for (Colony& c : m->colonies) {
      c.cyclesBetweenBreeding = 150;
      c.exogamy = 1;
      c.endogamy = 1;
      c.preyRecruitment = 1;
      c.boidHitRadius = 30;
      c.zapping = 3;
      c.transposing = 3;
      c.thingsToZap = 0x7F;
    }
    if (recordOn) enableLineage(*m, 1 << 12);
    LineageHistory history;
    for (int pass = 1; pass <= 3000; ++pass) {
      runStep(*m);
      if (pass % 500 == 0) {
        // Click on the first Tumbit in order with Copy, then Zap, by both buttons.
        const Tumbit& t = m->atOrder(0);
        const int wx = t.position.x - m->world.viewOriginX;
        const int wy = t.position.y - m->world.viewOriginY;
        toolLeftClick(*m, cmd::kToolCopy, wx, wy);
        toolRightClick(*m, cmd::kToolZap, wx, wy);
        toolLeftClick(*m, cmd::kToolZap, wx, wy);
      }
      if (recordOn) {
        EXPECT_TRUE(history.take(*lineage(*m)));
      }
    }
    if (recordOn) {
      bool recruited = false;
      bool tooled = false;
      for (const LineageEvent& e : history.events()) {
        recruited |= e.op == LineageOperator::Recruitment;
        tooled |= e.origin == LineageOrigin::Tool;
      }
      EXPECT_TRUE(recruited);
      EXPECT_TRUE(tooled);
    }
    return hashState(*m);
  };
  EXPECT_EQ(runWorld(true), runWorld(false));
}

// Prints the values to record; run it twice (in one process and in two)
// and compare before recording.
TEST(DeterminismGoldens, DISABLED_PrintGoldens) {
  for (const Scenario& s : kScenarios) {
    const RunHashes first = run(s);
    const RunHashes second = run(s);
    EXPECT_EQ(first, second) << s.name;
    std::printf("%s %s\n", s.name, describe(first).c_str());
  }
}

}  // namespace
}  // namespace tumbits
