#pragma once
// A small started flat world (648 x 312) with one Tumbit per colony on an
// empty surface, and a platform that records what is drawn on the window.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "commands/start_up.h"
#include "core/model.h"
#include "genetics/colony_setup.h"
#include "support/recording_platform.h"

namespace tumbits::testing {

class World2d : public ::testing::Test {
 protected:
  void SetUp() override {
    // A client of 624 x 300 gives a world of 648 x 312.
    startUp(*m, {624, 300}, 4242);
    uint8_t targets[3] = {1, 1, 1};
    setPopulations(*m, targets);
    fillSurfaceBackground(*m);
    m->world.foodCount = 0;
    m->world.poisonCount = 0;
    for (Tumbit& t : m->tumbits) {
      t.score = 0;
      t.colourClass = 0;
      t.ateTumbit = 0;
      t.lastAte = 0;
    }
    // Spread the three apart so that they meet nothing by accident.
    placeAt(green(), {100, 100, 0});
    placeAt(red(), {300, 100, 0});
    placeAt(blue(), {500, 100, 0});
  }

  Tumbit& member(int colony) { return m->tumbits[m->colonies[colony].members[0]]; }
  Tumbit& green() { return member(kGreen); }
  Tumbit& red() { return member(kRed); }
  Tumbit& blue() { return member(kBlue); }

  static void placeAt(Tumbit& t, Point3 p) {
    t.position = p;
    t.movePosition = p;
    t.olderPosition = p;
    t.candidatePosition = p;
  }

  uint32_t base(int i) const { return m->behaviour.baseColors[i]; }
  Colour pixel(int x, int y) const { return readPixel(*m, x, y); }

  void useRecorder() { m->platform = &recorder; }

  std::unique_ptr<Model> m = std::make_unique<Model>();
  RecordingPlatform recorder;
};

}  // namespace tumbits::testing
