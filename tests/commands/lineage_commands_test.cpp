// The genomes that come from outside a breeding: an opened experiment, an
// individual file and Randomize's new genes are recorded as fresh genomes
// without parents, each with the origin it came from.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/file_commands.h"
#include "support/started_model.h"
#include "genetics/lineage.h"
#include "persist/after_load.h"
#include "persist/file_formats.h"
#include "persist/randomize.h"

namespace tumbits {
namespace {

// Copies out the events recorded after the given serial. Callers note the serial just before the
// step they test, so the list holds that step alone. The record must be enabled first, as
// lineage(m) is dereferenced.
std::vector<LineageEvent> since(const Model& m, uint64_t after) {
  std::vector<LineageEvent> out;
  forEachLineageEventAfter(*lineage(m), after, [&](const LineageEvent& e) { out.push_back(e); });
  return out;
}

// An empty list passes, so callers check the count first. The child must be the id its slot holds
// now, so this has to run before anything else gives that slot a new genome.
void expectFresh(const Model& m, const std::vector<LineageEvent>& events, LineageOrigin origin) {
  for (const LineageEvent& e : events) {
    EXPECT_EQ(e.origin, origin);
    EXPECT_EQ(e.op, LineageOperator::Genes);
    EXPECT_EQ(e.parent1, 0u);
    EXPECT_EQ(e.parent2, 0u);
    EXPECT_EQ(e.child, lineageIdOf(m, m.tumbits[e.slot]));
  }
}

TEST(LineageFromOutside, AnOpenedExperimentGivesEverySlotAFreshGenome) {
  auto source = testing::startedModel(3);
  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path =
      ::testing::TempDir() + "lineage_open_" + std::to_string(::getpid()) + ".kex";
  std::string why;
  ASSERT_TRUE(saveWorldFile(*source, path, &why)) << why;

  auto m = testing::startedModel(4);
  enableLineage(*m, 1024);
  // Read after enableLineage, so whatever enabling may record lies before the mark.
  const uint64_t before = lineage(*m)->serial;
  ASSERT_TRUE(openWorldFile(*m, path, &why)) << why;
  const auto events = since(*m, before);
  // One event for each slot, resting ones included, where a roll of genes records only the active
  // population.
  ASSERT_EQ(events.size(), static_cast<size_t>(kSlots));
  expectFresh(*m, events, LineageOrigin::Load);

  // A params file keeps the genes, and so the line.
  const std::string params =
      ::testing::TempDir() + "lineage_open_" + std::to_string(::getpid()) + ".kl";
  ASSERT_TRUE(saveWorldFile(*source, params, &why)) << why;
  // A new mark, or the events of the experiment opened above would be counted again.
  const uint64_t beforeParams = lineage(*m)->serial;
  ASSERT_TRUE(openWorldFile(*m, params, &why)) << why;
  EXPECT_TRUE(since(*m, beforeParams).empty());
  std::remove(path.c_str());
  std::remove(params.c_str());
}

TEST(LineageFromOutside, AnIndividualFileGivesItsSlotAFreshGenome) {
  auto m = testing::startedModel(4);
  const std::string path =
      ::testing::TempDir() + "lineage_one_" + std::to_string(::getpid()) + ".tum";
  std::string why;
  ASSERT_TRUE(saveIndividual(m->atOrder(1), path, &why)) << why;
  enableLineage(*m, 1024);
  const uint64_t before = lineage(*m)->serial;
  Tumbit& t = m->atOrder(4);
  // loadIndividual is handed only the Tumbit, not the model; afterIndividualLoad follows with
  // both, and the event is looked for after the pair.
  ASSERT_TRUE(loadIndividual(t, path, &why)) << why;
  afterIndividualLoad(*m, t);
  const auto events = since(*m, before);
  ASSERT_EQ(events.size(), 1u);
  // The genes were saved from the Tumbit at order 1 and loaded into the one at order 4; the event
  // names the receiving slot.
  EXPECT_EQ(events[0].slot, t.slot);
  expectFresh(*m, events, LineageOrigin::Load);
  std::remove(path.c_str());
}

TEST(LineageFromOutside, RandomizeGenesAndEverythingRollFreshGenomesForTheActive) {
  for (int id : {kRandomizeGenes, kRandomizeEverything}) {
    auto m = testing::startedModel(4);
    enableLineage(*m, 1024);
    const uint64_t before = lineage(*m)->serial;
    rollWorld(*m, id, 99);
    const auto events = since(*m, before);
    ASSERT_EQ(events.size(), static_cast<size_t>(m->world.population)) << id;
    for (int i = 0; i < m->world.population; ++i) {
      // Events come in population order, so event i belongs to the Tumbit at place i, whatever its
      // slot number.
      EXPECT_EQ(events[static_cast<size_t>(i)].slot, m->atOrder(i).slot);
    }
    expectFresh(*m, events, LineageOrigin::Roll);
  }
}

}  // namespace
}  // namespace tumbits
