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

// The start-up sequence: geometry, blocks, seed, order, colonies, eat values,
// Tumbits, 6 members per colony, every genome expressed. A seed of 0 seeds
// from the clock. Leaves the Model ready for its first cycle. Throws
// BlockCreationFailed (core/memory_problems.h) when a block cannot be made.
void startUp(Model& m, ScreenMetrics screen, uint16_t seed = 0);
// The model part of it alone, up to the expressed genomes: the main window
// runs the rest (colour table, clear world, furniture) in its creation order.
void startUpModel(Model& m, ScreenMetrics screen, uint16_t seed = 0);

// The start-up load of the last run (the window's "ACTIVE.KEX"): the
// experiment as Open gives it, its CA freshly seeded, then a cleared world
// that keeps its walls: the maze and the border are drawn again, food and
// poison are not (their counts are 0, so the first cycle places and lays new
// patches with its own draws). False, with the reason in why and the world
// unchanged, when the file is missing or refused.
bool startFromLastRun(Model& m, const std::string& path, std::string* why = nullptr);

}  // namespace tumbits
