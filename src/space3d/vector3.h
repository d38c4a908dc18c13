#pragma once
// Three 32-bit floats: a heading, velocity or displacement. Arithmetic is done
// in double precision and rounded to float when stored, so results do not
// depend on how the compiler schedules the operations.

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
  Vector3 normalize();

  friend bool operator==(const Vector3&, const Vector3&) = default;
};

Vector3 sum(const Vector3& a, const Vector3& b);
float dot(const Vector3& a, const Vector3& b);
Vector3 scaled(float f, const Vector3& v);
inline Vector3 operator*(const Vector3& v, float f) { return scaled(f, v); }
// No test of f: callers check the divisor.
Vector3 divided(const Vector3& v, float f);

}  // namespace tumbits
