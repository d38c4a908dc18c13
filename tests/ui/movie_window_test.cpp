// File, Record Movie... through the real window, offscreen: the dialog, the
// items and the indicator, a recording at Fast and its frames read back by
// a decoder; a movie that cannot be written says why and leaves nothing.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "commands/command_ids.h"
#include "dialogs/movie_dialog.h"
#include "movie_probe.h"
#include "ui/main_menu.h"
#include "ui/movie_recorder.h"
#include "ui/qt_platform.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

// Answers the modal windows that come up while it lives: fills and accepts
// the Record Movie dialog, closes message boxes and remembers their text.
class Answerer {
 public:
  explicit Answerer(MovieRequest fill) : fill_(std::move(fill)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* d = qobject_cast<MovieDialog*>(w)) {
        d->pathEdit()->setText(fill_.path);
        d->fpsBox()->setValue(fill_.framesPerSecond);
        d->cyclesBox()->setValue(fill_.cyclesPerFrame);
        d->accept();
      } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
        boxes_ << box->text();
        box->close();
      }
    });
    timer_.start();
  }
  const QStringList& boxes() const { return boxes_; }

 private:
  MovieRequest fill_;
  QTimer timer_;
  QStringList boxes_;
};

// BT.601 studio-range luma of the picture, as the encoder computes it.
double meanLuma(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      sum += 16 + (65.481 * qRed(row[x]) + 128.553 * qGreen(row[x]) + 24.966 * qBlue(row[x])) / 255;
    }
  }
  return sum / (static_cast<double>(rgb.width()) * rgb.height());
}

QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({"*.tmp"}, QDir::Files);
}

class MovieWindow : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow(11);
    w().show();
    w().startRunning();
    w().dispatch(cmd::kSingleStep);
  }
  QLabel* indicator() { return w().findChild<QLabel*>("RecordingIndicator"); }

  // Runs `passes` passes at Fast, then back to Single Step.
  void runFast(uint64_t passes) {
    RunControl& run = w().run();
    const uint64_t until = run.stepsRun() + passes;
    run.limitSteps(until);
    w().dispatch(cmd::kFast);
    QElapsedTimer clock;
    clock.start();
    while (run.stepsRun() < until && clock.elapsed() < 60000) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    w().dispatch(cmd::kSingleStep);
    run.limitSteps(UINT64_MAX);
    ASSERT_EQ(run.stepsRun(), until);
  }
};

TEST_F(MovieWindow, RecordsTheViewAtFastOneFrameEveryNCycles) {
  ASSERT_NE(indicator(), nullptr);
  EXPECT_TRUE(w().menu().isEnabled(cmd::kRecordMovie));
  EXPECT_FALSE(w().menu().isEnabled(cmd::kStopRecording));
  EXPECT_FALSE(indicator()->isVisible());

  const QString path = QDir(dir_.path()).filePath("run.mp4");
  const QSize size = w().platform().picture().size();
  {
    Answerer answer({path, 24, 5});
    w().dispatch(cmd::kRecordMovie);
    ASSERT_TRUE(w().movie().recording()) << answer.boxes().join("; ").toStdString();
  }
  EXPECT_FALSE(w().menu().isEnabled(cmd::kRecordMovie));
  EXPECT_TRUE(w().menu().isEnabled(cmd::kStopRecording));
  EXPECT_TRUE(indicator()->isVisible());
  EXPECT_TRUE(indicator()->text().contains("REC"));
  EXPECT_EQ(w().movie().frames(), 1) << "the view as it was when the recording started";

  // 50 passes, a frame every 5: most are taken inside Fast's held batches,
  // where the picture must be rebuilt for them.
  runFast(50);
  EXPECT_EQ(w().movie().frames(), 11);
  EXPECT_FALSE(QFile::exists(path)) << "the movie appears only when it is finished";
  // What the last frame saw: the view now (pass 50), rebuilt whole.
  w().view().paintView();
  const double lumaNow = meanLuma(w().platform().picture());

  w().dispatch(cmd::kStopRecording);
  EXPECT_FALSE(w().movie().recording());
  EXPECT_TRUE(w().menu().isEnabled(cmd::kRecordMovie));
  EXPECT_FALSE(w().menu().isEnabled(cmd::kStopRecording));
  EXPECT_FALSE(indicator()->isVisible());
  EXPECT_TRUE(leftovers(dir_.path()).isEmpty());

  const MovieProbe p = probeMovie(path.toStdString());
  ASSERT_TRUE(p.ok) << p.why;
  EXPECT_EQ(p.frames, 11);
  EXPECT_EQ(p.width, size.width() + size.width() % 2);
  EXPECT_EQ(p.height, size.height() + size.height() % 2);
  EXPECT_NEAR(p.fps, 24, 0.01);
  ASSERT_FALSE(p.meanLuma.empty());
  // Lossy, but a frame of another picture (a stale or black one) is far off.
  EXPECT_NEAR(p.meanLuma.back(), lumaNow, 2.0);

  // Further passes add nothing; Stop Recording again does nothing.
  runFast(10);
  w().dispatch(cmd::kStopRecording);
  EXPECT_EQ(probeMovie(path.toStdString()).frames, 11);
}

TEST_F(MovieWindow, AMovieThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  const QString folder = QDir(dir_.path()).filePath("no such folder");
  Answerer answer({QDir(folder).filePath("m.mp4"), 30, 1});
  w().dispatch(cmd::kRecordMovie);
  EXPECT_FALSE(w().movie().recording());
  ASSERT_EQ(answer.boxes().size(), 1);
  EXPECT_TRUE(answer.boxes()[0].contains("No such file or directory"))
      << answer.boxes()[0].toStdString();
  EXPECT_TRUE(answer.boxes()[0].contains("m.mp4")) << answer.boxes()[0].toStdString();
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_TRUE(leftovers(dir_.path()).isEmpty());
  EXPECT_TRUE(w().menu().isEnabled(cmd::kRecordMovie));
  EXPECT_FALSE(w().menu().isEnabled(cmd::kStopRecording));
  EXPECT_FALSE(indicator()->isVisible());
}

TEST_F(MovieWindow, AWriteThatFailsMidwayStopsTheRecordingAndSaysWhy) {
  // A link to /dev/full: the open succeeds (a device is written in place),
  // the first buffer of frames that reaches it is refused.
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const QString link = QDir(dir_.path()).filePath("full.mp4");
  ASSERT_TRUE(QFile::link("/dev/full", link));
  Answerer answer({link, 30, 1});
  w().dispatch(cmd::kRecordMovie);
  if (w().movie().recording()) runFast(300);
  // The box comes after the batch in which the frame failed, and may come a
  // turn of the event loop after the recording has stopped: wait for the box
  // itself, not for the end of the recording.
  QElapsedTimer clock;
  clock.start();
  while (answer.boxes().isEmpty() && clock.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  if (w().movie().recording()) w().dispatch(cmd::kStopRecording);
  EXPECT_FALSE(w().movie().recording());
  ASSERT_EQ(answer.boxes().size(), 1);
  EXPECT_TRUE(answer.boxes()[0].contains("No space left on device"))
      << answer.boxes()[0].toStdString();
  EXPECT_TRUE(w().menu().isEnabled(cmd::kRecordMovie));
  EXPECT_FALSE(w().menu().isEnabled(cmd::kStopRecording));
  EXPECT_FALSE(indicator()->isVisible());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(leftovers(dir_.path()).isEmpty());
}

TEST_F(MovieWindow, ClosingTheWindowFinishesTheMovie) {
  const QString path = QDir(dir_.path()).filePath("closed.mp4");
  w().movie().ask = [&](MovieRequest& r) {
    r = {path, 30, 2};
    return true;
  };
  w().dispatch(cmd::kRecordMovie);
  ASSERT_TRUE(w().movie().recording());
  runFast(6);
  for (auto& hook : w().exitHooks) hook();
  EXPECT_FALSE(w().movie().recording());
  const MovieProbe p = probeMovie(path.toStdString());
  ASSERT_TRUE(p.ok) << p.why;
  EXPECT_EQ(p.frames, 4);
}

}  // namespace
}  // namespace tumbits
