#pragma once
// The program's one pseudo-random generator. Every random decision of the
// simulation goes through it, so that a stored seed replays a run exactly.

#include <cstdint>

#include "core/vector3.h"

namespace tumbits {

class Rng {
 public:
  // A rule-30 step on the 16-bit state, with a step counter mixed in.
  uint16_t next();
  // Zero is never a seed: it draws one step instead and returns that value.
  uint16_t setSeed(uint16_t s);
  // Seeds from the low 16 bits of the calendar time in seconds.
  uint16_t seedFromClock();
  // 0 .. n-1 by unsigned remainder (its bias is intended); 0 without a draw for n = 0.
  uint16_t below(uint16_t n);
  uint8_t randomByte();
  float unitFloat();    // [0, 65535/65536]
  float signedFloat();  // (-1, 1]
  float randomSign();   // 1.0 or -1.0
  static float logisticStep(float r, float& x);
  Vector3 randomUnitVector();
  Vector3 randomVector(float scale);
  // Fills the first n entries of permutation(); does nothing for n > 128.
  void randomPermutation(uint8_t n);
  const uint8_t* permutation() const { return permutation_; }

  uint16_t state() const { return state_; }
  uint16_t counter() const { return counter_; }
  // For tests and snapshots: put the generator in an exact state.
  void restore(uint16_t state, uint16_t counter) {
    state_ = state;
    counter_ = counter;
  }

 private:
  uint16_t state_ = 1946;
  uint16_t counter_ = 0;
  uint8_t permutation_[128] = {};
};

}  // namespace tumbits
