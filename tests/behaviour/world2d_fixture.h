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

namespace tumbits::testing {

class RecordingPlatform : public Platform {
 public:
  struct Block {
    int wx, wy, w, h;
  };
  void windowPixel(int wx, int wy, uint32_t rgb) override {
    ++pixels;
    lastX = wx;
    lastY = wy;
    lastRgb = rgb;
  }
  void windowBlock(int wx, int wy, int w, int h, const uint32_t*, int) override {
    blocks.push_back({wx, wy, w, h});
  }
  void windowBody(int picture, bool, int wx, int wy) override {
    ++bodies;
    lastBody = picture;
    lastX = wx;
    lastY = wy;
  }
  bool lensRectangle(int& l, int& t, int& r, int& b) const override {
    if (!lens) return false;
    l = lensLeft;
    t = lensTop;
    r = lensRight;
    b = lensBottom;
    return true;
  }
  void playEventSound(int index) override { sounds.push_back(index); }

  int pixels = 0;
  int lastX = 0, lastY = 0;
  uint32_t lastRgb = 0;
  int bodies = 0, lastBody = -1;
  std::vector<Block> blocks;
  std::vector<int> sounds;
  bool lens = false;
  int lensLeft = 0, lensTop = 0, lensRight = 0, lensBottom = 0;
};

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
