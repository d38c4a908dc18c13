#pragma once
// tumbits-batch running the CA alone: what its options ask for, and the run.
// The options themselves are parsed by tumbits-batch.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/model.h"

namespace tumbits {

inline constexpr int kCaBatchOutputNotWritten = 1;
inline constexpr int kCaBatchRefusedInput = 3;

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

// Runs the CA alone on a started model: rule, size and wrap from the
// options; the cells from the file or seeded as the rule seeds them; then
// the generations; then the cells file written. Prints one summary line to
// `out`. Returns the process exit code: 0 done, kCaBatchRefusedInput when
// the cells file is refused, kCaBatchOutputNotWritten when the cells could
// not be written (the statuses tumbits-batch documents).
int runCaBatch(Model& m, const CaBatchOptions& o, FILE* out);

}  // namespace tumbits
