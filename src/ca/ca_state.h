#pragma once
// State owned by the cellular automaton.
// CaWorldFields is a base of World (fields reached as m.world.<name>);
// CaState is a member of Model (m.ca) for the subsystem's larger blocks.

#include <cstdint>

namespace tumbits {

struct CaWorldFields {
  // 0 off, 1 the CA alone, 2 the CA with Tumbits.
  uint8_t caMode = 0;
  // Simulation cycles since the last CA step in mode 2.
  uint8_t caStepCounter = 0;
};

struct CaState {};

}  // namespace tumbits
