/*
 * Asks for the file, the playing speed and the cycles per frame of a movie, and hands them back as
 * a MovieRequest. The caller passes the starting values to the constructor, runs the dialog and
 * reads request() after it was accepted; nothing is recorded or written here.
 */
#include "dialogs/movie_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tumbits {

MovieRequest defaultMovieRequest() {
  MovieRequest r;
  // The quoted parts are literal text; unquoted, letters such as the m and s in the name would be
  // replaced by parts of the time. The time runs to the second, so recordings started in different
  // seconds get different names.
  r.path = QDir::home().filePath(
      QDateTime::currentDateTime().toString("'tumbits-'yyyyMMdd-HHmmss'.mp4'"));
  return r;
}

MovieDialog::MovieDialog(const MovieRequest& start, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Record Movie");
  setObjectName("RecordMovie");
  auto* form = new QFormLayout(this);

  path_ = new QLineEdit(start.path, this);
  path_->setMinimumWidth(320);
  path_->setToolTip("The MP4 file the movie is written to; it appears once the recording stops");
  auto* browse = new QPushButton("&Browse...", this);
  browse->setToolTip("Choose the MP4 file in a file dialog");
  connect(browse, &QPushButton::clicked, this, &MovieDialog::browse);
  auto* row = new QHBoxLayout;
  row->addWidget(path_);
  row->addWidget(browse);
  // A row of two widgets has no buddy of its own: the label is given one.
  auto* fileLabel = new QLabel("&File:", this);
  fileLabel->setBuddy(path_);
  form->addRow(fileLabel, row);

  fps_ = new QSpinBox(this);
  fps_->setRange(1, 120);
  fps_->setValue(start.framesPerSecond);
  fps_->setToolTip("How many frames a second the movie plays");
  form->addRow("Frames per &second:", fps_);

  cycles_ = new QSpinBox(this);
  // The range comes before the value because a spin box clamps to its current range, by default 0
  // to 99: a start value of 500 set first would become 99.
  cycles_->setRange(1, kMaxCyclesPerFrame);
  cycles_->setValue(start.cyclesPerFrame);
  cycles_->setToolTip(
      "Cycles run between two frames: one frame of the view as it is after every so many cycles, "
      "whatever the speed");
  form->addRow("&Cycles per frame:", cycles_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("&Record");
  buttons->button(QDialogButtonBox::Ok)
      ->setToolTip("Start recording; File, Stop Recording ends the movie");
  buttons->button(QDialogButtonBox::Cancel)->setToolTip("Close the dialog and record nothing");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

MovieRequest MovieDialog::request() const {
  MovieRequest r;
  // Blanks around a typed or pasted path are dropped, so a field of blanks gives an empty path.
  r.path = path_->text().trimmed();
  r.framesPerSecond = fps_->value();
  r.cyclesPerFrame = cycles_->value();
  return r;
}

void MovieDialog::browse() {
  const QString chosen = QFileDialog::getSaveFileName(this, "Record Movie", path_->text(),
                                                      "MP4 movies (*.mp4);;All files (*)");
  // A cancelled file dialog answers with an empty string, and the path already in the field is
  // kept.
  if (!chosen.isEmpty()) path_->setText(chosen);
}

}  // namespace tumbits
