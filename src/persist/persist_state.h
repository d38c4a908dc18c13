#pragma once
// State owned by files, randomize and stored settings.
// PersistWorldFields is a base of World (fields reached as m.world.<name>).

#include <cstdint>

namespace tumbits {

// What a roll may change: body icons 1, dimensionality 2, Tumbit type 4,
// switching the CA on 8, walls 16. A set bit lets the roll change it.
inline constexpr uint16_t kMaskBodyIcons = 1;
inline constexpr uint16_t kMaskDimensionality = 2;
inline constexpr uint16_t kMaskTumbitType = 4;
inline constexpr uint16_t kMaskCas = 8;
inline constexpr uint16_t kMaskWalls = 16;
inline constexpr uint16_t kMaskAll = 31;

struct PersistWorldFields {
  // Kept in the profile; read when the main window is created, stored at exit.
  uint16_t randomizerMask = kMaskAll;
  // The word after the lambda level in the parameter block. Nothing uses it;
  // it is kept so that a file saves back as it was read (low 8 bits).
  uint8_t reservedWord = 0;
};

}  // namespace tumbits
