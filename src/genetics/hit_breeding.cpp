#include "genetics/hit_breeding.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/limits.h"
#include "core/model.h"
#include "core/population.h"
#include "genetics/genome.h"
#include "genetics/operators.h"

namespace tumbits {
namespace {

void pay(const Model& m, Tumbit& t, uint8_t colony) {
  t.score += m.colonies[colony].eatPreyHead;
}

void sameColony(Model& m, Tumbit& a, Tumbit& b, bool mutual) {
  const uint8_t ca = a.colony;
  const Colony& col = m.colonies[ca];
  const bool edible = m.world.eatMatrix[ca][ca] > 0;
  if (mutual) {
    if (col.endogamy) {
      crossover(m, a, b);
      express(m, a);
      express(m, b);
    }
    if (edible) {
      pay(m, a, ca);
      keepScoreInRange(a);
      pay(m, b, ca);
      keepScoreInRange(b);
    }
  } else {
    if (col.endogamy) mate(m, a, b, a);
    if (edible) pay(m, a, ca);
    keepScoreInRange(a);
  }
}

void otherColonies(Model& m, Tumbit& a, Tumbit& b, bool mutual) {
  const uint8_t ca = a.colony;
  const uint8_t cb = b.colony;
  const Colony& colA = m.colonies[ca];
  const Colony& colB = m.colonies[cb];
  // Read before anything below can move a Tumbit to another colony.
  const int eatAB = m.world.eatMatrix[ca][cb];
  const int eatBA = m.world.eatMatrix[cb][ca];

  if (!mutual) {
    if (colA.exogamy) mate(m, a, b, a);
    if (eatAB > 0) {
      pay(m, a, ca);
      keepScoreInRange(a);
      if (colA.preyRecruitment) recruit(m, a, b);
    }
    return;
  }

  if (eatAB > 0) {
    pay(m, a, ca);
    keepScoreInRange(a);
  }
  if (eatBA > 0) {
    pay(m, b, cb);
    keepScoreInRange(b);
  }
  if (colA.exogamy && colB.exogamy) {
    crossover(m, a, b);
    express(m, a);
    express(m, b);
  } else if (colA.exogamy) {
    mate(m, a, b, a);
  } else if (colB.exogamy) {
    mate(m, a, b, b);
  }
  // A mutual hit recruits on a merely non-negative eat value.
  const bool aRecruits = eatAB >= 0 && colA.preyRecruitment;
  const bool bRecruits = eatBA >= 0 && colB.preyRecruitment;
  if (aRecruits && bRecruits) {
    if (m.rng.below(2) != 0) {
      recruit(m, a, b);
    } else {
      recruit(m, b, a);
    }
  } else if (aRecruits) {
    recruit(m, a, b);
  } else if (bRecruits) {
    recruit(m, b, a);
  }
}

}  // namespace

namespace {

constexpr int kHitCells = kSlots * kSlots;
constexpr int kHitWords = (kHitCells + 63) / 64;

// Which cells of the hit matrix are set, one bit per cell in row-major order.
// In a tight flock hits are pending on nearly every update while only a few
// of the 729 cells are set, so the matrix is swept a vector at a time and
// only the set cells are visited.
void setCells(const uint8_t* cells, uint64_t (&bits)[kHitWords]) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Bit k of the result: byte k of the 16 at `at` is set.
  auto setIn16 = [&](int at) -> uint64_t {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at));
    return static_cast<uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
  };
  // 64 cells to a word; a word whose four blocks are all clear is skipped
  // after one test.
  constexpr int kWholeWords = kHitCells / 64;
  for (int word = 0; word < kWholeWords; ++word) {
    const uint8_t* at = cells + 64 * word;
    const __m128i any =
        _mm_or_si128(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16))),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48))));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) {
      bits[word] = 0;
      continue;
    }
    const int c = 64 * word;
    bits[word] = setIn16(c) | setIn16(c + 16) << 16 | setIn16(c + 32) << 32 | setIn16(c + 48) << 48;
  }
  // The cells after the last whole word, in blocks of 16 of which the last
  // ends at the matrix's end (overlapping the one before rather than read
  // past it).
  static_assert(kHitCells - 64 * kWholeWords > 16 && kHitCells - 64 * kWholeWords <= 32);
  const int rest = 64 * kWholeWords;
  bits[kWholeWords] = setIn16(rest) | setIn16(kHitCells - 16) << (kHitCells - 16 - rest);
#else
  for (uint64_t& b : bits) b = 0;
  for (int k = 0; k < kHitCells; ++k) {
    if (cells[k]) bits[k / 64] |= uint64_t{1} << (k % 64);
  }
#endif
}

}  // namespace

void hitBreeding(Model& m) {
  World& w = m.world;
  uint64_t bits[kHitWords];
  setCells(&w.hitMatrix[0][0], bits);
  for (int word = 0; word < kHitWords; ++word) {
    for (uint64_t left = bits[word]; left != 0; left &= left - 1) {
      const int cell = word * 64 + __builtin_ctzll(left);
      const int i = cell / kSlots;
      const int j = cell % kSlots;
      // Handling a mutual hit clears its partner cell, which may come later.
      if (!w.hitMatrix[i][j]) continue;
      Tumbit& a = m.tumbits[i];
      Tumbit& b = m.tumbits[j];
      const bool mutual = w.hitMatrix[j][i] != 0;
      // A hit recorded at the end of one cycle waits for the next; if a
      // partner left the population in between it has no colony, and the
      // hit is dropped rather than read the eat table outside its rows.
      if (a.colony < kColonies && b.colony < kColonies) {
        if (a.colony == b.colony) {
          sameColony(m, a, b, mutual);
        } else {
          otherColonies(m, a, b, mutual);
        }
      }
      w.hitMatrix[i][j] = 0;
      if (mutual) w.hitMatrix[j][i] = 0;
    }
  }
  w.hitPending = 0;
}

void recruit(Model& m, const Tumbit& winner, Tumbit& recruited) {
  World& w = m.world;
  const uint8_t from = recruited.colony;
  const uint8_t to = winner.colony;
  if (from >= kColonies || to >= kColonies) return;
  if (!w.threeD) {
    const unsigned fromCount = m.colonies[from].memberCount;
    const unsigned toCount = m.colonies[to].memberCount;
    if (w.trailLimited[from] && fromCount > 0) {
      unsigned budget = w.trailPixels[from];
      budget -= budget / fromCount;
      if (budget < 2 * fromCount) budget = 2 * fromCount;
      w.trailPixels[from] = static_cast<uint16_t>(budget);
    }
    if (w.trailLimited[to] && toCount > 0) {
      unsigned budget = w.trailPixels[to];
      budget += budget / toCount;
      if (budget > static_cast<unsigned>(kTrailRingEntries)) budget = kTrailRingEntries;
      w.trailPixels[to] = static_cast<uint16_t>(budget);
    }
  }
  leavePopulation(m, recruited);
  copyTraits(m, winner, recruited);
  joinColony(m, recruited, to);
  express(m, recruited);
  w.recruitPending = 1;
}

}  // namespace tumbits
