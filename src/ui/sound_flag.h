#pragma once
// The bits of soundFlag and the Sound dialog's rules for them.

#include <cstdint>

namespace tumbits {

namespace sound_flag {
inline constexpr uint8_t kEating = 1;
inline constexpr uint8_t kBreeding = 2;
inline constexpr uint8_t kState = 4;
inline constexpr uint8_t kDirection = 8;
inline constexpr uint8_t kStutter = 16;
inline constexpr uint8_t kAllSounds = kEating | kBreeding | kState | kDirection;

// The new flag after check box id (110..114, 116) is clicked.
uint8_t afterClick(uint8_t flag, int id);
// Whether check box id (110..114, 116) shows as checked for the flag.
bool shownChecked(uint8_t flag, int id);
}  // namespace sound_flag

}  // namespace tumbits
