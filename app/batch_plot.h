#pragma once
// The pictures tumbits-batch writes: the world surface and a chart of the
// colony averages. Both are drawn with Qt's painter offscreen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tumbits {

struct Model;

// The world surface as a PNG.
bool writeSnapshot(const Model& m, const std::string& path, std::string* why);
// One point per ranking for each colony: Green, Red, Blue averages.
bool writePlot(const std::vector<std::array<int16_t, 3>>& ranked, const std::string& path,
               std::string* why);

}  // namespace tumbits
