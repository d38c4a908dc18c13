#pragma once
// A started world plus small helpers to shape single Tumbits for the
// genetics tests.

#include <cstring>
#include <memory>

#include "behaviour/tumbit_setup.h"
#include "core/genome.h"
#include "core/model.h"
#include "support/started_model.h"
#include "core/windrose.h"

namespace tumbits::testing {

// Gives slot t a type, IQ and windrose and expresses it.
inline void shape(Model& m, Tumbit& t, uint8_t type, int iq, uint8_t windrose = 2) {
  t.tumbitType = type;
  t.windrose = windrose;
  setIq(m, t, iq);
  setWindrose(m, t);
  setTumbitType(m, t);
  express(m, t);
}

inline void fillGenome(Tumbit& t, uint8_t value) {
  std::memset(t.genome, value, kGenomeBytes);
}

inline bool sameGenome(const Tumbit& a, const Tumbit& b, int length = kGenomeBytes) {
  return std::memcmp(a.genome, b.genome, static_cast<size_t>(length)) == 0;
}

// Number of Rng steps taken since `before`, for runs far shorter than the
// counter's period.
inline int drawsSince(const Rng& before, const Rng& now) {
  return static_cast<int>(now.counter()) - static_cast<int>(before.counter());
}

}  // namespace tumbits::testing
