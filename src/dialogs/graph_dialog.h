#pragma once
// The Graph: the colony mean scores recorded at every ranking, plotted as
// dots, scrolled through horizontally and zoomed on the score axis.

#include <QImage>
#include <QString>

#include "dialogs/tool_dialog.h"

class QScrollBar;

namespace tumbits {

struct GraphHistory;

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void computeGeometry();
  void replot();
  void plotEntry(int i);
  void showTitle();

  QWidget* canvas_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  QImage picture_;
  int columns_ = 0;
  int rows_ = 0;
  double scaleY_ = 0.0;
};

}  // namespace tumbits
