// Sweep plans: what a plan expands into, which plans are refused and why,
// and the statistics and CSV handling of collect.

#include "sweep_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sweep_collect.h"

namespace tumbits {
namespace {

// Parses the text as if the plan lay in /plans, the folder that relative paths are joined to. A
// value must be returned, so a failed parse is reported without stopping the test, which then goes
// on with whatever the plan holds.
SweepPlan parsed(const std::string& text) {
  SweepPlan plan;
  std::string error;
  EXPECT_TRUE(parseSweepPlan(text, "/plans", plan, error)) << text << "\n" << error;
  return plan;
}

// Joins a run's values with spaces. A run without variables gives an empty string, which the first
// case below expects.
std::string valuesOf(const SweepRun& r) {
  std::string s;
  for (const std::string& v : r.values) s += (s.empty() ? "" : " ") + v;
  return s;
}

TEST(SweepPlan, ExpandsIntoTheProductTimesTheRepetitions) {
  struct Case {
    const char* text;
    std::vector<std::string> values;  // each run's values, in run order
    std::vector<int> seeds;
  };
  // The number of runs is the product of the value counts times the repetitions: 2 x 3 x 2 = 12 in
  // the second case. Seeds go on from run to run by default; with "repetition" or a list they
  // start again for each combination, so the combinations are compared on the same seeds. For the
  // range from 1 by 3 to 8, the value after 7 would be 10, which is past the end.
  const std::vector<Case> cases = {
      // No variables: the repetitions alone, seeds from the run number.
      {"repetitions = 3\n[stop]\ncycles = 10\n", {"", "", ""}, {1, 2, 3}},
      // The first variable varies slowest, the repetitions fastest.
      {"repetitions = 2\n[stop]\ncycles = 10\n[variables]\n\"red.mutating\" = [0, 5]\n"
       "\"green.sex\" = [1, 2, 3]\n",
       {"0 1", "0 1", "0 2", "0 2", "0 3", "0 3", "5 1", "5 1", "5 2", "5 2", "5 3", "5 3"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      // The order is the plan's, not the alphabet's.
      {"[stop]\ncycles = 10\n[variables]\nzeta = [1, 2]\nalpha = [7]\n", {"1 7", "2 7"}, {1, 2}},
      // A range includes its last value when the steps land on it...
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 0, step = 5, last = 15 }\n",
       {"0", "5", "10", "15"},
       {1, 2, 3, 4}},
      // ...stops before it when they do not, and may count down.
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 1, step = 3, last = 8 }\n",
       {"1", "4", "7"},
       {1, 2, 3}},
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 2, step = -2, last = -2 }\n",
       {"2", "0", "-2"},
       {1, 2, 3}},
      // Texts are values too, for a flag.
      {"[stop]\ncycles = 10\n[variables]\n\"--randomize\" = [\"ecology\", \"colony\"]\n",
       {"ecology", "colony"},
       {1, 2}},
      // Seeds from a first seed, by the run or by the repetition, or listed.
      {"repetitions = 2\nfirst_seed = 100\n[stop]\ncycles = 10\n[variables]\nx = [1, 2]\n",
       {"1", "1", "2", "2"},
       {100, 101, 102, 103}},
      {"repetitions = 2\nseeds = \"repetition\"\nfirst_seed = 40\n[stop]\ncycles = 10\n"
       "[variables]\nx = [1, 2]\n",
       {"1", "1", "2", "2"},
       {40, 41, 40, 41}},
      {"repetitions = 3\nseeds = [9, 4, 65535]\n[stop]\nbreedings = 4\n[variables]\nx = [1, 2]\n",
       {"1", "1", "1", "2", "2", "2"},
       {9, 4, 65535, 9, 4, 65535}},
  };
  for (const Case& c : cases) {
    const std::vector<SweepRun> runs = expandSweep(parsed(c.text));
    // This has to stop the test, since the loop indexes the expected values by run. The seeds are
    // indexed without a check of their own, so each case must list as many seeds as values.
    ASSERT_EQ(runs.size(), c.values.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(valuesOf(runs[i]), c.values[i]) << c.text << " run " << i + 1;
      EXPECT_EQ(runs[i].seed, c.seeds[i]) << c.text << " run " << i + 1;
      // Runs count from 1, which is also what makes the default seeds begin at 1.
      EXPECT_EQ(runs[i].number, static_cast<int>(i) + 1);
    }
  }
}

TEST(SweepPlan, RunsAreNamedAndCommandedInFull) {
  // One combination with two repetitions. The two variables show both ways a value reaches the
  // command line: a field name becomes "--set" with NAME=VALUE, while a name starting with dashes
  // is passed as a flag followed by its value.
  const SweepPlan plan = parsed(
      "base = \"worlds/a.kl\"\nrandomize = \"genes\"\nrepetitions = 2\n[stop]\nbreedings = 40\n"
      "cycles = 90000\n[measures]\nevery = 250\n[variables]\n\"red.mutating\" = [3]\n"
      "\"--screen\" = [\"640x480\"]\n");
  // The relative base is joined to the plan's folder, so the command does not depend on the folder
  // it is started from.
  EXPECT_EQ(plan.base, "/plans/worlds/a.kl");
  const std::vector<SweepRun> runs = expandSweep(plan);
  ASSERT_EQ(runs.size(), 2u);
  // The run number is padded to four digits. It names the output folder in the arguments below.
  EXPECT_EQ(runs[1].id, "r0002");
  // clang-format off
  const std::vector<std::string> want = {
      "--quiet", "--seed", "2", "--load", "/plans/worlds/a.kl", "--randomize", "genes",
      // The loaded file's own seed would make the repetitions one run.
      "--set", "seed=2",
      "--set", "red.mutating=3", "--screen", "640x480",
      "--cycles", "90000", "--breedings", "40", "--every", "250",
      "--csv", "runs/r0002/measures.csv", "--csv-long", "runs/r0002/long.csv",
      "--save", "runs/r0002/params.kl"};
  // clang-format on
  EXPECT_EQ(sweepRunArguments(plan, runs[1]), want);
  // The third argument asks for the checking form, which ends in "--cycles 0" in place of the
  // plan's stop. The size is asserted first because size() - 2 would wrap around on a shorter
  // list.
  const std::vector<std::string> check = sweepRunArguments(plan, runs[1], true);
  ASSERT_GE(check.size(), 2u);
  EXPECT_EQ(check[check.size() - 2], "--cycles");
  EXPECT_EQ(check.back(), "0");
}

TEST(SweepPlan, BadPlansAreRefusedWithTheKeyAndWhy) {
  struct Case {
    const char* text;
    const char* said;
  };
  // The expected text is a fragment of the message, mostly the key at fault. The misspelt key in
  // the first case follows the [stop] header, so TOML puts it in that table. Limits are met from
  // just outside: seed 65535 with two repetitions would need 65536. Two ranges of 300 values each
  // pass the limit of 10000 per variable, but their product, 90000 runs, passes 65535.
  const std::vector<Case> cases = {
      {"[stop]\ncycles = 10\nrepetitons = 3\n", "repetitons"},  // misspelt: not ignored
      {"repetitions = 3\n", "[stop]"},
      {"[stop]\n", "cycles or breedings"},
      {"[stop]\ncycles = 0\n", "stop.cycles"},
      {"[stop]\ncycles = -5\n", "stop.cycles"},
      {"[stop]\ncycles = 1.5\n", "stop.cycles"},
      {"[stop]\ncycles = \"many\"\n", "stop.cycles"},
      {"[stop]\ncycles = 10\nminutes = 3\n", "stop.minutes"},
      {"repetitions = 0\n[stop]\ncycles = 10\n", "repetitions"},
      {"repetitions = 100000\n[stop]\ncycles = 10\n", "repetitions"},
      {"[stop]\ncycles = 10\n[measures]\nevery = 0\n", "measures.every"},
      {"[stop]\ncycles = 10\n[measures]\nat_end = true\n", "measures.at_end"},
      {"first_seed = 0\n[stop]\ncycles = 10\n", "first_seed"},
      {"first_seed = 65536\n[stop]\ncycles = 10\n", "first_seed"},
      {"repetitions = 2\nseeds = [1]\n[stop]\ncycles = 10\n", "2 repetitions"},
      {"repetitions = 1\nseeds = [0]\n[stop]\ncycles = 10\n", "seeds"},
      {"seeds = \"clock\"\n[stop]\ncycles = 10\n", "seeds"},
      {"repetitions = 2\nfirst_seed = 65535\n[stop]\ncycles = 10\n", "65535"},
      {"[stop]\ncycles = 10\n[variables]\nx = []\n", "no values"},
      {"[stop]\ncycles = 10\n[variables]\nx = 3\n", "list of values or a range"},
      {"[stop]\ncycles = 10\n[variables]\nx = [1.5]\n", "whole number or a text"},
      {"[stop]\ncycles = 10\n[variables]\nx = [true]\n", "whole number or a text"},
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 0, step = 0, last = 3 }\n", "step 0"},
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 0, step = -1, last = 3 }\n", "step -1"},
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 0, last = 3 }\n", "first, step and last"},
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 0, step = 1, last = 3, by = 2 }\n", "'by'"},
      {"[stop]\ncycles = 10\n[variables]\nx = { first = 0, step = 1, last = 10000000 }\n",
       "more than 10000"},
      {"[stop]\ncycles = 10\n[variables]\n\"--seed\" = [1, 2]\n", "set by the sweep"},
      {"[stop]\ncycles = 10\n[variables]\n\"--csv\" = [\"a\"]\n", "set by the sweep"},
      {"[stop]\ncycles = 10\n[variables]\nseed = [1, 2]\n", "set by the sweep"},
      {"[stop]\ncycles = 10\n[variables]\n\"a b\" = [1]\n", "not a field name"},
      {"randomize = \"world\"\n[stop]\ncycles = 10\n[variables]\n\"--randomize\" = [\"genes\"]\n",
       "both"},
      {"[stop]\ncycles = 10\n[variables]\na = { first = 1, step = 1, last = 300 }\n"
       "b = { first = 1, step = 1, last = 300 }\n",
       "more than 65535 runs"},
      {"[stop]\ncycles = 10\n[variables]\nx = [\"two\nlines\"]\n", "line"},  // TOML refuses it
      {"[stop\ncycles = 10\n", "line 1"},
      {"base = 3\n[stop]\ncycles = 10\n", "base"},
  };
  // The plan and the message are new for each case, so text left from an earlier refusal cannot
  // satisfy the search.
  for (const Case& c : cases) {
    SweepPlan plan;
    std::string error;
    EXPECT_FALSE(parseSweepPlan(c.text, "/plans", plan, error)) << c.text;
    EXPECT_NE(error.find(c.said), std::string::npos)
        << c.text << "\nthe message \"" << error << "\" does not say " << c.said;
  }
}

TEST(SweepPlan, AMissingOrHugePlanFileIsRefused) {
  SweepPlan plan;
  std::string error;
  EXPECT_FALSE(readSweepPlan("/nonexistent-dir/plan.toml", plan, error));
  EXPECT_NE(error.find("/nonexistent-dir/plan.toml"), std::string::npos);
  // This device never comes to an end and reports no useful size, so the limit has to hold while
  // the data is read. A reader that waited for the end of the file would hang here.
  EXPECT_FALSE(readSweepPlan("/dev/zero", plan, error));
  EXPECT_NE(error.find("larger"), std::string::npos) << error;
}

// Words made of plain characters come back unchanged, which keeps the printed commands readable;
// the others are put in single quotes, where the shell expands nothing.
TEST(ShellQuote, GivesBackTheWordThroughTheShell) {
  EXPECT_EQ(shellQuote("runs/r0001/long.csv"), "runs/r0001/long.csv");
  EXPECT_EQ(shellQuote("red.mutating=5"), "red.mutating=5");
  EXPECT_EQ(shellQuote("a b"), "'a b'");
  // A single quote cannot stand inside single quotes. The word is closed, an escaped quote is
  // added and the quoting opens again: 'it' then \' then 's'.
  EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
  EXPECT_EQ(shellQuote("$(rm -rf x)"), "'$(rm -rf x)'");
  // Without the pair of quotes an empty argument would vanish from the command and the following
  // words would move up one place.
  EXPECT_EQ(shellQuote(""), "''");
}

TEST(Csv, FieldsRoundTripThroughSplit) {
  // These cover a comma inside a field, quotes that have to be doubled, an empty field between two
  // others, a space and a leading minus.
  const std::vector<std::string> fields = {"r0001", "a,b", "say \"hi\"", "", "x y", "-5"};
  std::string line;
  // An empty line marks the first field, so the list must not begin with an empty one: its
  // separator would be lost.
  for (const std::string& f : fields) line += (line.empty() ? "" : ",") + csvField(f);
  EXPECT_EQ(splitCsvLine(line), fields);
  // A carriage return left by CRLF line ends is dropped, so the last field is "3" and compares
  // equal to the plain text.
  EXPECT_EQ(splitCsvLine("1,2,3\r"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(MeanBand, IsTheStudentTIntervalOfTheMean) {
  // Worked by hand: 2, 4, 6, 8 have mean 5, sample sd sqrt(20/3) = 2.582,
  // standard error 1.291; t(0.975, 3) = 3.182 gives 5 +- 4.108.
  const MeanBand b = meanBand({2, 4, 6, 8});
  EXPECT_EQ(b.n, 4);
  EXPECT_DOUBLE_EQ(b.mean, 5.0);
  // The upper and lower distances are checked apart, so a band that is not centred on the mean
  // fails.
  EXPECT_NEAR(b.high - b.mean, 4.108, 0.001);
  EXPECT_NEAR(b.mean - b.low, 4.108, 0.001);
  // Equal values: no spread. One value: no interval.
  const MeanBand same = meanBand({7, 7, 7});
  EXPECT_DOUBLE_EQ(same.low, 7.0);
  EXPECT_DOUBLE_EQ(same.high, 7.0);
  const MeanBand one = meanBand({-3});
  // One value leaves 0 degrees of freedom, for which there is no t quantile, so both ends fall
  // back to the value itself.
  EXPECT_DOUBLE_EQ(one.low, -3.0);
  EXPECT_DOUBLE_EQ(one.high, -3.0);
  // For no values just the count is fixed here; a caller should look at n before using the mean or
  // the band.
  EXPECT_EQ(meanBand({}).n, 0);
  // The table's points against the known quantiles, toward the normal's 1.96.
  EXPECT_NEAR(studentT975(1), 12.706, 0.001);
  // Degrees of freedom are one less than the sample size, so 9 and 29 stand for 10 and 30
  // repetitions.
  EXPECT_NEAR(studentT975(9), 2.262, 0.001);
  EXPECT_NEAR(studentT975(29), 2.045, 0.001);
  EXPECT_NEAR(studentT975(1000), 1.960, 0.001);
  // More repetitions must not widen the factor. Equal neighbours are allowed, but a rise anywhere
  // up to 199 fails.
  for (int df = 2; df < 200; ++df) EXPECT_LE(studentT975(df), studentT975(df - 1)) << df;
}

}  // namespace
}  // namespace tumbits
