// The window's movie: File, Record Movie... asks for the file, the rate and
// the cycles per frame and records the view; File, Stop Recording finishes
// the file. While it records, a red "REC" with the frame count sits at the
// right of the menu bar, which is always shown.

#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include "commands/command_ids.h"
#include "dialogs/movie_dialog.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/movie_recorder.h"
#include "ui/qt_platform.h"
#include "ui/world_view.h"

namespace tumbits {
namespace {

constexpr int kIndicatorRefreshMs = 250;

}  // namespace

void MainWindow::installMovie() {
  movie_ = new MovieRecorder(
      [this]() -> const QImage& {
        // Inside a held Fast batch, or after a frame that brought half of
        // it up, the picture is behind the surface: it is brought up to it
        // whole for the frame (the tiles it writes are repainted with the
        // next frame).
        if (platform_->pictureStale() || view_->pictureBehind()) {
          const bool holding = platform_->holding();
          platform_->setHold(false);
          view_->refreshView();
          if (holding) platform_->setHold(true);
        }
        return platform_->picture();
      },
      this);
  movie_->ask = [this](MovieRequest& r) {
    MovieDialog dialog(r, this);
    if (whilePaused([&] { return dialog.exec(); }) != QDialog::Accepted) return false;
    r = dialog.request();
    return true;
  };

  recordingIndicator_ = new QLabel(this);
  recordingIndicator_->setObjectName("RecordingIndicator");
  recordingIndicator_->setStyleSheet(
      "QLabel { color: white; background: #c00000; font-weight: "
      "bold; padding: 1px 6px; border-radius: 3px; }");
  recordingIndicator_->setAlignment(Qt::AlignCenter);
  // Room for any count, so the menu bar need not make room as it grows.
  QFont bold = recordingIndicator_->font();
  bold.setBold(true);
  recordingIndicator_->setMinimumWidth(
      QFontMetrics(bold).horizontalAdvance(QStringLiteral("\u25cf REC 00000000")) + 16);
  recordingIndicator_->hide();
  menuBar()->setCornerWidget(recordingIndicator_, Qt::TopRightCorner);
  auto* refresh = new QTimer(this);
  refresh->setInterval(kIndicatorRefreshMs);
  auto showFrames = [this] {
    recordingIndicator_->setText(QStringLiteral("\u25cf REC %1").arg(movie_->frames()));
  };
  connect(refresh, &QTimer::timeout, this, showFrames);

  connect(movie_, &MovieRecorder::recordingChanged, this, [this, refresh, showFrames](bool on) {
    run_->afterPass = on ? std::function<void()>([this] { movie_->afterPass(); }) : nullptr;
    menu_->setEnabled(cmd::kRecordMovie, !on);
    menu_->setEnabled(cmd::kStopRecording, on);
    recordingIndicator_->setToolTip(on ? QStringLiteral("Recording %1 frames a second, one every "
                                                        "%2 cycles, to %3")
                                             .arg(movie_->request().framesPerSecond)
                                             .arg(movie_->request().cyclesPerFrame)
                                             .arg(movie_->request().path)
                                       : QString());
    showFrames();
    recordingIndicator_->setVisible(on);
    menuBar()->adjustSize();
    if (on) {
      refresh->start();
    } else {
      refresh->stop();
    }
  });
  // Queued: a frame fails inside a batch of passes, the box opens after it.
  connect(
      movie_, &MovieRecorder::failed, this,
      [this](const QString& why) {
        QMessageBox box(QMessageBox::Warning, "Record Movie",
                        QStringLiteral("The recording stopped: %1 could not be written: %2")
                            .arg(movie_->request().path, why),
                        QMessageBox::Ok, this);
        whilePaused([&] { return box.exec(); });
      },
      Qt::QueuedConnection);

  dispatcher_.route(cmd::kRecordMovie, [this] { recordMovie(); });
  dispatcher_.route(cmd::kStopRecording, [this] { stopRecording(); });
  menu_->setEnabled(cmd::kStopRecording, false);
  // Leaving the program finishes the movie rather than lose it.
  exitHooks.push_back([this] {
    if (movie_->recording()) stopRecording();
  });
}

void MainWindow::recordMovie() {
  if (movie_->recording()) return;
  static MovieRequest last = defaultMovieRequest();
  MovieRequest r = last;
  if (!movie_->ask || !movie_->ask(r) || r.path.isEmpty()) return;
  last = r;
  std::string why;
  if (!movie_->start(r, &why)) {
    QMessageBox box(
        QMessageBox::Warning, "Record Movie",
        QStringLiteral("%1 could not be written: %2").arg(r.path, QString::fromStdString(why)),
        QMessageBox::Ok, this);
    whilePaused([&] { return box.exec(); });
  }
}

void MainWindow::stopRecording() {
  if (!movie_->recording()) return;
  std::string why;
  if (!movie_->stop(&why)) {
    QMessageBox box(QMessageBox::Warning, "Stop Recording",
                    QStringLiteral("%1 could not be written: %2")
                        .arg(movie_->request().path, QString::fromStdString(why)),
                    QMessageBox::Ok, this);
    whilePaused([&] { return box.exec(); });
  }
}

}  // namespace tumbits
