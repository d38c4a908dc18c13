#pragma once
// The About box: credits and a small animation, shown modally while the
// simulation waits.

#include <QDialog>

class QTimer;

namespace tumbits {

class SoundEngine;

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kFramePeriodMs = 333;

  // sounds may be null (no fanfare).
  AboutDialog(SoundEngine* sounds, QWidget* parent = nullptr);
  ~AboutDialog() override;

  // The frame counter lives as long as the program: 0 at start, left at 3
  // when a box closes, so the next opening starts with the middle frame.
  static int& frameCounter();
  // One tick of the animation: the index (0..2) of the frame it shows.
  static int advanceFrame(int& counter);
  int shownFrame() const { return shown_; }
  void tick();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void done(int result) override;

 private:
  SoundEngine* sounds_;
  QTimer* timer_;
  int shown_ = -1;
};

}  // namespace tumbits
