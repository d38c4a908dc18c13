// tumbits-batch running the CA alone: a whole run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "ca/ca_batch.h"
#include "ca/ca_cells_file.h"
#include "ca_fixture.h"

namespace tumbits {
namespace {

// The output is compared as text, so row order, spacing and the final line end must match the
// expected file as well as the cells after 100 generations.
TEST(CaBatchRun, LifeFromAFileMatchesGolly) {
  auto m = testing::caModel();
  CaBatchOptions o;
  o.active = true;
  o.rule = kLife;
  o.width = 64;
  o.height = 64;
  o.generations = 100;
  o.cellsIn = std::string(TUMBITS_TEST_DATA) + "/ca_life_64_start.txt";
  o.cellsOut = ::testing::TempDir() + "ca_batch_life_out.txt";
  // Keeps the run's report out of the test output; a file from tmpfile disappears when it is
  // closed.
  FILE* sink = std::tmpfile();
  ASSERT_EQ(runCaBatch(*m, o, sink), 0);
  std::fclose(sink);
  std::ifstream got(o.cellsOut), want(std::string(TUMBITS_TEST_DATA) + "/ca_life_64_golly_100.txt");
  std::stringstream g, w;
  g << got.rdbuf();
  w << want.rdbuf();
  EXPECT_EQ(g.str(), w.str());
  EXPECT_EQ(m->world.caMode, kCaAlone);
}

// One options object is reused and only the paths change, so each result comes from the path just
// set. The 64 by 64 file does not fit the requested 32 by 32.
TEST(CaBatchRun, RefusesAFileOfAnotherSize) {
  auto m = testing::caModel();
  CaBatchOptions o;
  o.active = true;
  o.width = 32;
  o.height = 32;
  o.cellsIn = std::string(TUMBITS_TEST_DATA) + "/ca_life_64_start.txt";
  FILE* sink = std::tmpfile();
  EXPECT_EQ(runCaBatch(*m, o, sink), kCaBatchRefusedInput);
  o.cellsIn = "/nonexistent-dir/cells.txt";
  EXPECT_EQ(runCaBatch(*m, o, sink), kCaBatchRefusedInput);
  o.cellsIn = "/dev/zero";
  EXPECT_EQ(runCaBatch(*m, o, sink), kCaBatchRefusedInput);
  // With no input file the grid is seeded instead, so the run gets as far as writing and fails
  // there with a different code.
  o.cellsIn.clear();
  o.cellsOut = "/nonexistent-dir/out.txt";
  EXPECT_EQ(runCaBatch(*m, o, sink), kCaBatchOutputNotWritten);
  std::fclose(sink);
}

TEST(CaBatchRun, SeedsAsTheRuleSeedsWithoutAFile) {
  auto m = testing::caModel();
  CaBatchOptions o;
  o.active = true;
  o.rule = kBrain;
  o.width = 48;
  o.height = 48;
  FILE* sink = std::tmpfile();
  ASSERT_EQ(runCaBatch(*m, o, sink), 0);
  std::fclose(sink);
  int seen[4] = {};
  const std::vector<uint8_t> cells = testing::inputCells(*m);
  // Cells may hold up to 255, so values above 2 share the last bucket. Brain must leave that one
  // empty while states 1 and 2 both occur.
  for (uint8_t v : cells) ++seen[v < 3 ? v : 3];
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_EQ(seen[3], 0);
  EXPECT_EQ(m->world.caWidth, 48);
}

}  // namespace
}  // namespace tumbits
