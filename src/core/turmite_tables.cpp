/*
 * Builds the tables in two passes: the SSSE3 routine fills whole groups of sixteen, and the plain
 * loop continues from the count it returns. Of 100 entries the first does 96 and the loop 4;
 * without SSSE3 the loop does all.
 */
#include "core/turmite_tables.h"

namespace tumbits {

void fillTurmiteTablesOneByOne(const TurmiteTableRows& r, int from) {
  // Read into locals: a table byte stored could otherwise be any of them.
  const uint8_t* __restrict genes = r.genes;
  uint8_t* __restrict turn = r.turn;
  uint8_t* __restrict next = r.next;
  uint8_t* __restrict pen = r.pen;
  const int directions = r.directions;
  const int states = r.states;
  const uint8_t bright = r.bright;
  const uint8_t dark = r.dark;
  for (int e = from; e < r.entries; ++e) {
    // Stays below directions: with 8, gene 255 gives 2040 / 256 = 7.
    turn[e] = static_cast<uint8_t>(directions * genes[3 * e] / 256);
    next[e] = static_cast<uint8_t>(states * genes[3 * e + 1] / 256);
    pen[e] = genes[3 * e + 2] >= 128 ? bright : dark;
  }
}

bool turmiteTablesSsse3Available() {
#if defined(TUMBITS_SSSE3_TABLES)
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

void fillTurmiteTables(const TurmiteTableRows& r) {
  // Asked once, at the first call.
  static const bool wide = turmiteTablesSsse3Available();
  const int done = wide ? fillTurmiteTablesSsse3(r) : 0;
  fillTurmiteTablesOneByOne(r, done);
}

}  // namespace tumbits
