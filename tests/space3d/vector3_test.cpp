/*
 * Checks the arithmetic of Vector3: normalize and add change the object and also return the
 * result, while the free functions leave their operands alone.
 */
#include "core/vector3.h"

#include <gtest/gtest.h>

namespace tumbits {
namespace {

TEST(Vector3, NormalizeLeavesTinyVectorsAlone) {
  Vector3 zero;
  EXPECT_EQ(zero.normalize(), Vector3());
  Vector3 tiny(1e-7f, 0.0f, 0.0f);
  // A length of 1e-7 is too short to divide by, so the vector stays as it was.
  EXPECT_EQ(tiny.normalize(), Vector3(1e-7f, 0.0f, 0.0f));
  Vector3 v(3.0f, 4.0f, 0.0f);
  const Vector3 r = v.normalize();
  EXPECT_FLOAT_EQ(r.x, 0.6f);
  EXPECT_FLOAT_EQ(r.y, 0.8f);
  EXPECT_EQ(r.z, 0.0f);
  // v itself has changed too: divided by its length 5, (3, 4, 0) became (0.6, 0.8, 0).
  EXPECT_EQ(v, r);
}

TEST(Vector3, AddReturnsTheNewLeftOperand) {
  Vector3 a(1, 2, 3);
  const Vector3 b = a.add(Vector3(1, 1, 1)).add(Vector3(1, 0, 0));
  EXPECT_EQ(b, Vector3(3, 3, 4));
  // The second add works on the returned copy, not on a.
  EXPECT_EQ(a, Vector3(2, 3, 4));
}

TEST(Vector3, Arithmetic) {
  const Vector3 a(1, 2, 3), b(4, -5, 6);
  EXPECT_EQ(sum(a, b), Vector3(5, -3, 9));
  EXPECT_EQ(dot(a, b), 12.0f);
  EXPECT_EQ(scaled(2.0f, a), Vector3(2, 4, 6));
  EXPECT_EQ(a * 2.0f, scaled(2.0f, a));
  EXPECT_EQ(divided(b, 2.0f), Vector3(2, -2.5f, 3));
}

}  // namespace
}  // namespace tumbits
