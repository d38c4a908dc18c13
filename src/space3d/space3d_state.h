#pragma once
// What the Model keeps for the neighbour geometry: each slot's rows of
// distances and directions to the others.

#include "core/limits.h"

namespace tumbits {

inline constexpr int kRowSlots = kSlots;
inline constexpr int kPaddedRow = 32;

// A slot's relations to the others, by order position, in rows of
// kPaddedRow entries (whole groups are stored; the entries past the last
// position are padding). The directions are rows of x, of y and of z.
struct alignas(64) NeighbourRows {
  float distances[kPaddedRow] = {};
  float squaredDistances[kPaddedRow] = {};
  float directionX[kPaddedRow] = {};
  float directionY[kPaddedRow] = {};
  float directionZ[kPaddedRow] = {};
};

}  // namespace tumbits
