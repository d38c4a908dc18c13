#pragma once
// tumbits-batch running the CA alone: the command-line options and the run.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/model.h"

namespace tumbits {

struct CaBatchOptions {
  bool active = false;  // any CA option given
  int rule = -1;        // 0..8; -1 keeps the start-up rule
  int width = 0;        // 0: the start-up size (or the cells file's)
  int height = 0;
  long generations = 0;
  int wrap = -1;  // 1 on, 0 off, -1 keep
  std::string cellsIn;
  std::string cellsOut;
};

// The option lines for the usage text.
extern const char* const kCaBatchUsage;

// If argv[i] is a CA option, takes it and its value (advancing i) and
// returns 1; returns 0 for any other option, and -1 after printing the
// reason for a bad value.
int parseCaBatchOption(int argc, char** argv, int& i, CaBatchOptions& o);

// Runs the CA alone on a started model: rule, size and wrap from the
// options; the cells from the file or seeded as the rule seeds them; then
// the generations; then the cells file written. Prints one summary line to
// `out`. Returns the process exit code (0, or 1 when a file is refused).
int runCaBatch(Model& m, const CaBatchOptions& o, FILE* out);

}  // namespace tumbits
