#pragma once
// An MP4 file made of pictures of one fixed size, encoded with FFmpeg's
// libraries: H.264 when the installed libavcodec has an encoder for it,
// else MPEG-4 part 2. The pictures come as rows of 0x00RRGGBB pixels (the
// world surface's format; the top byte is ignored), are converted to
// yuv420p, and an odd width or height is padded to an even one by
// repeating the last column or row.
//
// The file is written beside its target under a temporary name and takes
// the target's name only once the encoder has been drained and the
// container closed: a recording that failed, or was never finished, leaves
// no file and the old one (if any) as it was. Every failure is returned
// with a reason; the writer is then closed and ignores further frames.

#include <cstdint>
#include <memory>
#include <string>

namespace tumbits {

class MovieWriter {
 public:
  static constexpr int kMinSide = 2;
  // Far beyond any screen; H.264's own limit is higher.
  static constexpr int kMaxSide = 8192;
  static constexpr int kMinFps = 1;
  static constexpr int kMaxFps = 120;

  MovieWriter();
  ~MovieWriter();  // abandons a recording that was not finished
  MovieWriter(const MovieWriter&) = delete;
  MovieWriter& operator=(const MovieWriter&) = delete;

  // Starts a movie of width x height pictures shown fps a second.
  bool open(const std::string& path, int width, int height, int fps, std::string* why);
  // One picture: height rows of width pixels, stride pixels apart.
  bool addFrame(const uint32_t* pixels, int stride, std::string* why);
  // Drains the encoder, closes the container and gives the file its name.
  bool finish(std::string* why);
  // Stops without a file: the temporary one is removed.
  void abandon();

  bool isOpen() const;
  int64_t frames() const;
  // The picture size given to open() and the encoded (even) one.
  int width() const;
  int height() const;
  int encodedWidth() const;
  int encodedHeight() const;
  // "libx264" or "mpeg4".
  std::string encoderName() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace tumbits
