#pragma once
// The Graph: the colony mean scores recorded at every ranking, plotted as
// dots, scrolled through horizontally and zoomed on the score axis.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

#include "dialogs/tool_dialog.h"

class QScrollBar;
class QTimer;

namespace tumbits {

struct GraphHistory;
class GraphRecorder;

// A labelled mark on an axis: its value and its pixel along the axis.
struct GraphTick {
  int value = 0;
  int at = 0;
};

// "Graph Dialog.  " and the generations and score range shown.
QString graphTitle(const GraphHistory& g, int columns);

class GraphDialog : public ToolDialog {
  Q_OBJECT
 public:
  static constexpr int kNewPoint = 2;

  GraphDialog(Model& m, QWidget* parent);

  // 2: a point was recorded.
  void notify(int command);
  void reinitialise() override;

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const QImage& picture() const { return picture_; }
  QScrollBar* horizontal() const { return horizontal_; }
  QScrollBar* vertical() const { return vertical_; }
  // The picture row of a score at the current zoom.
  int rowOf(int score) const;
  // The whole run's history kept beside the 1000 entries (the main window
  // owns it and reads it every frame); null when there is none.
  void setRecorder(GraphRecorder* r) { recorder_ = r; }
  // Where the context menu's saves go; by default a file dialog. An empty
  // answer is a cancel.
  std::function<QString(const QString& caption, const QString& filter)> choosePath;
  // The saves of the context menu; false with the reason when not written.
  bool saveHistory(const QString& path, QString* why);
  bool savePicture(const QString& path, QString* why);
  // The context menu: the two saves and the whole-history switch.
  void showContextMenu(QPoint global);

  // The marks of the score axis (top to bottom) and the time axis.
  std::vector<GraphTick> scoreTicks();
  std::vector<GraphTick> timeTicks();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void computeGeometry();
  void replot();
  void plotEntry(int i);
  void showTitle();
  // The caption and the repaint of the points plotted since the last frame.
  void flush();

  void paintScoreAxis();
  void paintTimeAxis();

  GraphRecorder* recorder_ = nullptr;
  QWidget* canvas_;
  QWidget* scoreAxis_;
  QWidget* timeAxis_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  QImage picture_;
  int columns_ = 0;
  int rows_ = 0;
  double scaleY_ = 0.0;
  static constexpr int kFrameMs = 16;
  // Ticks at frame rate while the Graph is open: a point's notice runs inside
  // the cycle, where nothing may be allocated or posted, so it only plots the
  // dot and widens the stale strip.
  QTimer* frame_ = nullptr;
  int dirtyFrom_ = 1000;
  int dirtyTo_ = -1;
  // What the time axis was last drawn for (its marks follow the page and
  // the scroll position, not the points).
  long axisShownFor_ = -1;
};

}  // namespace tumbits
