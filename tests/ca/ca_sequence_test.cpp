// Long random sequences of menu commands, slices, Tumbit writes and damaged
// sizes: the grid always stays within its buffers and its invariants hold.
// (Most useful under the sanitizers.)

#include <gtest/gtest.h>

#include "ca/ca_display.h"
#include "ca_fixture.h"
#include "commands/ca_commands.h"
#include "support/recording_platform.h"

namespace tumbits {
namespace {

// Drives one model through 3000 pseudo-random steps: roughly three in ten are menu commands, four
// are slices, two are Tumbit writes, and the rest either damage the size and rule or move the view
// and switch 3D. The size is synchronised and the invariants asserted after each step, so a
// failure points at the step just taken.
TEST(CaSequences, InvariantsHoldWhateverTheOrder) {
  auto m = testing::caModel(700, 500);
  testing::RecordingPlatform p;
  p.client[0] = 650;
  p.client[1] = 480;
  m->platform = &p;
  uint32_t s = 99;
  auto next = [&](uint32_t n) {
    // The low bits of a generator modulo a power of two repeat after short periods, so the lowest
    // eight are dropped before the reduction.
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  };
  const int commands[] = {1611, 1612, 1621, 1622, 1623, 1624, 1625, 1627, 1628,
                          1629, 1630, 1631, 1632, 1633, 2000, 2001, 2002, 2003,
                          2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011};
  for (int step = 0; step < 3000; ++step) {
    const uint32_t what = next(10);
    if (what < 3) {
      const int id = commands[next(sizeof commands / sizeof commands[0])];
      runCaCommand(*m, id, static_cast<int>(next(2000)), static_cast<int>(next(1200)));
    } else if (what < 7) {
      stepSlice(*m);
    } else if (what < 9) {
      // Columns run from -50 to 749 and rows from -50 to 549, so some writes fall outside the grid
      // on either side.
      writeFromTumbit(*m, static_cast<int>(next(800)) - 50, static_cast<int>(next(600)) - 50,
                      static_cast<uint8_t>(next(11)));
    } else if (next(4) == 0) {
      // As a damaged file might leave the World fields.
      m->world.caWidth = static_cast<int16_t>(static_cast<int>(next(8000)) - 100);
      m->world.caHeight = static_cast<int16_t>(static_cast<int>(next(8000)) - 100);
      m->world.caRule = static_cast<uint8_t>(next(12));
    } else {
      m->world.viewOriginX = static_cast<int16_t>(next(m->world.worldWidth));
      m->world.viewOriginY = static_cast<int16_t>(next(m->world.worldHeight));
      m->world.threeD = static_cast<uint8_t>(next(5) == 0);
      rebuildCaBuffers(*m);
    }
    // The damaged sizes are still raw in the World here; this call brings them into range before
    // they are asserted.
    syncCaSize(*m);
    const World& w = m->world;
    const CellularAutomaton& ca = m->ca.automaton;
    ASSERT_GE(w.caWidth, kCaMinSide);
    ASSERT_GE(w.caHeight, kCaMinSide);
    ASSERT_EQ(w.caWidth % 4, 0);
    ASSERT_EQ(w.caHeight % 4, 0);
    ASSERT_LE(w.caWidth * w.caHeight, kCaCapacity);
    ASSERT_EQ(ca.cellCount, w.caWidth * w.caHeight);
    // The added one leaves even the smallest grid a slice, so phase 0 is valid.
    ASSERT_EQ(ca.slices, ca.cellCount / kCaCellsPerSlice + 1);
    ASSERT_LT(ca.phase, ca.slices);
    ASSERT_LE(w.caMode, 2);
  }
}

}  // namespace
}  // namespace tumbits
