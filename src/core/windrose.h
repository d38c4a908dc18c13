#pragma once
// The fixed step lists a Tumbit's directions come from: nine 2D windroses
// (4 to 128 directions) and three 3D ones.

#include <cstdint>

namespace tumbits {

struct Tumbit;
struct Model;

struct Windrose {
  const char* name;
  uint8_t count;
  const int16_t* dx;
  const int16_t* dy;
  const int16_t* dz;
};

inline constexpr int kWindroses2d = 9;
inline constexpr int kWindroses3d = 3;

const Windrose& windrose2d(int index);  // 0..8
const Windrose& windrose3d(int index);  // 0..2

// Validates windrose, binds directionCount and directionTable for the
// current dimensionality and brings direction into range.
void setWindrose(Model& m, Tumbit& t);

}  // namespace tumbits
