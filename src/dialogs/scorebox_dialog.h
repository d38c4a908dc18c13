#pragma once
// The Scorebox: the running ("Curr") and last bred ("Last") mean score of
// each colony, and the selected Tumbit's score and body icon.

#include "dialogs/tool_dialog.h"

class QLabel;
class QTimer;

namespace tumbits {

class ScoreboxDialog : public ToolDialog {
  Q_OBJECT
 public:
  static constexpr int kRefresh = 105;
  static constexpr int kLastGreen = 200;  // 201 Red, 202 Blue

  ScoreboxDialog(Model& m, QWidget* parent);

  // 105: recompute the running means; 200..202: take one colony's last
  // mean. Both only mark the texts stale: they are written at the next
  // frame, whatever number of notices came in between.
  void notify(int command);
  // Writes the stale texts now (what the frame timer does).
  void showPending();
  void reinitialise() override;
  int iconPosition() const { return iconX_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  void refresh();
  void showCurrent();
  // Ticks at frame rate while the Scorebox is open; notices run inside the
  // cycle, where nothing may be allocated or posted, so they set flags only.
  QTimer* frame_ = nullptr;
  bool currentPending_ = false;
  // The "Last" numbers taken at each breeding, shown with the next texts.
  int16_t lastShown_[3] = {};
  bool lastPending_ = false;
  QLabel* current_[3] = {};
  QLabel* last_[3] = {};
  QLabel* selected_ = nullptr;
  int iconX_ = 0;
  int iconDrawn_ = -1;
};

}  // namespace tumbits
