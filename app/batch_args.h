#pragma once
// tumbits-batch's command line: the options a run is made of, and the one
// parser that fills them. Every value is checked here, before anything runs,
// so a run never starts on an argument it would have to guess at.

#include <cstdint>
#include <string>
#include <vector>

#include "ca/ca_batch.h"

namespace tumbits {

// The process exit statuses of tumbits-batch, as its --help and the README
// document them (the CA run returns the same ones).
enum BatchExit : int {
  kBatchDone = 0,
  kBatchOutputNotWritten = kCaBatchOutputNotWritten,
  kBatchUsage = 2,
  kBatchRefusedLoad = kCaBatchRefusedInput,
  // A --breedings run that reached its cycle limit before its rankings; its
  // outputs are written all the same.
  kBatchCycleLimit = 4,
};

// The default cycle limit of a --breedings run, per ranking asked: a colony
// that breeds at all is ranked at least every 16383 cycles, a world where
// none breeds every 1001.
inline constexpr long kCyclesPerRanking = 16384;

struct BatchOptions {
  uint16_t seed = 0;  // 0: from the clock
  long cycles = -1;   // -1: 1000, or kCyclesPerRanking per ranking with --breedings
  long breedings = -1;
  int width = 1024;
  int height = 768;
  std::string load;
  std::string save;
  std::string randomize;
  std::string csv;
  std::string csvLong;
  long every = 0;  // 0: no rows by the cycle, only per ranking
  std::string scores;
  std::string snapshot;
  std::string plot;
  std::string lineage;
  bool lineageSummary = false;
  // An MP4 of the world surface: a frame before the first pass and one
  // after every movieEvery passes.
  std::string movie;
  long movieEvery = 0;  // 0: not given, one frame per pass
  int movieFps = 30;
  bool quiet = false;
  // --set NAME=VALUE in the order given, applied after --load and
  // --randomize; --list-fields lists the names and ends there.
  std::vector<std::string> sets;
  bool listFields = false;
  CaBatchOptions ca;
};

enum class BatchParse { Run, Help, Refused };

// Parses argv into `o`. Run: go ahead. Help: `message` holds the usage text
// (or the version) to print.
// Refused: `message` names the argument and why it was refused; nothing in
// `o` is to be trusted then.
BatchParse parseBatchArgs(int argc, const char* const* argv, BatchOptions& o, std::string& message);

// The text of --list-fields: every name --set takes, with its range.
std::string batchFieldList();

// Strict whole numbers: decimal digits only (no sign, space or tail), and
// within lo..hi; an overflowing number is refused, never saturated.
bool parseWhole(const std::string& text, long lo, long hi, long& out);

}  // namespace tumbits
