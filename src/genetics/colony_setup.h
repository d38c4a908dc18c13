#pragma once
// The colonies' start values and their member counts: both bind what the
// colonies breed with, so they sit with the breeding.

#include <cstdint>

namespace tumbits {

struct Model;

// Every colony back to its start values, empty, bred by timed breeding.
void resetColonies(Model& m);
// Makes each colony's membership match targets[0..2], adjusting the targets
// in place (sum at most 27, never all zero); a new member copies the traits
// of the colony's last one.
void setPopulations(Model& m, uint8_t targets[3]);

}  // namespace tumbits
