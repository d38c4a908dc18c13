// The cycle runs flat-world Turmites through an inlined path that hands the
// step's result to the commit and the sensing in registers. These tests run
// each world twice side by side, once as shipped and once with every
// Turmite bound to a plain wrapper of its step, which sends it through
// updateTumbit and settleTumbit by its references: the two must agree on the
// whole model after every cycle, and on every sound the platform hears.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "behaviour/furniture.h"
#include "behaviour/population.h"
#include "behaviour/sensing.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/turmite.h"
#include "core/fnv1a.h"
#include "core/genome.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "support/model_hash.h"
#include "support/recording_platform.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

using testing::describe;
using testing::hashModel;
using testing::ModelHash;

// The same turmite step, reached through the reference rather than inlined.
void plainTurmiteStep2d(Model& m, Tumbit& t) {
  turmiteStep2d(m, t);
}

// Sends every flat Turmite the plain way, and says how many active ones go
// so. Run before each cycle, since breeding may bind a slot's type again.
int bindPlain(Model& m) {
  for (Tumbit& t : m.tumbits) {
    if (t.move == turmiteStep2d) t.move = plainTurmiteStep2d;
  }
  int plain = 0;
  for (int i = 0; i < m.world.population; ++i) plain += m.atOrder(i).move == plainTurmiteStep2d;
  return plain;
}

// A small world keeps a whole-model hash after every cycle affordable.
constexpr ScreenMetrics kSmallScreen{330, 220};

struct PathWorld {
  const char* name;
  uint16_t seed;
  void (*prepare)(Model& m);
  int cycles;
};

void PrintTo(const PathWorld& w, std::ostream* os) {
  *os << w.name;
}

void walled(Model& m) {
  m.world.wrapped = 0;
  setWallBounds(m);
  clearScreen(m);
}

// Food, poison and the maze on, the voice of the selected Tumbit on (state
// notes), and the eating and breeding sounds.
void furnitureWithSounds(Model& m) {
  World& w = m.world;
  w.foodPatch = w.poisonPatch = w.maze = 1;
  placeFoodPatch(m);
  placePoisonPatch(m);
  placeMaze(m);
  w.soundFlag = 1 | 2 | 4;
  w.selectedTumbit = w.order[3];
  clearScreen(m);
}

// Short trail rings that wrap often, drawn as lines and squares.
void limitedRingsWithLines(Model& m) {
  World& w = m.world;
  for (int c = 0; c < kColonies; ++c) {
    w.trailLimited[c] = 1;
    w.trailPixels[c] = static_cast<uint16_t>(300 + 200 * c);
  }
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    t.trailLines = 1;
    t.trailNodes = static_cast<uint8_t>(i % 3);
    t.bodyIcon = static_cast<uint8_t>(i % 3);
    t.speed = static_cast<uint8_t>(1 + i % 3);
  }
  clearScreen(m);
}

// Crowded Turmites and a few Boids with every hit-breeding switch on, so
// hits, crossings and recruitments happen among the Turmites mid-cycle.
void hitBreedingSwitches(Model& m) {
  uint8_t targets[kColonies] = {9, 9, 9};
  setPopulations(m, targets);
  for (Colony& c : m.colonies) {
    c.exogamy = 1;
    c.endogamy = 1;
    c.preyRecruitment = 1;
    c.boidHitRadius = 3;
  }
  m.world.eatMatrix[0][1] = m.world.eatMatrix[1][2] = m.world.eatMatrix[2][0] = 2;
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    if (i % 7 == 3) {
      t.tumbitType = kBoid;
      setTumbitType(m, t);
      express(m, t);
    }
    // Crowd them into a corner so their heads meet.
    t.position = {static_cast<int16_t>(24 * (i % 5)), static_cast<int16_t>(24 * (i / 5)), 0};
    t.movePosition = t.olderPosition = t.position;
  }
  clearScreen(m);
}

const PathWorld kWorlds[] = {
    {"Walled", 31, walled, 800},
    {"FurnitureWithSounds", 37, furnitureWithSounds, 800},
    {"LimitedRingsWithLines", 41, limitedRingsWithLines, 800},
    {"HitBreedingSwitches", 50, hitBreedingSwitches, 800},
};

class FlatTurmitePath : public ::testing::TestWithParam<PathWorld> {};

TEST_P(FlatTurmitePath, AgreesWithThePlainUpdateAndSettleEveryCycle) {
  const PathWorld& p = GetParam();
  auto inlined = testing::startedModel(p.seed, kSmallScreen);
  auto plain = testing::startedModel(p.seed, kSmallScreen);
  // What each platform hears: the sounds, notes, beeps and Clear Screens.
  testing::RecordingPlatform heardInlined;
  testing::RecordingPlatform heardPlain;
  inlined->platform = &heardInlined;
  plain->platform = &heardPlain;
  p.prepare(*inlined);
  p.prepare(*plain);
  ASSERT_EQ(hashModel(*inlined), hashModel(*plain));

  int plainTurns = 0;
  int recruited = 0;
  size_t checkedHeard = 0;
  for (int cycle = 1; cycle <= p.cycles; ++cycle) {
    plainTurns += bindPlain(*plain);
    uint8_t colonyBefore[kSlots];
    for (const Tumbit& t : inlined->tumbits) colonyBefore[t.slot] = t.colony;
    runCycle(*inlined);
    for (const Tumbit& t : inlined->tumbits) {
      recruited += t.colony < kColonies && colonyBefore[t.slot] < kColonies &&
                   t.colony != colonyBefore[t.slot];
    }
    runCycle(*plain);
    const ModelHash a = hashModel(*inlined);
    const ModelHash b = hashModel(*plain);
    ASSERT_EQ(a, b) << p.name << " after cycle " << cycle << ":\n inlined " << describe(a)
                    << "\n plain   " << describe(b);
    ASSERT_EQ(heardInlined.heard.size(), heardPlain.heard.size()) << p.name << " cycle " << cycle;
    for (size_t k = checkedHeard; k < heardPlain.heard.size(); ++k) {
      ASSERT_EQ(heardInlined.heard[k], heardPlain.heard[k]) << p.name << " cycle " << cycle;
    }
    checkedHeard = heardPlain.heard.size();
  }
  EXPECT_GT(plainTurns, 10 * p.cycles) << "the plain path must have carried Turmites";
  if (std::string(p.name) == "FurnitureWithSounds") {
    EXPECT_GT(heardPlain.heard.size(), 0u);
  }
  if (std::string(p.name) == "HitBreedingSwitches") {
    EXPECT_GT(recruited, 0) << "hit breeding must have recruited mid-cycle";
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, FlatTurmitePath, ::testing::ValuesIn(kWorlds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tumbits
