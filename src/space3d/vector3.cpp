/*
 * Does the out-of-line vector arithmetic, widening operands to double and rounding each result to
 * float once. normalize takes its length from dot, so the squared length has already been rounded
 * to float before the root is taken.
 */
#include "space3d/vector3.h"

#include <cmath>

namespace tumbits {

// Scales in place and returns a copy. (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0); a zero
// vector fails the length test, so nothing is divided by zero.
Vector3 Vector3::normalize() {
  const float r = static_cast<float>(std::sqrt(static_cast<double>(dot(*this, *this))));
  if (static_cast<double>(r) >= 1e-6) {
    x = static_cast<float>(static_cast<double>(x) / r);
    y = static_cast<float>(static_cast<double>(y) / r);
    z = static_cast<float>(static_cast<double>(z) / r);
  }
  return *this;
}

Vector3 sum(const Vector3& a, const Vector3& b) {
  return Vector3(static_cast<float>(static_cast<double>(a.x) + b.x),
                 static_cast<float>(static_cast<double>(a.y) + b.y),
                 static_cast<float>(static_cast<double>(a.z) + b.z));
}

float dot(const Vector3& a, const Vector3& b) {
  return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                            static_cast<double>(a.z) * b.z);
}

Vector3 scaled(float f, const Vector3& v) {
  return Vector3(static_cast<float>(static_cast<double>(f) * v.x),
                 static_cast<float>(static_cast<double>(f) * v.y),
                 static_cast<float>(static_cast<double>(f) * v.z));
}

Vector3 divided(const Vector3& v, float f) {
  return Vector3(static_cast<float>(static_cast<double>(v.x) / f),
                 static_cast<float>(static_cast<double>(v.y) / f),
                 static_cast<float>(static_cast<double>(v.z) / f));
}

}  // namespace tumbits
