/*
 * Feeds the window's picture to a movie writer, one frame at the start and one after every so many
 * passes. The writer's open state is the only record of whether a recording runs, so start,
 * afterPass and stop all ask it first. Each frame goes through one function, which fits the
 * picture to the size the writer was opened with.
 */
#include "ui/movie_recorder.h"

#include <algorithm>
#include <cstring>

namespace tumbits {

MovieRecorder::MovieRecorder(PictureSource picture, QObject* parent)
    : QObject(parent), picture_(std::move(picture)) {}

MovieRecorder::~MovieRecorder() = default;

bool MovieRecorder::start(const MovieRequest& request, std::string* why) {
  if (recording()) {
    if (why) *why = "a movie is being recorded already";
    return false;
  }
  // Also guards afterPass, which divides by this number.
  if (request.cyclesPerFrame < 1) {
    if (why) *why = "at least one cycle per frame";
    return false;
  }
  const QImage& picture = picture_();
  if (!writer_.open(request.path.toStdString(), picture.width(), picture.height(),
                    request.framesPerSecond, why)) {
    return false;
  }
  request_ = request;
  passes_ = 0;
  // If the first frame fails, start returns false with the reason and no signal is sent, as nobody
  // was told of a recording.
  if (!frame(why)) return false;
  emit recordingChanged(true);
  return true;
}

void MovieRecorder::afterPass() {
  if (!recording()) return;
  // With 3 cycles per frame, passes 3, 6 and 9 give a frame; the opening frame came before pass 1.
  if (++passes_ % request_.cyclesPerFrame != 0) return;
  std::string why;
  if (!frame(&why)) {
    // The writer has given up and removed its file; whoever watches says so
    // once the run is out of its batch.
    emit recordingChanged(false);
    emit failed(QString::fromStdString(why));
  }
}

bool MovieRecorder::frame(std::string* why) {
  const QImage& picture = picture_();
  const int w = writer_.width();
  const int h = writer_.height();
  // RGB32 scan lines are 0xffRRGGBB words: the writer ignores the top byte.
  const bool fits =
      picture.width() == w && picture.height() == h &&
      (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32);
  const uint32_t* pixels = nullptr;
  int stride = w;
  if (fits) {
    pixels = reinterpret_cast<const uint32_t*>(picture.constBits());
    // The writer counts its stride in pixels, the image in bytes, four to a pixel.
    stride = static_cast<int>(picture.bytesPerLine() / 4);
  } else {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Zeroed for each frame, so that the uncovered part is black. A 1000 x 500 view in an 800 x
    // 600 movie fills 800 pixels of 500 rows and leaves 100 rows black.
    fitted_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const int cw = std::min(w, rgb.width());
    for (int y = 0; y < std::min(h, rgb.height()); ++y) {
      std::memcpy(fitted_.data() + static_cast<size_t>(y) * w, rgb.constScanLine(y),
                  static_cast<size_t>(cw) * sizeof(uint32_t));
    }
    pixels = fitted_.data();
  }
  return writer_.addFrame(pixels, stride, why);
}

bool MovieRecorder::stop(std::string* why) {
  if (!recording()) {
    if (why) *why = "no movie is being recorded";
    return false;
  }
  const bool ok = writer_.finish(why);
  emit recordingChanged(false);
  return ok;
}

}  // namespace tumbits
