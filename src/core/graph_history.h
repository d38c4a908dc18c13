#pragma once
// The record of colony mean scores the Graph plots: one entry each time the
// scores are ranked. It lives as long as the program and is not saved.

#include <cstdint>

namespace tumbits {

struct Model;

struct GraphHistory {
  static constexpr int kEntries = 1000;
  // Green, Red, Blue mean score per entry.
  int16_t entries[kEntries][3] = {};
  uint16_t graphCount = 0;   // entries on the current page, 0..999
  uint16_t graphPage = 0;    // how often the history has filled up
  uint16_t graphZoom = 32;   // score zoom, 1..640
  uint16_t graphOffset = 0;  // first entry shown
  // Set when a page filled up; the Graph window resets its scroll bar.
  bool pageTurned = false;
};

// Stores the three colony means; an empty colony's mean becomes -32001 so
// that its dot falls below the picture.
void recordGraphPoint(Model& m);

}  // namespace tumbits
