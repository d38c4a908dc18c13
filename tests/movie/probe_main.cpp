// movie-probe FILE: prints what a player reads in a movie, for the tests
// that drive tumbits-batch as a user would.
#include <cstdio>

#include "movie_probe.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: movie-probe FILE\n");
    return 2;
  }
  const tumbits::MovieProbe p = tumbits::probeMovie(argv[1]);
  if (!p.ok) {
    std::fprintf(stderr, "movie-probe: %s: %s\n", argv[1], p.why.c_str());
    return 1;
  }
  std::printf("frames=%lld width=%d height=%d codec=%s fps=%.3f\n",
              static_cast<long long>(p.frames), p.width, p.height, p.codec.c_str(), p.fps);
  return 0;
}
