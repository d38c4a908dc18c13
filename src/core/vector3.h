#pragma once
// Three 32-bit floats: a heading, velocity or displacement. Arithmetic is done
// in double precision and rounded to float when stored, so results do not
// depend on how the compiler schedules the operations.
//
// Everything is inline: the boid-like motion calls these a few dozen times
// per Tumbit and cycle, and a call cost more than the arithmetic.

#include <cmath>

namespace tumbits {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  void set(float ax, float ay, float az) {
    x = ax;
    y = ay;
    z = az;
  }
  // In place; returns the new value so chained use sees the sum.
  Vector3 add(const Vector3& o) {
    x = static_cast<float>(static_cast<double>(x) + o.x);
    y = static_cast<float>(static_cast<double>(y) + o.y);
    z = static_cast<float>(static_cast<double>(z) + o.z);
    return *this;
  }
  // Leaves vectors shorter than 1e-6 unchanged.
  inline Vector3 normalize();

  friend bool operator==(const Vector3&, const Vector3&) = default;
};

inline Vector3 sum(const Vector3& a, const Vector3& b) {
  return Vector3(static_cast<float>(static_cast<double>(a.x) + b.x),
                 static_cast<float>(static_cast<double>(a.y) + b.y),
                 static_cast<float>(static_cast<double>(a.z) + b.z));
}

inline float dot(const Vector3& a, const Vector3& b) {
  return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                            static_cast<double>(a.z) * b.z);
}

inline Vector3 scaled(float f, const Vector3& v) {
  return Vector3(static_cast<float>(static_cast<double>(f) * v.x),
                 static_cast<float>(static_cast<double>(f) * v.y),
                 static_cast<float>(static_cast<double>(f) * v.z));
}
inline Vector3 operator*(const Vector3& v, float f) {
  return scaled(f, v);
}

// No test of f: callers check the divisor.
inline Vector3 divided(const Vector3& v, float f) {
  return Vector3(static_cast<float>(static_cast<double>(v.x) / f),
                 static_cast<float>(static_cast<double>(v.y) / f),
                 static_cast<float>(static_cast<double>(v.z) / f));
}

inline Vector3 Vector3::normalize() {
  const float r = static_cast<float>(std::sqrt(static_cast<double>(dot(*this, *this))));
  if (static_cast<double>(r) >= 1e-6) {
    x = static_cast<float>(static_cast<double>(x) / r);
    y = static_cast<float>(static_cast<double>(y) / r);
    z = static_cast<float>(static_cast<double>(z) / r);
  }
  return *this;
}

}  // namespace tumbits
