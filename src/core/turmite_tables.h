#pragma once
// The turmite tables of an expression from the genome's triples: entry e is
// made from genes 3e (the turn), 3e + 1 (the next state) and 3e + 2 (the
// pen), turn = directions * gene / 256, next = states * gene / 256, pen the
// bright colour index for a gene of 128 or more and the dark one below.
// Written twice: entry by entry (any x86-64), and sixteen entries at a time
// with SSSE3 byte shuffles, taken where the processor has them; the two
// give the same bytes, and a test holds them against each other.

#include <cstdint>

namespace tumbits {

struct TurmiteTableRows {
  const uint8_t* genes;  // 3 * entries bytes
  uint8_t* turn;         // entries each, apart from the genes and each other
  uint8_t* next;
  uint8_t* pen;
  int entries;
  int directions;  // 0..255
  int states;      // 0..255
  uint8_t bright;
  uint8_t dark;
};

// Every entry, the fastest way the processor allows.
void fillTurmiteTables(const TurmiteTableRows& r);
// Entries from..entries-1, one by one.
void fillTurmiteTablesOneByOne(const TurmiteTableRows& r, int from = 0);
// The whole groups of sixteen entries with SSSE3 (only where
// turmiteTablesSsse3Available); returns how many entries it filled.
int fillTurmiteTablesSsse3(const TurmiteTableRows& r);
bool turmiteTablesSsse3Available();

}  // namespace tumbits
