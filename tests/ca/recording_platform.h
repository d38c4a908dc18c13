/*
 * Stands in for the window in CA tests: block and scroll calls are appended in call order,
 * repaints and lens refreshes are only counted, and the size and lens queries answer from public
 * fields that a test sets.
 */
#pragma once
// A platform that records what the CA draws and tells the window.

#include <vector>

#include "core/platform.h"

namespace tumbits::testing {

struct WindowBlockCall {
  int wx, wy, w, h;
  // Only the pointer is recorded, so the pixels can be read only while the caller's buffer lives,
  // and they show its later contents.
  const uint32_t* src;
  int stride;
};

class RecordingPlatform : public Platform {
 public:
  void windowBlock(int wx, int wy, int w, int h, const uint32_t* src, int stride) override {
    blocks.push_back({wx, wy, w, h, src, stride});
  }
  void repaintWindow() override { ++repaints; }
  void scrollViewTo(int x, int y) override { scrolls.push_back({x, y}); }
  bool lensRectangle(int& left, int& top, int& right, int& bottom) const override {
    // With the lens off the four outputs stay untouched.
    if (!lens) return false;
    left = lensLeft;
    top = lensTop;
    right = lensRight;
    bottom = lensBottom;
    return true;
  }
  bool lensOn() const override { return lens; }
  void refreshLens() override { ++lensRefreshes; }
  int clientWidth() const override { return client[0]; }
  int clientHeight() const override { return client[1]; }

  std::vector<WindowBlockCall> blocks;
  std::vector<std::vector<int>> scrolls;
  int repaints = 0;
  int lensRefreshes = 0;
  bool lens = false;
  int lensLeft = 0, lensTop = 0, lensRight = 0, lensBottom = 0;
  int client[2] = {800, 600};
};

}  // namespace tumbits::testing
