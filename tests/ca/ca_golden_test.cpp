// Determinism: the state after a fixed number of generations from a fixed
// seed, for every rule. The values were computed once, after each rule had
// been checked against its text on small hand-made grids (ca_rules_test);
// a change here means the rules, the seeding or the Rng draws changed.

#include <gtest/gtest.h>

#include <cstdio>

#include "ca_fixture.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::cellsHash;

struct Golden {
  int rule;
  bool wrap;
  int w, h;
  uint32_t hash;
};

uint32_t run(const Golden& k) {
  auto m = caModel(1010, 700, 4321);
  m->world.caRule = static_cast<uint8_t>(k.rule);
  m->world.caWrap = k.wrap ? 1 : 0;
  resizeTo(*m, static_cast<int16_t>(k.w), static_cast<int16_t>(k.h));
  selectRule(*m);
  blank(*m);
  seedCells(*m);
  if (!k.wrap) setBorder(*m, 0);
  m->world.caMode = kCaWithTumbits;
  for (int g = 0; g < 60; ++g) {
    // A Tumbit-like write between slices every few generations.
    stepSlice(*m);
    if (g % 7 == 0)
      writeFromTumbit(*m, (g * 13) % k.w, (g * 5) % k.h, static_cast<uint8_t>(3 + g % 5));
    while (m->ca.automaton.phase != 0) stepSlice(*m);
  }
  return cellsHash(*m);
}

class GoldenRuns : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenRuns, SameCellsAsRecorded) {
  const Golden& k = GetParam();
  const uint32_t h = run(k);
  EXPECT_EQ(h, k.hash) << "rule " << k.rule << (k.wrap ? " wrap" : " fixed") << ": 0x" << std::hex
                       << h;
  EXPECT_EQ(run(k), h);  // and the same on a second run
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenRuns,
                         ::testing::Values(Golden{kRug, true, 64, 64, 0x494dd1cu},
                                           Golden{kLife, true, 64, 64, 0x6c4d0dd3u},
                                           Golden{kBrain, true, 64, 64, 0x4401dfb3u},
                                           Golden{kFaders, true, 64, 64, 0x25e16fdu},
                                           Golden{kZhabotinsky, true, 64, 64, 0x1749691du},
                                           Golden{kMelt, true, 64, 64, 0x7721840du},
                                           Golden{kVote, true, 64, 64, 0x86ba02f1u},
                                           Golden{kLambda, true, 64, 64, 0xf054cb1au},
                                           Golden{kRanch, true, 64, 64, 0xcb41ed4bu},
                                           Golden{kLife, false, 100, 48, 0x74eb22a8u},
                                           Golden{kBrain, false, 100, 48, 0xada64156u},
                                           Golden{kZhabotinsky, false, 100, 48, 0x928bf21eu},
                                           Golden{kRanch, false, 100, 48, 0x643c4418u}));

}  // namespace
}  // namespace tumbits
