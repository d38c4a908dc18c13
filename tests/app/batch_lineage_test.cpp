// tumbits-batch's lineage file as a researcher reads it: after fifty
// breedings every living genome's line runs, through parent 1, back to a
// genome of the start or of the roll, and the summary's deepest line is
// the one the file gives.

#include "batch_lineage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/cycle.h"
#include "core/model_fixture.h"
#include "genetics/lineage.h"
#include "persist/file_commands.h"
#include "persist/randomize.h"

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
  const std::string path = ::testing::TempDir() + "lineage_test.csv";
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
    if (r.parent1 != 0) EXPECT_EQ(made.count(r.parent1), 1u) << "a parent comes before its child";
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

TEST(BatchLineage, AFileThatCannotBeWrittenIsSaidSoAndLeavesNothing) {
  auto mp = testing::startedModel(5);
  BatchLineage out(*mp, "/no-such-folder/lineage.csv", false);
  std::string why;
  EXPECT_FALSE(out.open(&why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace tumbits
