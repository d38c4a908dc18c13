// Whole cycles of the flat world: the same seed gives the same picture.
#include <gtest/gtest.h>

#include <memory>

#include "behaviour/population.h"
#include "behaviour/world_surface.h"
#include "commands/start_up.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"

namespace tumbits {
namespace {

std::unique_ptr<Model> run(uint16_t seed, bool thinLines, int cycles) {
  auto m = std::make_unique<Model>();
  startUp(*m, {624, 300}, seed);
  m->world.foodPatch = 1;
  m->world.poisonPatch = 1;
  for (int c = 0; c < kColonies; ++c) {
    m->world.trailLimited[c] = 1;
    m->world.trailPixels[c] = 3000;
  }
  if (thinLines) {
    uint8_t targets[3] = {9, 9, 9};
    setPopulations(*m, targets);
    for (int i = 0; i < m->world.population; ++i) {
      m->atOrder(i).trailLines = 1;
      m->atOrder(i).trailNodes = static_cast<uint8_t>(i % 4);
      m->atOrder(i).speed = 4;
    }
  }
  for (int i = 0; i < cycles; ++i) runStep(*m);
  return m;
}

TEST(World2dRun, SameSeedSamePicture) {
  for (bool lines : {false, true}) {
    SCOPED_TRACE(lines ? "thin lines" : "dots");
    auto a = run(7, lines, 2000);
    auto b = run(7, lines, 2000);
    EXPECT_EQ(a->behaviour.surface.pixels, b->behaviour.surface.pixels);
    for (int i = 0; i < kSlots; ++i) EXPECT_EQ(a->tumbits[i].score, b->tumbits[i].score);
    auto c = run(8, lines, 2000);
    EXPECT_NE(a->behaviour.surface.pixels, c->behaviour.surface.pixels);
  }
}

TEST(World2dRun, LimitedTrailsKeepTheirBudget) {
  auto m = run(11, true, 3000);
  int trail[kColonies] = {};
  for (Colour p : m->behaviour.surface.pixels) {
    for (int c = 0; c < kColonies; ++c) {
      if (p == m->behaviour.baseColors[kBrightIndex[c]] ||
          p == m->behaviour.baseColors[kDarkIndex[c]]) {
        ++trail[c];
      }
    }
  }
  // Every trail pixel on the surface is remembered by its colony's ring, so
  // none holds more than its budget (others may have drawn over some).
  for (int c = 0; c < kColonies; ++c) {
    EXPECT_GT(trail[c], 0) << c;
    EXPECT_LE(trail[c], 3000) << c;
  }
}

}  // namespace
}  // namespace tumbits
