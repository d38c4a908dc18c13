// A fixed 3D scenario run for many cycles, its state checked against a
// recorded value: any change in what the 3D world draws, keeps or senses,
// or in the order its float arithmetic is done, shows here. The Tumbits'
// tables are set by hand, not expressed from genes, so the value depends on
// the turmite step, the eating rules and the 3D trails only.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/fnv1a.h"
#include "fixture_3d.h"

namespace tumbits {
namespace {

using testing::started3dModel;

constexpr uint8_t kBright[kColonies] = {3, 5, 7};
constexpr uint8_t kDark[kColonies] = {4, 6, 8};

void handBuild(Model& m) {
  World& w = m.world;
  for (Colony& c : m.colonies) {
    c.breedingOn = 0;
    c.cyclesBetweenBreeding = 16383;
  }
  w.trailLength3d = 6000;
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    const int s = t.slot;
    t.tumbitType = kTurmite;
    t.windrose = static_cast<uint8_t>(s % 3);
    t.trailLines = static_cast<uint8_t>(s % 5);
    t.trailNodes = 0;
    t.bodyIcon = static_cast<uint8_t>(s % 4 == 0 ? 2 : 0);
    t.speed = static_cast<uint8_t>(1 + s % 2);
    setWindrose(m, t);
    setTumbitType(m, t);
    t.iq = 8;
    t.state = 0;
    t.direction = 0;
    for (int row = 0; row < 8 * kColourClasses; ++row) {
      t.turnTable[row] = static_cast<uint8_t>((row * 7 + s) % t.directionCount);
      t.nextStateTable[row] = static_cast<uint8_t>((row * 5 + s) % 8);
      t.penTable[row] = (row + s) % 2 ? kBright[t.colony] : kDark[t.colony];
    }
    t.penColour = kBright[t.colony];
    const Point3 p{static_cast<int16_t>(s * 23 % w.worldWidth),
                   static_cast<int16_t>(s * 41 % w.worldHeight),
                   static_cast<int16_t>(s * 17 % w.worldDepth)};
    t.position = t.movePosition = t.olderPosition = p;
    t.score = 0;
  }
}

uint64_t stateHash(const Model& m) {
  // Recorded from 1469598103934665603, a digit short of the offset basis.
  Fnv1a64 f(1469598103934665603ull);
  for (uint32_t px : m.behaviour.surface.pixels) f.value(px);
  const Trail3dState& s = m.behaviour.trail3d;
  // Each point's successor by depth on its pixel, as the lists were once
  // kept: the recorded state does not depend on how they are kept now.
  const std::vector<uint16_t> next = testing::nextByDepth(m);
  for (int i = 0; i < kTrailPoolEntries; ++i) {
    const TrailPoint& p = s.pool[i];
    f.value(p.x);
    f.value(p.y);
    f.value(p.z);
    f.value(next[i]);
    f.value(p.colourIndex);
    f.value(p.bodyMark);
  }
  f.value(m.world.trailPoolIndex);
  for (const Tumbit& t : m.tumbits) f.value(t.score);
  return f.digest();
}

TEST(Golden3d, HandBuiltRunKeepsItsRecordedState) {
  auto m = started3dModel(testing::kScreen648, 99);
  handBuild(*m);
  for (int i = 0; i < 400; ++i) runStep(*m);
  // Then through the stereo pair, whose projection is the float arithmetic.
  // The stereo view comes with walls, as Ctrl+O gives it.
  m->world.stereoView = 1;
  m->world.wrapped = 0;
  setWallBounds(*m);
  clearWorld(*m);
  for (int i = 0; i < 400; ++i) runStep(*m);

  // The run did what it is meant to cover: a full ring, both eye images,
  // trails eaten, walls met.
  EXPECT_EQ(m->world.trailPoolFull, 1);
  int red = 0;
  int blue = 0;
  for (uint32_t px : m->behaviour.surface.pixels) {
    red += px == m->world.redColour;
    blue += px == m->world.blueColour;
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
  int gained = 0;
  int paid = 0;
  for (int i = 0; i < m->world.population; ++i) {
    gained += m->atOrder(i).score > 0;
    paid += m->atOrder(i).score < 0;
  }
  EXPECT_GT(gained, 0);
  EXPECT_GT(paid, 0);

  // Recorded from this run; a change here needs a reason.
  EXPECT_EQ(stateHash(*m), 17935896818020772390ull);
}

}  // namespace
}  // namespace tumbits
