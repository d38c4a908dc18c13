#pragma once
// Reads a movie back the way a player does (libavformat + libavcodec,
// independent of the writer's code) and counts what it decodes.

#include <cstdint>
#include <string>
#include <vector>

namespace tumbits {

struct MovieProbe {
  bool ok = false;
  std::string why;  // when not ok
  std::string container;
  std::string codec;
  int width = 0;
  int height = 0;
  int64_t frames = 0;  // pictures decoded
  double fps = 0;      // the stream's average frame rate
  // The luma plane's mean of each decoded picture (0..255): enough to tell
  // a black frame from a white one without depending on the encoder.
  std::vector<double> meanLuma;
};

MovieProbe probeMovie(const std::string& path);

}  // namespace tumbits
