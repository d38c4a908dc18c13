#pragma once
// "Record Movie": where the movie goes, how fast it plays and how many
// cycles pass between two of its frames.

#include <QDialog>
#include <QString>

class QLineEdit;
class QSpinBox;

namespace tumbits {

struct MovieRequest {
  QString path;
  int framesPerSecond = 30;
  int cyclesPerFrame = 10;
};

class MovieDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxCyclesPerFrame = 1000000;

  MovieDialog(const MovieRequest& start, QWidget* parent);
  MovieRequest request() const;

  QLineEdit* pathEdit() const { return path_; }
  QSpinBox* fpsBox() const { return fps_; }
  QSpinBox* cyclesBox() const { return cycles_; }

 private:
  void browse();

  QLineEdit* path_;
  QSpinBox* fps_;
  QSpinBox* cycles_;
};

// The last request, or the defaults with a file name of today in the home
// folder, for the next recording of this session.
MovieRequest defaultMovieRequest();

}  // namespace tumbits
