#pragma once
// The derived draws of the generator written out from their definitions,
// for tests that replay a sequence on a twin Rng next to the model's own:
// the twin is an independent reading, not a call of the same code.

#include <cmath>

#include "core/rng.h"
#include "core/vector3.h"
#include "core/world.h"

namespace tumbits::testing {

inline uint8_t twinByte(Rng& r) {
  return static_cast<uint8_t>(r.next() & 0xFF);
}

// 1 - (raw / 65536) x 2, in (-1, 1].
inline float twinSignedFloat(Rng& r) {
  return 1.0f - (static_cast<float>(r.next()) / 65536.0f) * 2.0f;
}

// Three signed floats, x first, tried again while the squared length (the
// exact sum rounded once to a float) lies outside 0.015 .. 1; divided by
// the length taken in double and stored as a float.
inline Vector3 twinUnitVector(Rng& r) {
  for (;;) {
    const float a = twinSignedFloat(r);
    const float b = twinSignedFloat(r);
    const float c = twinSignedFloat(r);
    const double da = a;
    const double db = b;
    const double dc = c;
    const auto q = static_cast<float>(da * da + db * db + dc * dc);
    if (q > 1.0f || q < 0.015) continue;
    const auto len = static_cast<float>(std::sqrt(static_cast<double>(q)));
    return Vector3(a / len, b / len, c / len);
  }
}

// A food or poison patch: centre and half sizes.
struct Patch {
  int x = 0;
  int y = 0;
  int halfWidth = 0;
  int halfHeight = 0;
  friend bool operator==(const Patch&, const Patch&) = default;
};

// placeFoodPatch or placePoisonPatch on a world W x H, drawn in the written
// order: centre x, centre y, half width, half height.
inline Patch twinPatch(Rng& r, int W, int H) {
  Patch p;
  p.x = r.below(static_cast<uint16_t>(W / 5)) * 3 + W / 5;
  p.y = r.below(static_cast<uint16_t>(H / 5)) * 3 + H / 5;
  p.halfWidth = r.below(static_cast<uint16_t>(W / 16)) + W / 32;
  p.halfHeight = r.below(static_cast<uint16_t>(H / 16)) + H / 32;
  return p;
}

inline Patch foodPatchOf(const World& w) {
  return {w.foodPatchX, w.foodPatchY, w.foodPatchHalfWidth, w.foodPatchHalfHeight};
}

inline Patch poisonPatchOf(const World& w) {
  return {w.poisonPatchX, w.poisonPatchY, w.poisonPatchHalfWidth, w.poisonPatchHalfHeight};
}

}  // namespace tumbits::testing
