#pragma once
// The window's movie: the view as the window shows it, one frame when the
// recording starts and one after every so many passes of the run, at
// whatever speed it runs. A frame is encoded as it is taken (a few
// milliseconds for a full-screen view), so a run that asks for more frames
// than that allows slows down rather than drop any; the event loop still
// gets its turn between two batches of passes.

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/movie_dialog.h"
#include "movie/movie_writer.h"

namespace tumbits {

class MovieRecorder : public QObject {
  Q_OBJECT
 public:
  // The view's picture brought up to date; the movie keeps the size it
  // had when the recording started (a resized view is cropped or padded
  // with black).
  using PictureSource = std::function<const QImage&()>;

  MovieRecorder(PictureSource picture, QObject* parent);
  ~MovieRecorder() override;

  // Opens the file and takes the first frame; false with a reason.
  bool start(const MovieRequest& request, std::string* why);
  // After every pass of the run.
  void afterPass();
  // Finishes the file; false with a reason (the recording is over either way).
  bool stop(std::string* why);

  bool recording() const { return writer_.isOpen(); }
  int64_t frames() const { return writer_.frames(); }
  const MovieRequest& request() const { return request_; }

  // Asks for the file, rate and cycles per frame; false when cancelled.
  // The window installs the dialog; tests answer themselves.
  std::function<bool(MovieRequest&)> ask;

 signals:
  void recordingChanged(bool on);
  // A frame could not be written: the recording ended without a file.
  void failed(const QString& why);

 private:
  bool frame(std::string* why);

  PictureSource picture_;
  MovieWriter writer_;
  MovieRequest request_;
  int64_t passes_ = 0;
  // The picture fitted to the movie's size, when the view changed size.
  std::vector<uint32_t> fitted_;
};

}  // namespace tumbits
