#pragma once
// tumbits-batch's movie (--movie): the whole world surface, one frame
// before the first pass and one after every `every` passes, so a run of P
// passes has 1 + floor(P / every) frames.

#include <string>

#include "movie/movie_writer.h"

namespace tumbits {

struct Model;

class BatchMovie {
 public:
  BatchMovie(const Model& m, std::string path, long every, int fps);

  // Starts the file and takes the first frame; false with a reason.
  bool open(std::string* why);
  // Call after every pass with the passes run so far.
  void afterPass(long passes);
  // Puts the finished movie in place; false with the reason of the first
  // failure (a frame that could not be encoded stops the recording).
  bool finish(std::string* why);
  int64_t frames() const { return writer_.frames(); }

 private:
  void frame();

  const Model& m_;
  std::string path_;
  long every_;
  int fps_;
  MovieWriter writer_;
  std::string failed_;
};

}  // namespace tumbits
