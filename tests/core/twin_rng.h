#pragma once
// The derived draws of the generator written out from their definitions,
// for tests that replay a sequence on a twin Rng next to the model's own:
// the twin is an independent reading, not a call of the same code.

#include <cmath>

#include "core/rng.h"
#include "core/vector3.h"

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

}  // namespace tumbits::testing
