// A long randomized run: many "Everything" rolls, each followed by cycles,
// with the model's invariants checked after every roll and every batch of
// cycles. Built and run under AddressSanitizer and UndefinedBehaviorSanitizer
// by `make soak`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "commands/start_up.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "persist/after_load.h"
#include "persist/randomize.h"

namespace tumbits {
namespace {

int envOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

// Everything that must hold between two cycles, whatever was rolled.
void expectInvariants(const Model& m, const std::string& where) {
  SCOPED_TRACE(where);
  const World& w = m.world;
  ASSERT_LE(w.population, kSlots);
  bool seen[kSlots] = {};
  for (int i = 0; i < kSlots; ++i) {
    ASSERT_LT(w.order[i], kSlots);
    ASSERT_FALSE(seen[w.order[i]]) << "order is not a permutation";
    seen[w.order[i]] = true;
  }
  int members = 0;
  for (int c = 0; c < kColonies; ++c) {
    const Colony& col = m.colonies[c];
    members += col.memberCount;
    for (int k = 0; k < col.memberCount; ++k) {
      ASSERT_LT(col.members[k], kSlots);
      EXPECT_EQ(m.tumbits[col.members[k]].colony, c) << "member list disagrees with colony";
    }
  }
  if (!w.isolated) {
    EXPECT_EQ(members, w.population);
    for (int i = 0; i < w.population; ++i) {
      EXPECT_LT(m.tumbits[w.order[i]].colony, kColonies) << "active slot without a colony";
    }
  }
  for (const Tumbit& t : m.tumbits) {
    EXPECT_GE(t.score, -kScoreLimit);
    EXPECT_LE(t.score, kScoreLimit);
    EXPECT_GE(t.iq, 1);
    EXPECT_LE(t.iq, kMaxIq);
    EXPECT_LT(t.state, kMaxIq);
    if (t.directionCount) {
      EXPECT_LT(t.direction, t.directionCount);
    }
  }
  // A roll of the IQ keeps the states: a state at or above a lowered IQ reads
  // rows that an earlier expression left, which the check above keeps inside
  // the 100-row tables.
  for (int c = 0; c < kColonies; ++c) {
    EXPECT_LT(w.trailRingIndex[c], kTrailRingEntries);
  }
  EXPECT_LT(w.trailPoolIndex, kTrailPoolEntries);
}

TEST(Soak, EverythingRollsKeepTheModelSound) {
  const int rolls = envOr("TUMBITS_SOAK_ROLLS", 300);
  const int cycles = envOr("TUMBITS_SOAK_CYCLES", 1000);
  auto m = std::make_unique<Model>();
  startUp(*m, {1010, 700}, 2026);
  expectInvariants(*m, "start-up");
  int threeD = 0, ca = 0;
  for (int r = 0; r < rolls; ++r) {
    randomizeWithSeed(*m, kRandomizeEverything, static_cast<uint16_t>(1 + r * 977));
    // Hit breeding on every other roll, all three switches.
    for (Colony& c : m->colonies) {
      c.exogamy = c.endogamy = c.preyRecruitment = static_cast<uint8_t>(r % 2);
      c.boidHitRadius = static_cast<int16_t>(1 + r % 9);
    }
    rebuildWorldAndCa(*m, false);
    expectInvariants(*m, "roll " + std::to_string(r));
    threeD += m->world.threeD;
    ca += m->world.caMode != 0;
    for (int i = 0; i < cycles; ++i) runStep(*m);
    expectInvariants(*m, "after the cycles of roll " + std::to_string(r));
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The rolls reached both dimensionalities and both CA states.
  RecordProperty("threeD", threeD);
  RecordProperty("ca", ca);
  EXPECT_GT(threeD, 0);
  EXPECT_LT(threeD, rolls);
  EXPECT_GT(ca, 0);
  EXPECT_LT(ca, rolls);
}

}  // namespace
}  // namespace tumbits
