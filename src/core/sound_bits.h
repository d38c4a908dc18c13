#pragma once
// The bits of World::soundFlag: which groups of sounds are on. Kept in the
// profile; the Sound dialog sets them, the simulation reads them.

#include <cstdint>

namespace tumbits::sound_flag {

inline constexpr uint8_t kEating = 1;
inline constexpr uint8_t kBreeding = 2;
inline constexpr uint8_t kState = 4;
inline constexpr uint8_t kDirection = 8;
// Lets a sound cut off the one still playing.
inline constexpr uint8_t kStutter = 16;
inline constexpr uint8_t kAllSounds = kEating | kBreeding | kState | kDirection;

}  // namespace tumbits::sound_flag
