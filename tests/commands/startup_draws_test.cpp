// The start-up draws replayed on a twin generator, step by step as the
// start-up order writes them: per slot a unit heading, the direction (no
// draw while the slot has no windrose yet), a place on the 24-pixel grid,
// 2400 gene bytes with every 18th-plus-12 byte then 128; after the colonies
// are filled and expressed, the five random colours of the table; then the
// food and the poison patch. The expression is checked against the gene
// formulas, not against the code that computes it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "commands/start_up.h"
#include "core/model.h"
#include "core/twin_rng.h"

namespace tumbits {
namespace {

using testing::twinByte;
using testing::twinUnitVector;

constexpr ScreenMetrics kScreen{1010, 700};  // a world of 1032 x 720

struct SlotDraws {
  Vector3 velocity;
  Point3 place;
  uint8_t genome[kGenomeBytes];
};

TEST(StartUpDraws, FollowTheStartUpOrderOnATwinGenerator) {
  for (uint16_t seed : {1, 77, 4242, 65535}) {
    SCOPED_TRACE(seed);
    auto m = std::make_unique<Model>();
    startUp(*m, kScreen, seed);
    const World& w = m->world;
    ASSERT_EQ(w.worldWidth, 1032);
    ASSERT_EQ(w.worldHeight, 720);

    Rng r;
    r.setSeed(seed);
    auto slots = std::make_unique<SlotDraws[]>(kSlots);
    for (int i = 0; i < kSlots; ++i) {
      SlotDraws& d = slots[i];
      d.velocity = twinUnitVector(r);
      // below(0) for the direction: the slot holds no windrose yet.
      d.place.x = static_cast<int16_t>(r.below(1031 / 24) * 24);
      d.place.y = static_cast<int16_t>(r.below(719 / 24) * 24);
      d.place.z = static_cast<int16_t>(r.below(719 / 24) * 24);
      for (uint8_t& b : d.genome) b = twinByte(r);
      for (int k = 0; k < 100; ++k) d.genome[18 * k + 12] = 128;
    }
    uint32_t colours[5];
    for (uint32_t& c : colours) {
      const uint32_t red = twinByte(r);
      const uint32_t green = twinByte(r);
      const uint32_t blue = twinByte(r);
      c = (red << 16) | (green << 8) | blue;
    }
    // placeFoodPatch, then placePoisonPatch.
    const testing::Patch food = testing::twinPatch(r, 1032, 720);
    const testing::Patch poison = testing::twinPatch(r, 1032, 720);

    for (int i = 0; i < kSlots; ++i) {
      const Tumbit& t = m->tumbits[i];
      const SlotDraws& d = slots[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(t.velocity, d.velocity);
      EXPECT_EQ(t.direction, 0);
      EXPECT_EQ(t.previousDirection, 0);
      EXPECT_EQ(t.position, d.place);
      EXPECT_EQ(t.movePosition, d.place);
      EXPECT_EQ(t.olderPosition, d.place);
      EXPECT_EQ(t.motionAnchor, d.place);
      ASSERT_EQ(std::memcmp(t.genome, d.genome, kGenomeBytes), 0);
      // The expression of a Turmite of IQ 64 with windrose 3 (12 directions):
      // turn = 12 b / 256, next state = 64 b / 256, pen bright at 128 and up.
      ASSERT_EQ(t.directionCount, 12);
      EXPECT_EQ(t.genomeLength, 24 * 64);
      const bool active = t.colony < kColonies;
      for (int e = 0; e < 64 * 8; ++e) {
        ASSERT_EQ(t.turnTable[e], 12 * d.genome[3 * e] / 256) << "entry " << e;
        ASSERT_EQ(t.nextStateTable[e], 64 * d.genome[3 * e + 1] / 256) << "entry " << e;
        if (active) {
          const uint8_t bright = static_cast<uint8_t>(3 + 2 * t.colony);
          const uint8_t want = d.genome[3 * e + 2] >= 128 ? bright : bright + 1;
          ASSERT_EQ(t.penTable[e], want) << "entry " << e;
        }
      }
    }
    int active = 0;
    for (const Tumbit& t : m->tumbits) active += t.colony < kColonies;
    EXPECT_EQ(active, 18);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(m->behaviour.baseColors[11 + c], colours[c]) << c;
    EXPECT_EQ(testing::foodPatchOf(w), food);
    EXPECT_EQ(testing::poisonPatchOf(w), poison);
    // Nothing else drew.
    EXPECT_EQ(m->rng.state(), r.state());
    EXPECT_EQ(m->rng.counter(), r.counter());
  }
}

}  // namespace
}  // namespace tumbits
