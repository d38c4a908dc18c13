/*
 * Pins the exact number sequence of Rng, which depends on two values, the state and a step
 * counter. Many tests run a twin from the same seed, or restored to the same state and counter,
 * and rebuild the expected result from its raw next() values. This also fixes how many draws each
 * method takes, since one draw more or less would shift everything after it.
 */
#include "core/rng.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tumbits {
namespace {

TEST(Rng, FirstStepsFromSeedOne) {
  Rng r;
  EXPECT_EQ(r.setSeed(1), 1);
  EXPECT_EQ(r.next(), 0x8003);
  EXPECT_EQ(r.counter(), 1);
  EXPECT_EQ(r.next(), 0x4007);
}

TEST(Rng, StartsAt1946BeforeAnySeed) {
  Rng r;
  EXPECT_EQ(r.state(), 1946);
  EXPECT_EQ(r.counter(), 0);
}

TEST(Rng, CounterWrapsAfter60001Steps) {
  Rng r;
  r.setSeed(77);
  // The counter runs from 0 to 60000, so step 60001 brings it back to 0.
  for (int i = 0; i < 60001; ++i) r.next();
  EXPECT_EQ(r.counter(), 0);
  // The next step mixes in 0: compare with a generator in the same state.
  Rng twin;
  twin.restore(r.state(), 0);
  EXPECT_EQ(r.next(), twin.next());
  EXPECT_EQ(r.counter(), 1);
}

TEST(Rng, SeedZeroDrawsInsteadOfSeeding) {
  Rng r;
  r.setSeed(5);
  r.next();
  Rng twin;
  twin.restore(r.state(), r.counter());
  const uint16_t expected = twin.next();
  EXPECT_EQ(r.setSeed(0), expected);
  // One step came from next() and one from setSeed(0), which leaves the counter running instead of
  // clearing it.
  EXPECT_EQ(r.counter(), 2);
}

TEST(Rng, BelowZeroDoesNotDrawBelowOneDoes) {
  Rng r;
  r.setSeed(9);
  EXPECT_EQ(r.below(0), 0);
  EXPECT_EQ(r.counter(), 0);
  EXPECT_EQ(r.below(1), 0);
  // Both calls return 0, but only below(1) uses up a draw, so swapping one for the other changes
  // all later numbers.
  EXPECT_EQ(r.counter(), 1);
}

TEST(Rng, BelowStaysInRangeAndUsesRemainder) {
  Rng r, twin;
  r.setSeed(1234);
  twin.setSeed(1234);
  for (int i = 0; i < 1000; ++i) {
    const uint16_t n = static_cast<uint16_t>(1 + i % 300);
    const uint16_t v = r.below(n);
    EXPECT_LT(v, n);
    EXPECT_EQ(v, twin.next() % n);
  }
}

TEST(Rng, FloatsFromRawValues) {
  Rng r;
  r.restore(0, 0);
  // next() from state 0 with counter 0 is 0: unitFloat 0, signedFloat 1.
  Rng a;
  a.restore(0, 0);
  EXPECT_EQ(a.unitFloat(), 0.0f);
  Rng b;
  b.restore(0, 0);
  // Raw 0 maps to the top of the signed range, which is why 1 is included below and -1 is not.
  EXPECT_EQ(b.signedFloat(), 1.0f);
  r.setSeed(321);
  for (int i = 0; i < 1000; ++i) {
    const float u = r.unitFloat();
    EXPECT_GE(u, 0.0f);
    EXPECT_LE(u, 65535.0f / 65536.0f);
    const float s = r.signedFloat();
    EXPECT_GT(s, -1.0f);
    EXPECT_LE(s, 1.0f);
  }
}

TEST(Rng, RandomSignFollowsLowestBit) {
  Rng r, twin;
  r.setSeed(42);
  twin.setSeed(42);
  for (int i = 0; i < 100; ++i) {
    const float s = r.randomSign();
    EXPECT_EQ(s, (twin.next() & 1) ? 1.0f : -1.0f);
  }
}

TEST(Rng, LogisticStep) {
  float x = 0.5f;
  EXPECT_EQ(Rng::logisticStep(4.0f, x), 1.0f);
  // The step also writes its result back into x: 4 * 0.5 * (1 - 0.5) = 1, and from 1 the next step
  // gives 4 * 1 * 0 = 0.
  EXPECT_EQ(x, 1.0f);
  x = 1.0f;
  EXPECT_EQ(Rng::logisticStep(4.0f, x), 0.0f);
}

TEST(Rng, UnitVectorsHaveLengthOneAndComeFromAcceptedTries) {
  Rng r;
  r.setSeed(999);
  for (int i = 0; i < 2000; ++i) {
    Rng probe;
    probe.restore(r.state(), r.counter());
    const Vector3 v = r.randomUnitVector();
    const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    EXPECT_NEAR(len, 1.0, 1e-6);
    // Replay the tries: the returned vector is the first accepted one.
    for (;;) {
      // Declarators are evaluated left to right, so the three draws land in x, y, z order.
      const float a = probe.signedFloat(), b = probe.signedFloat(), c = probe.signedFloat();
      const float q = static_cast<float>(double(a) * a + double(b) * b + double(c) * c);
      // Points outside the unit sphere or too close to its centre are thrown away, at a cost of
      // three draws each.
      if (q > 1.0f || q < 0.015) continue;
      const float l = static_cast<float>(std::sqrt(double(q)));
      EXPECT_EQ(v, Vector3(a / l, b / l, c / l));
      break;
    }
    // Equal states show that both sides made the same number of tries.
    EXPECT_EQ(probe.state(), r.state());
  }
}

TEST(Rng, RandomVectorScalesAUnitVectorByAFurtherDraw) {
  Rng r, twin;
  r.setSeed(2024);
  twin.setSeed(2024);
  for (int i = 0; i < 200; ++i) {
    const Vector3 v = r.randomVector(3.5f);
    const Vector3 unit = twin.randomUnitVector();
    // The direction is drawn before the length; the other order would give different vectors.
    const float f = twin.unitFloat() * 3.5f;
    EXPECT_EQ(v, scaled(f, unit));
    EXPECT_EQ(r.state(), twin.state());
  }
}

TEST(Rng, PermutationEdgeCases) {
  Rng r;
  r.setSeed(3);
  r.randomPermutation(5);
  uint8_t before[128];
  std::copy(r.permutation(), r.permutation() + 128, before);
  const uint16_t state = r.state(), counter = r.counter();
  r.randomPermutation(129);
  // A count above the 128 entries leaves the previous permutation and the generator untouched.
  EXPECT_TRUE(std::equal(before, before + 128, r.permutation()));
  EXPECT_EQ(r.state(), state);
  r.randomPermutation(0);
  EXPECT_EQ(r.counter(), counter);
}

TEST(Rng, PermutationIsAPermutationDrawnInOrder) {
  Rng r, twin;
  r.setSeed(17);
  twin.setSeed(17);
  r.randomPermutation(128);
  bool seen[128] = {};
  for (int i = 0; i < 128; ++i) {
    // Stops the test here because the value indexes seen next.
    ASSERT_LT(r.permutation()[i], 128);
    EXPECT_FALSE(seen[r.permutation()[i]]);
    seen[r.permutation()[i]] = true;
  }
  // First entry is scratch[below(128)] of the identity list.
  EXPECT_EQ(r.permutation()[0], twin.below(128));
}

}  // namespace
}  // namespace tumbits
