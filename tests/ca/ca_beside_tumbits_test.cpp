// The CA running beside the Tumbits, whose trails cross its picture: the
// picture a generation leaves must be what drawing it afresh would leave,
// however little of it the drawing redoes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ca/ca_display.h"
#include "ca/cellular_automaton.h"
#include "commands/ca_commands.h"
#include "commands/file_commands.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "persist/randomize.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

constexpr ScreenMetrics kSmallScreen{330, 220};

// A rolled flat world with the CA on beside its Tumbits, by the seed: the
// rule (Life and Brain change few and many runs a generation, Zhabotinsky
// and Faders make cells of 16 and more, Rug of any value), a grid that
// covers much of the small world (a ragged row end on some), limited
// trails whose rings wrap and erase, node squares and lines.
bool prepare(Model& m, uint16_t seed) {
  rollWorld(m, kRandomizeEverything, seed);
  World& w = m.world;
  if (w.threeD) return false;
  caCommandOn(m);
  constexpr int kRules[] = {kLife, kBrain, kZhabotinsky, kFaders, kRug};
  caCommandRule(m, kRules[seed % 5]);
  resizeTo(m, static_cast<int16_t>(seed % 2 == 0 ? 200 : 148), 48);
  seedCells(m);
  for (int c = 0; c < kColonies; ++c) {
    w.trailLimited[c] = static_cast<uint8_t>((c + seed) % 3 != 0);
    w.trailPixels[c] = static_cast<uint16_t>(120 + 90 * c + seed % 40);
  }
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    if ((i + seed) % 4 == 0) t.trailNodes = static_cast<uint8_t>(1 + (i + seed) % 3);
    if ((i + seed) % 3 == 1) t.trailLines = 1;
  }
  return true;
}

// Each way of drawing, against a twin drawn one lookup a pixel and told
// before every cycle that its picture is gone, so that each of its
// generations is drawn afresh over whatever the trails left: after every
// cycle the whole surface and the cells agree.
TEST(CaBesideTumbits, TrailsOverThePictureLeaveWhatAFreshDrawingWould) {
  for (const CaDrawing drawing :
       {CaDrawing::Widest, CaDrawing::Shuffle, CaDrawing::Permute, CaDrawing::Plain}) {
    if (!caDrawingAvailable(drawing)) continue;
    int worlds = 0;
    long generations = 0;
    long overdrawnGenerations = 0;
    for (uint16_t seed = 301; seed <= 310; ++seed) {
      SCOPED_TRACE(::testing::Message() << "drawing " << int(drawing) << " seed " << seed);
      auto a = testing::startedModel(seed, kSmallScreen);
      auto b = testing::startedModel(seed, kSmallScreen);
      if (!prepare(*a, seed)) continue;
      prepare(*b, seed);
      ++worlds;
      a->ca.drawing = drawing;
      b->ca.drawing = CaDrawing::Plain;
      const WorldSurface& sa = a->behaviour.surface;
      const WorldSurface& sb = b->behaviour.surface;
      for (int cycle = 1; cycle <= 300; ++cycle) {
        const uint32_t generation = a->ca.automaton.generation;
        const bool overdrawn = a->ca.shown.anyOverdrawn;
        b->ca.shown.valid = false;
        runStep(*a);
        runStep(*b);
        if (a->ca.automaton.generation != generation) {
          ++generations;
          overdrawnGenerations += overdrawn;
        }
        ASSERT_TRUE(sa.pixels == sb.pixels) << "the surfaces differ after cycle " << cycle;
        for (int k = 0; k < 2; ++k) {
          ASSERT_TRUE(std::equal(a->ca.automaton.cells[k], a->ca.automaton.cells[k] + kCaCapacity,
                                 b->ca.automaton.cells[k]))
              << "cells " << k << " differ after cycle " << cycle;
        }
      }
      EXPECT_GT(sa.notedWrites, 0u);
    }
    EXPECT_GE(worlds, 5) << "drawing " << int(drawing);
    // Most generations find runs that trails drew over.
    EXPECT_GT(overdrawnGenerations, generations / 2) << "drawing " << int(drawing);
  }
}

}  // namespace
}  // namespace tumbits
