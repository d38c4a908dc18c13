// tumbits-batch running the CA alone: its options and a whole run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "ca/ca_batch.h"
#include "ca/ca_cells_file.h"
#include "ca_fixture.h"

namespace tumbits {
namespace {

struct Args {
  std::vector<std::string> words;
  std::vector<char*> argv;
  explicit Args(std::initializer_list<const char*> list) {
    words.emplace_back("tumbits-batch");
    for (const char* w : list) words.emplace_back(w);
    for (std::string& w : words) argv.push_back(w.data());
  }
  int argc() const { return static_cast<int>(argv.size()); }
};

int parseAll(Args& a, CaBatchOptions& o) {
  for (int i = 1; i < a.argc(); ++i) {
    const int r = parseCaBatchOption(a.argc(), a.argv.data(), i, o);
    if (r != 1) return r;
  }
  return 1;
}

TEST(CaBatchOptions, TakesTheCaOptions) {
  Args a{"--ca-rule", "2",   "--ca-size",     "48x32",  "--generations",  "7",
         "--ca-wrap", "off", "--ca-cells-in", "in.txt", "--ca-cells-out", "out.txt"};
  CaBatchOptions o;
  ASSERT_EQ(parseAll(a, o), 1);
  EXPECT_TRUE(o.active);
  EXPECT_EQ(o.rule, 2);
  EXPECT_EQ(o.width, 48);
  EXPECT_EQ(o.height, 32);
  EXPECT_EQ(o.generations, 7);
  EXPECT_EQ(o.wrap, 0);
  EXPECT_EQ(o.cellsIn, "in.txt");
  EXPECT_EQ(o.cellsOut, "out.txt");
}

TEST(CaBatchOptions, RefusesBadValuesAndLeavesOthers) {
  for (auto bad : {std::vector<const char*>{"--ca-rule", "9"},
                   {"--ca-rule", "x"},
                   {"--ca-size", "10x10"},
                   {"--ca-size", "240x244"},
                   {"--ca-size", "64x64x"},
                   {"--generations", "-1"},
                   {"--ca-wrap", "yes"},
                   {"--ca-cells-in"}}) {
    Args a{};
    for (const char* w : bad) a.words.emplace_back(w);
    a.argv.clear();
    for (std::string& w : a.words) a.argv.push_back(w.data());
    CaBatchOptions o;
    EXPECT_EQ(parseAll(a, o), -1) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
  }
  Args other{"--cycles", "5"};
  CaBatchOptions o;
  int i = 1;
  EXPECT_EQ(parseCaBatchOption(other.argc(), other.argv.data(), i, o), 0);
  EXPECT_FALSE(o.active);
}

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

TEST(CaBatchRun, RefusesAFileOfAnotherSize) {
  auto m = testing::caModel();
  CaBatchOptions o;
  o.active = true;
  o.width = 32;
  o.height = 32;
  o.cellsIn = std::string(TUMBITS_TEST_DATA) + "/ca_life_64_start.txt";
  FILE* sink = std::tmpfile();
  EXPECT_EQ(runCaBatch(*m, o, sink), 1);
  o.cellsIn = "/nonexistent-dir/cells.txt";
  EXPECT_EQ(runCaBatch(*m, o, sink), 1);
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
  for (uint8_t v : cells) ++seen[v < 3 ? v : 3];
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_EQ(seen[3], 0);
  EXPECT_EQ(m->world.caWidth, 48);
}

}  // namespace
}  // namespace tumbits
