// The measures of --every and --csv-long: the count of distinct genomes and
// the rows that the cadence and the rankings give.

#include "batch_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "support/started_model.h"

namespace tumbits {
namespace {

// Splits on newlines with getline, so a final newline adds no empty last element. The row counts
// asserted below rely on that.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Copies the length and just that many bytes; whatever lay beyond them in the target stays.
// Equality of two genomes therefore has to be judged over genomeLength bytes, not over the whole
// array.
void copyGenome(Model& m, int from, int to) {
  Tumbit& a = m.tumbits[from];
  Tumbit& b = m.tumbits[to];
  b.genomeLength = a.genomeLength;
  std::memcpy(b.genome, a.genome, a.genomeLength);
}

TEST(DistinctGenomes, CountsEqualGenomesOnce) {
  auto m = testing::startedModel();
  Colony& green = m->colonies[0];
  ASSERT_EQ(green.memberCount, 6);
  EXPECT_EQ(distinctGenomes(*m, green), 6) << "a fresh start gives every Tumbit its own genes";
  const uint8_t s0 = green.members[0], s1 = green.members[1], s2 = green.members[2];
  copyGenome(*m, s0, s1);
  copyGenome(*m, s0, s2);
  // s0, s1 and s2 now share one genome and the other three members keep their own: 1 + 3 = 4.
  EXPECT_EQ(distinctGenomes(*m, green), 4);
  // The same bytes but one fewer of them is another genome.
  m->tumbits[s2].genomeLength -= 1;
  // s2 is now a prefix of s0's genome, while s0 and s1 are still equal: 1 + 1 + 3 = 5.
  EXPECT_EQ(distinctGenomes(*m, green), 5);
  // This also gives s2 its full length back, so all six are equal again.
  for (int k = 1; k < 6; ++k) copyGenome(*m, s0, green.members[k]);
  EXPECT_EQ(distinctGenomes(*m, green), 1);
  green.memberCount = 0;
  EXPECT_EQ(distinctGenomes(*m, green), 0);
}

TEST(BatchMeasures, RowsComeByTheCadenceAndAtEachRanking) {
  auto m = testing::startedModel();
  BatchMeasures measures(3);
  measures.atStart(*m);
  // One mean score for each colony in the order green, red, blue; a negative one must come through
  // with its sign.
  const int16_t ranked[3] = {-7, 12, 40};
  // The breeding count turns 1 at cycle 5, and that is the one cycle given scores. A null pointer
  // means that no ranking took place in the cycle.
  for (long cycle = 1; cycle <= 7; ++cycle)
    measures.afterCycle(*m, cycle, cycle >= 5 ? 1 : 0, cycle == 5 ? ranked : nullptr);
  const std::vector<std::string> wide = lines(measures.wide());
  // The header and four rows: cadence 3 gives cycles 0, 3 and 6, and the ranking at 5 comes in
  // between. Cycle 7 is neither and adds nothing.
  ASSERT_EQ(wide.size(), 5u);
  EXPECT_EQ(wide[0].rfind("cycle,breedings,at,green_members,green_mean,green_genomes,", 0), 0u);
  EXPECT_EQ(wide[1], "0,0,every,6,0,6,6,0,6,6,0,6");
  EXPECT_EQ(wide[2].rfind("3,0,every,", 0), 0u);
  // Each colony takes three cells: members, mean, genomes. The means are the scores handed in at
  // the ranking, so green reads 6,-7,6.
  EXPECT_EQ(wide[3], "5,1,ranking,6,-7,6,6,12,6,6,40,6");
  EXPECT_EQ(wide[4].rfind("6,1,every,", 0), 0u);
  // Each wide row is nine long rows: three measures of three colonies.
  const std::vector<std::string> tidy = lines(measures.tidy());
  ASSERT_EQ(tidy.size(), 1u + 4u * 9u);
  EXPECT_EQ(tidy[0], "cycle,breedings,at,colony,measure,value");
  EXPECT_NE(std::find(tidy.begin(), tidy.end(), "5,1,ranking,red,mean_score,12"), tidy.end());
  EXPECT_NE(std::find(tidy.begin(), tidy.end(), "0,0,every,blue,genomes,6"), tidy.end());
  EXPECT_EQ(measures.dropped(), 0);
}

TEST(BatchMeasures, AnEmptyColonyHasNoMean) {
  auto m = testing::startedModel();
  m->colonies[2].memberCount = 0;
  BatchMeasures measures(1);
  measures.atStart(*m);
  const std::vector<std::string> wide = lines(measures.wide());
  ASSERT_EQ(wide.size(), 2u);
  // Blue's cells are "0,,0": the mean is left blank, but its commas stay, so later columns would
  // not shift.
  EXPECT_EQ(wide[1], "0,0,every,6,0,6,6,0,6,0,,0");
  const std::string tidy = measures.tidy();
  // The long form leaves the whole row out instead of writing a blank value, yet still reports the
  // member count of 0.
  EXPECT_EQ(tidy.find("blue,mean_score"), std::string::npos);
  EXPECT_NE(tidy.find("0,0,every,blue,members,0\n"), std::string::npos);
}

TEST(BatchMeasures, RankingsOnlyWithoutACadence) {
  auto m = testing::startedModel();
  // A cadence of 0 turns the regular rows off, including the one that atStart gives with a
  // cadence.
  BatchMeasures measures(0);
  measures.atStart(*m);
  const int16_t ranked[3] = {1, 2, 3};
  for (long cycle = 1; cycle <= 10; ++cycle)
    measures.afterCycle(*m, cycle, cycle / 4, cycle % 4 == 0 ? ranked : nullptr);
  const std::vector<std::string> wide = lines(measures.wide());
  // The header, then cycles 4 and 8, whose breeding counts are 4 / 4 = 1 and 8 / 4 = 2.
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[1].rfind("4,1,ranking,6,1,", 0), 0u);
  EXPECT_EQ(wide[2].rfind("8,2,ranking,", 0), 0u);
}

}  // namespace
}  // namespace tumbits
