/*
 * Produces random numbers from a 16-bit state and a counter, both advanced by next(). The other
 * draws go through it, so one extra draw shifts the later ones; logisticStep uses neither.
 */
#include "core/rng.h"

#include <cmath>
#include <ctime>

namespace tumbits {

uint16_t Rng::next() {
  const uint16_t s = state_;
  const uint16_t rol = static_cast<uint16_t>((s << 1) | (s >> 15));
  const uint16_t ror = static_cast<uint16_t>((s >> 1) | (s << 15));
  // With state 1 and counter 0 this is (1 | 2) ^ 0x8000 = 0x8003. The counter lets a zero state
  // recover.
  const uint16_t v = static_cast<uint16_t>((s | rol) ^ ror ^ counter_);
  counter_ = static_cast<uint16_t>(counter_ + 1);
  if (counter_ > 60000) counter_ = 0;
  state_ = v;
  return v;
}

uint16_t Rng::setSeed(uint16_t s) {
  // Zero does not reseed: it draws a number and keeps the counter running.
  if (s == 0) return next();
  state_ = s;
  counter_ = 0;
  return s;
}

uint16_t Rng::seedFromClock() {
  const auto now = static_cast<uint64_t>(std::time(nullptr));
  const uint16_t s = static_cast<uint16_t>(now & 0xFFFF);
  setSeed(s);
  return s;
}

uint16_t Rng::below(uint16_t n) {
  if (n == 0) return 0;
  return static_cast<uint16_t>(next() % n);
}

uint8_t Rng::randomByte() { return static_cast<uint8_t>(next() & 0xFF); }

float Rng::unitFloat() {
  const float raw = static_cast<float>(next());
  return raw / 65536.0f;
}

// Ranges from just above -1 up to 1 inclusive, as unitFloat never reaches 1.
float Rng::signedFloat() { return 1.0f - unitFloat() * 2.0f; }

float Rng::randomSign() { return (next() & 1) ? 1.0f : -1.0f; }

float Rng::logisticStep(float r, float& x) {
  const long double lr = r;
  const long double lx = x;
  x = static_cast<float>(lr * lx * (1.0L - lx));
  return x;
}

Vector3 Rng::randomUnitVector() {
  for (;;) {
    const float a = signedFloat();
    const float b = signedFloat();
    const float c = signedFloat();
    const float q = static_cast<float>(static_cast<double>(a) * a + static_cast<double>(b) * b +
                                       static_cast<double>(c) * c);
    // Dropping points outside the unit ball keeps directions even, and dropping those near the
    // centre avoids a tiny divisor; the number of draws varies.
    if (q > 1.0f || static_cast<double>(q) < 0.015) continue;
    const float len = static_cast<float>(std::sqrt(static_cast<double>(q)));
    return Vector3(a / len, b / len, c / len);
  }
}

Vector3 Rng::randomVector(float scale) {
  const Vector3 v = randomUnitVector();
  const float f = unitFloat() * scale;
  return scaled(f, v);
}

void Rng::randomPermutation(uint8_t n) {
  if (n > 128) return;
  uint8_t scratch[128];
  for (uint8_t i = 0; i < n; ++i) scratch[i] = i;
  uint8_t left = n;
  for (uint8_t i = 0; i < n; ++i) {
    const uint16_t k = below(static_cast<uint16_t>(n - i));
    permutation_[i] = scratch[k];
    // Closes the gap so no value is picked twice: taking 0 from 0, 1, 2 leaves 1, 2.
    for (uint8_t j = static_cast<uint8_t>(k); j + 1 < left; ++j) scratch[j] = scratch[j + 1];
    --left;
  }
}

}  // namespace tumbits
