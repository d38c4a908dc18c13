// The turmite tables of an expression, entry by entry and sixteen entries at
// a time, against the definition: entry e from genes 3e, 3e + 1 and 3e + 2,
// turn = directions x gene / 256, next = states x gene / 256, the bright pen
// for a gene of 128 or more.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/limits.h"
#include "core/turmite_tables.h"

namespace tumbits {
namespace {

struct Tables {
  std::vector<uint8_t> turn, next, pen;
  explicit Tables(int n) : turn(n + 16, 0xEE), next(n + 16, 0xEE), pen(n + 16, 0xEE) {}
};

TurmiteTableRows rowsFor(const std::vector<uint8_t>& genes, Tables& t, int entries, int directions,
                         int states) {
  return TurmiteTableRows{
      genes.data(), t.turn.data(), t.next.data(), t.pen.data(), entries, directions, states, 3, 4};
}

// Every byte value in every place, in an order of its own (a multiplicative
// walk through the bytes), and the extremes 0 and 255 in runs.
std::vector<uint8_t> genesFor(int seed) {
  std::vector<uint8_t> g(kGenomeBytes);
  uint32_t v = 2654435761u * static_cast<uint32_t>(seed + 1);
  for (size_t i = 0; i < g.size(); ++i) {
    v = v * 1103515245u + 12345u;
    g[i] = static_cast<uint8_t>(v >> 24);
    if (static_cast<int>(i / 37) % 5 == seed % 5) g[i] = (i % 2) ? 255 : 0;
  }
  return g;
}

void expectDefinition(const std::vector<uint8_t>& genes, const Tables& t, int entries,
                      int directions, int states, const char* way) {
  for (int e = 0; e < entries; ++e) {
    const int turnGene = genes[3 * e];
    const int nextGene = genes[3 * e + 1];
    const int penGene = genes[3 * e + 2];
    // directions x gene / 256, rounded down: the high byte of the product.
    ASSERT_EQ(t.turn[e], (directions * turnGene) >> 8) << way << " entry " << e;
    ASSERT_EQ(t.next[e], (states * nextGene) >> 8) << way << " entry " << e;
    ASSERT_EQ(t.pen[e], penGene & 0x80 ? 3 : 4) << way << " entry " << e;
  }
  // Nothing past the last entry.
  for (int e = entries; e < entries + 16; ++e) {
    ASSERT_EQ(t.turn[e], 0xEE) << way << " past the end at " << e;
    ASSERT_EQ(t.next[e], 0xEE) << way << " past the end at " << e;
    ASSERT_EQ(t.pen[e], 0xEE) << way << " past the end at " << e;
  }
}

TEST(TurmiteTables, EveryWayGivesTheDefinitionForEveryIqAndWindrose) {
  const int directionCounts[] = {0, 1, 4, 6, 8, 12, 26, 255};
  int checked = 0;
  for (int iq = 0; iq <= kMaxIq; ++iq) {
    const int entries = iq * kColourClasses;
    for (int directions : directionCounts) {
      const std::vector<uint8_t> genes = genesFor(iq * 31 + directions);
      const int states = iq == 0 ? 255 : iq;
      Tables one(entries);
      fillTurmiteTablesOneByOne(rowsFor(genes, one, entries, directions, states));
      expectDefinition(genes, one, entries, directions, states, "one by one");
      Tables any(entries);
      fillTurmiteTables(rowsFor(genes, any, entries, directions, states));
      expectDefinition(genes, any, entries, directions, states, "as expressed");
      if (turmiteTablesSsse3Available()) {
        Tables wide(entries);
        const TurmiteTableRows r = rowsFor(genes, wide, entries, directions, states);
        const int done = fillTurmiteTablesSsse3(r);
        ASSERT_EQ(done, entries / 16 * 16);
        fillTurmiteTablesOneByOne(r, done);
        expectDefinition(genes, wide, entries, directions, states, "sixteen at a time");
        ++checked;
      }
    }
  }
  if (!turmiteTablesSsse3Available()) GTEST_SKIP() << "no SSSE3 here: the wide way was not run";
  EXPECT_EQ(checked, (kMaxIq + 1) * 8);
}

}  // namespace
}  // namespace tumbits
