#include "genetics/hit_breeding.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "behaviour/population.h"
#include "core/genome.h"
#include "core/limits.h"
#include "core/model.h"
#include "genetics/lineage.h"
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

// The set cells of one row of the hit matrix, bit j for column j.
uint32_t setCellsOf(const uint8_t (&row)[kSlots]) {
#if defined(__SSE2__)
  // Two blocks of 16 cover the 27 cells, the second overlapping the first
  // rather than reading past the row (or, for the last row, the matrix).
  static_assert(kSlots > 16 && kSlots <= 32);
  constexpr int kSecond = kSlots - 16;
  const __m128i zero = _mm_setzero_si128();
  auto setIn16 = [&](int at) -> uint32_t {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
    return static_cast<uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
  };
  return setIn16(0) | setIn16(kSecond) << kSecond;
#else
  uint32_t bits = 0;
  for (int j = 0; j < kSlots; ++j) {
    if (row[j]) bits |= uint32_t{1} << j;
  }
  return bits;
#endif
}

}  // namespace

void hitBreeding(Model& m) {
  World& w = m.world;
  const LineageScope origin(m, LineageOrigin::Hit);
  // Row by row and cell by cell in slot order, as if the whole matrix were
  // swept; only the rows recordHit marked can hold a hit.
  for (uint32_t rows = w.hitRows; rows != 0; rows &= rows - 1) {
    const int i = __builtin_ctz(rows);
    for (uint32_t cells = setCellsOf(w.hitMatrix[i]); cells != 0; cells &= cells - 1) {
      const int j = __builtin_ctz(cells);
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
  w.hitRows = 0;
  w.hitPending = 0;
}

void recruit(Model& m, const Tumbit& winner, Tumbit& recruited) {
  World& w = m.world;
  const uint8_t from = recruited.colony;
  const uint8_t to = winner.colony;
  if (from >= kColonies || to >= kColonies) return;
  const LineageId recruitedId = lineageIdOf(m, recruited);
  const LineageId winnerId = lineageIdOf(m, winner);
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
  noteLineage(m, recruited, LineageOperator::Recruitment, recruitedId, winnerId);
  w.recruitPending = 1;
}

}  // namespace tumbits
