#pragma once
// A sweep plan: the experiment a researcher writes by hand in TOML and keeps
// with its results, and its expansion into single tumbits-batch runs.

#include <cstdint>
#include <string>
#include <vector>

namespace tumbits {

struct SweepVariable {
  // A field name for tumbits-batch --set (e.g. "red.mutating"), or a
  // tumbits-batch flag (e.g. "--randomize") whose value is varied.
  std::string name;
  std::vector<std::string> values;
  bool isFlag() const { return name.size() > 2 && name.compare(0, 2, "--") == 0; }
};

struct SweepPlan {
  std::string base;                      // file each run loads (absolute), or empty
  std::string randomize;                 // roll after loading, or empty
  std::vector<SweepVariable> variables;  // in the order the plan gives them
  int repetitions = 1;
  // How each run's seed follows: from the run number (first + run - 1), from
  // the repetition (first + repetition, the same seeds for every setting),
  // or one seed per repetition as listed.
  enum class Seeds { Run, Repetition, Listed } seeds = Seeds::Run;
  long firstSeed = 1;
  std::vector<long> listedSeeds;
  long cycles = -1;  // the stop: cycles, or breedings (cycles then a limit)
  long breedings = -1;
  long every = 0;  // measure cadence in cycles; 0: at the rankings only
};

struct SweepRun {
  int number = 0;      // 1-based, in plan order
  std::string id;      // "r0001"
  int setting = 0;     // index of the combination of variable values
  int repetition = 0;  // 0-based
  uint16_t seed = 1;
  std::vector<std::string> values;  // one per variable
};

// The most runs a plan may expand into.
inline constexpr long kMaxSweepRuns = 65535;

// Reads and checks a plan; false with `error` naming the key and why. A
// relative base path is taken from the plan file's folder.
bool readSweepPlan(const std::string& path, SweepPlan& plan, std::string& error);
bool parseSweepPlan(const std::string& text, const std::string& folder, SweepPlan& plan,
                    std::string& error);

// The runs: the product of the variables (the first varies slowest) times
// the repetitions (fastest).
std::vector<SweepRun> expandSweep(const SweepPlan& plan);

// The outputs of one run, relative to the sweep's folder. A run is complete
// when all of them exist: tumbits-batch writes each one whole or not at all.
std::vector<std::string> sweepRunOutputs(const SweepRun& run);
inline constexpr const char* kSweepLongCsv = "long.csv";

// The tumbits-batch arguments of one run (without the program), to be run
// in the sweep's folder. With `check`, the same setting run for no cycles
// and writing nothing: tumbits-batch's own test of the values.
std::vector<std::string> sweepRunArguments(const SweepPlan& plan, const SweepRun& run,
                                           bool check = false);

// A shell word that stands for `word` exactly.
std::string shellQuote(const std::string& word);

}  // namespace tumbits
