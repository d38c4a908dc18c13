/*
 * Runs the cellular automaton by itself for a set number of generations and reports its speed and
 * the count of non-zero cells. Rule and wrap are set first, then the grid is loaded or seeded,
 * stepped, optionally written out and finally counted. Refused input returns before the first
 * generation.
 */
#include "ca/ca_batch.h"

#include <chrono>

#include "ca/ca_cells_file.h"
#include "ca/ca_rules.h"
#include "ca/cellular_automaton.h"

namespace tumbits {

int runCaBatch(Model& m, const CaBatchOptions& o, FILE* out) {
  World& w = m.world;
  // Must be flat before the buffers are rebuilt: loadCaCells refuses a grid while the CA buffers
  // are not in use.
  w.threeD = 0;
  rebuildCaBuffers(m);
  w.caMode = kCaAlone;
  if (o.rule >= 0) w.caRule = static_cast<uint8_t>(o.rule);
  if (o.wrap >= 0) w.caWrap = static_cast<uint8_t>(o.wrap);
  selectRule(m);
  blank(m);

  CaCellsText start;
  std::string error;
  if (!o.cellsIn.empty()) {
    if (!readCaCellsFile(o.cellsIn, start, error)) {
      std::fprintf(stderr, "tumbits-batch: %s\n", error.c_str());
      return kCaBatchRefusedInput;
    }
    // Compared before loading, so a mismatch leaves the grid unresized. A width of 0 lets the file
    // decide.
    if (o.width != 0 && (start.width != o.width || start.height != o.height)) {
      std::fprintf(stderr, "tumbits-batch: %s holds %d x %d cells, --ca-size asks for %d x %d\n",
                   o.cellsIn.c_str(), start.width, start.height, o.width, o.height);
      return kCaBatchRefusedInput;
    }
    if (!loadCaCells(m, start, error)) {
      std::fprintf(stderr, "tumbits-batch: %s: %s\n", o.cellsIn.c_str(), error.c_str());
      return kCaBatchRefusedInput;
    }
  } else {
    if (o.width != 0) resizeTo(m, static_cast<int16_t>(o.width), static_cast<int16_t>(o.height));
    seedCells(m);
  }

  // The clock covers the stepping alone, without loading, seeding or writing.
  const auto begin = std::chrono::steady_clock::now();
  for (long g = 0; g < o.generations; ++g) stepGeneration(m);
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

  // A failed write returns here, so no summary line is printed for it.
  if (!o.cellsOut.empty() && !writeCaCellsFile(m, o.cellsOut, error)) {
    std::fprintf(stderr, "tumbits-batch: %s\n", error.c_str());
    return kCaBatchOutputNotWritten;
  }
  long live = 0;
  const uint8_t* cells = caInput(m);
  const int n = w.caWidth * w.caHeight;
  for (int i = 0; i < n; ++i) live += cells[i] != 0;
  std::fprintf(out,
               "ca_rule=%u size=%dx%d wrap=%s generations=%ld seconds=%.3f "
               "generations_per_second=%.0f non_zero_cells=%ld seed=%u\n",
               static_cast<unsigned>(w.caRule), w.caWidth, w.caHeight, w.caWrap ? "on" : "off",
               o.generations, secs, secs > 0 ? o.generations / secs : 0.0, live,
               static_cast<unsigned>(w.seed));
  return 0;
}

}  // namespace tumbits
