#pragma once
// The Lineage window: the selected Tumbit's line of descent, as far back as
// the record holds it, one row an event (its cycle, the operator, the
// colony and slot it happened in); picking a row shows that ancestor's
// genome strip where the record kept the genome.

#include <QImage>
#include <functional>

#include "dialogs/tool_dialog.h"
#include "genetics/lineage.h"

class QLabel;
class QTimer;
class QTreeWidget;

namespace tumbits {

class LineageHistory;

class LineageDialog : public ToolDialog {
  Q_OBJECT
 public:
  // `history` takes what the record has and returns the whole history; the
  // dialog asks it whenever it looks.
  using HistorySource = std::function<const LineageHistory&()>;
  LineageDialog(Model& m, HistorySource history, QWidget* parent);

  // The number of generations shown at the most.
  static constexpr int kMaxRows = 2000;

  void reinitialise() override;
  // Redraws only when the selected Tumbit or its genome changed.
  void refresh();
  void toolCommand(int command) override;

  // For the tests: the ids shown, newest first, and the shown strip.
  QTreeWidget* rows() const { return rows_; }
  const QImage& strip() const { return strip_; }
  LineageId shownId() const { return shownId_; }

 private:
  void showAncestor();

  HistorySource history_;
  QLabel* heading_ = nullptr;
  QTreeWidget* rows_ = nullptr;
  QLabel* stripView_ = nullptr;
  QLabel* stripCaption_ = nullptr;
  QTimer* timer_ = nullptr;
  QImage strip_;
  LineageId shownId_ = 0;
  uint64_t shownTaken_ = 0;
};

}  // namespace tumbits
