#pragma once
// The start-up order, written once: the window and tumbits-batch both make
// their Model through it.

#include <cstdint>
#include <string>

namespace tumbits {

struct Model;

// Screen metrics the world is sized from.
struct ScreenMetrics {
  int clientWidth = 0;
  int clientHeight = 0;
};

// Sets the geometry fields of the World from the client area of a
// full-screen window: the world is the next multiple of 24 above it.
void setWorldGeometry(Model& m, ScreenMetrics screen);

// What only the caller knows at start-up.
struct StartUpSettings {
  // 0 seeds from the clock.
  uint16_t seed = 0;
  // "White Background" from the profile.
  bool whiteBackground = false;
  // An experiment is loaded straight after: the world is not cleared first.
  bool experimentFollows = false;
  // The largest 2D body picture and the side of the largest 3D one: they
  // place and erase bodies. The window measures its own pictures.
  int bodyWidth2d = 20;
  int bodyHeight2d = 16;
  int bodySide3d = 20;
};

// The start-up order, the window's and tumbits-batch's alike: geometry,
// blocks, seed, order, colonies, eat values, Tumbits with 6 members per
// colony, every genome expressed; the colour table and the CA palette; the
// background; a clear world; a running CA seeded in a blank border; the body
// sizes; food, poison and the border. Leaves the Model ready for its first
// cycle. Throws BlockCreationFailed (core/memory_problems.h) when a block
// cannot be made.
void startUp(Model& m, ScreenMetrics screen, const StartUpSettings& settings);
inline void startUp(Model& m, ScreenMetrics screen, uint16_t seed = 0) {
  StartUpSettings settings;
  settings.seed = seed;
  startUp(m, screen, settings);
}

// The start-up load of the last run (the window's "ACTIVE.KEX"): the
// experiment as Open gives it, its CA freshly seeded, then a cleared world
// that keeps its walls: the maze and the border are drawn again, food and
// poison are not (their counts are 0, so the first cycle places and lays new
// patches with its own draws). False, with the reason in why and the world
// unchanged, when the file is missing or refused.
bool startFromLastRun(Model& m, const std::string& path, std::string* why = nullptr);

}  // namespace tumbits
