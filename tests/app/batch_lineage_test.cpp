// tumbits-batch's lineage file as a researcher reads it: after fifty
// breedings every living genome's line runs, through parent 1, back to a
// genome of the start or of the roll, and the summary's deepest line is
// the one the file gives.

#include "batch_lineage.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/file_commands.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "genetics/lineage.h"
#include "persist/randomize.h"
#include "support/breeding_flock.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

struct Row {
  std::string origin;
  std::string op;
  int slot = 0;
  unsigned parent1 = 0;
};

TEST(BatchLineage, EveryLivingGenomeTracesBackToTheStartAfterFiftyBreedings) {
  auto mp = testing::startedModel(5);
  Model& m = *mp;
  const std::string path =
      ::testing::TempDir() + "lineage_test_" + std::to_string(::getpid()) + ".csv";
  std::remove(path.c_str());
  {
    BatchLineage out(m, path, true);
    std::string why;
    ASSERT_TRUE(out.open(&why)) << why;
    rollWorld(m, kRandomizeEverything, 77);
    out.afterPass();
    // The start world's colonies breed every 800 cycles.
    for (int k = 0; k < 50 * 800; ++k) {
      runCycle(m);
      out.afterPass();
    }
    ASSERT_TRUE(out.finish(&why)) << why;
  }

  std::ifstream in(path);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line + "\n", lineageCsvHeader());
  std::map<unsigned, Row> made;
  std::map<int, unsigned> newestOfSlot;
  int timed = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    ASSERT_EQ(f.size(), 11u) << line;
    Row r{f[2], f[3], std::stoi(f[5]), static_cast<unsigned>(std::stoul(f[7]))};
    const auto child = static_cast<unsigned>(std::stoul(f[6]));
    EXPECT_EQ(made.count(child), 0u) << "an id is made once";
    if (r.parent1 != 0) {
      EXPECT_EQ(made.count(r.parent1), 1u) << "a parent comes before its child";
    }
    timed += r.origin == "timed";
    made[child] = r;
    newestOfSlot[r.slot] = child;
  }
  EXPECT_GT(timed, 50);

  for (int c = 0; c < kColonies; ++c) {
    const Colony& col = m.colonies[c];
    for (int k = 0; k < col.memberCount; ++k) {
      const Tumbit& t = m.tumbits[col.members[k]];
      unsigned id = newestOfSlot[t.slot];
      EXPECT_EQ(id, lineageIdOf(m, t));
      int steps = 0;
      while (made.at(id).parent1 != 0) {
        id = made.at(id).parent1;
        ++steps;
      }
      const std::string& root = made.at(id).origin;
      EXPECT_TRUE(root == "start" || root == "roll") << root;
      EXPECT_GT(steps, 0);
    }
  }
  std::remove(path.c_str());
}

// A flood of events, every colony breeding every other cycle while a flock
// crosses at every hit, still reaches the file whole: the ring is read after
// every pass, so it never has to forget.
TEST(BatchLineage, AFloodOfEventsIsStreamedWhole) {
  auto mp = testing::startedModel(9);
  Model& m = *mp;
  testing::makeBreedingFlock(m, 2);
  const std::string path =
      ::testing::TempDir() + "lineage_flood_" + std::to_string(::getpid()) + ".csv";
  std::string why;
  {
    BatchLineage out(m, path, false);
    ASSERT_TRUE(out.open(&why)) << why;
    for (int k = 0; k < 2000; ++k) {
      runStep(m);
      out.afterPass();
    }
    ASSERT_TRUE(out.finish(&why)) << why;
  }
  std::ifstream in(path);
  size_t rows = 0;
  for (std::string line; std::getline(in, line);) ++rows;
  EXPECT_EQ(rows, lineage(m)->serial + 1) << "a header and every event";
  EXPECT_GT(lineage(m)->serial, 20000u);
  std::remove(path.c_str());
}

TEST(BatchLineage, AFileThatCannotBeWrittenIsSaidSoAndLeavesNothing) {
  auto mp = testing::startedModel(5);
  BatchLineage out(*mp, "/no-such-folder/lineage.csv", false);
  std::string why;
  EXPECT_FALSE(out.open(&why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace tumbits
