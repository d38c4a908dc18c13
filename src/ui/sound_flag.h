#pragma once
// The bits of soundFlag and the Sound dialog's rules for them.

#include <cstdint>

#include "core/sound_bits.h"

namespace tumbits {

namespace sound_flag {
// The new flag after check box id (110..114, 116) is clicked.
uint8_t afterClick(uint8_t flag, int id);
// Whether check box id (110..114, 116) shows as checked for the flag.
bool shownChecked(uint8_t flag, int id);
}  // namespace sound_flag

}  // namespace tumbits
