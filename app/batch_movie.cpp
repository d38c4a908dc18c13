/*
 * Records the world surface as movie frames through one writer: open takes the opening frame,
 * afterPass adds those that fall due, and finish completes the file unless a frame has failed.
 */
#include "batch_movie.h"

#include "core/model.h"

namespace tumbits {

// A cadence of zero or less becomes 1, since afterPass divides by it.
BatchMovie::BatchMovie(const Model& m, std::string path, long every, int fps)
    : m_(m), path_(std::move(path)), every_(every > 0 ? every : 1), fps_(fps) {}

bool BatchMovie::open(std::string* why) {
  const WorldSurface& s = m_.behaviour.surface;
  if (!writer_.open(path_, s.width, s.height, fps_, why)) return false;
  frame();
  if (!failed_.empty()) {
    if (why) *why = failed_;
    return false;
  }
  return true;
}

void BatchMovie::frame() {
  if (!writer_.isOpen()) return;
  const WorldSurface& s = m_.behaviour.surface;
  std::string why;
  if (!writer_.addFrame(s.pixels.data(), s.width, &why)) failed_ = why;
}

void BatchMovie::afterPass(long passes) {
  if (passes % every_ == 0) frame();
}

bool BatchMovie::finish(std::string* why) {
  if (!failed_.empty()) {
    if (why) *why = failed_;
    return false;
  }
  return writer_.finish(why);
}

}  // namespace tumbits
