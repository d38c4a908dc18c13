#pragma once
// The CA colour table: one colour per cell value, derived from BaseColors.

#include <cstdint>

#include "core/model.h"

namespace tumbits {

// Fills the CA colour table for a palette choice (0 Standard, 1 Random,
// 2 Faders, 3 Melt; above 3 is Standard) and records the choice. The Faders
// and Ranch rules then adjust it whatever the choice.
void buildPalette(Model& m, int palette);

}  // namespace tumbits
