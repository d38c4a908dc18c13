/*
 * Shows how the selected Tumbit's genome came about, as a table of its ancestors with a colour
 * strip for the chosen row. A timer and tool commands call refresh, which compares the selected
 * genome's id with the one last shown and rebuilds the rows only when it differs. Choosing a row
 * leads to showAncestor, which looks the genome up again by the id in that row, as the history may
 * have dropped it since.
 */
#include "dialogs/lineage_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/model.h"
#include "dialogs/colony_names.h"
#include "dialogs/gene_viewer_dialog.h"
#include "genetics/lineage_history.h"

namespace tumbits {
namespace {

// The order must match the header labels set in the constructor; the last enumerator is the number
// of columns.
enum Column {
  StepColumn,
  CycleColumn,
  HowColumn,
  ColonyColumn,
  SlotColumn,
  IdColumn,
  OtherParentColumn,
  Columns
};

QString how(const LineageEvent& e) {
  static const char* const origins[kLineageOrigins] = {
      "start",        "loaded", "Randomize",   "timed breeding",
      "hit breeding", "tool",   "Gene Viewer", "other"};
  static const char* const operators[kLineageOperators] = {
      "new genes", "copy", "crossover",     "mating",
      "mutation",  "zap",  "transposition", "recruitment"};
  // As unsigned numbers, negative values also fail the range tests below. An origin out of range
  // reads as the last text, "other", and an operator out of range as the first, "new genes".
  const auto o = static_cast<unsigned>(e.origin);
  const auto op = static_cast<unsigned>(e.op);
  return QString("%1: %2").arg(origins[o < kLineageOrigins ? o : kLineageOrigins - 1],
                               operators[op < kLineageOperators ? op : 0]);
}

}  // namespace

LineageDialog::LineageDialog(Model& m, HistorySource history, QWidget* parent)
    : ToolDialog(m, ToolWindow::Lineage, parent), history_(std::move(history)) {
  setWindowTitle("Lineage");
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel;
  heading_->setToolTip("The Tumbit picked with the Pick tool and the id of its genome");
  layout->addWidget(heading_);

  rows_ = new QTreeWidget;
  rows_->setColumnCount(Columns);
  rows_->setHeaderLabels(
      {"Back", "Cycle", "How it was made", "Colony", "Slot", "Genome", "Other parent"});
  rows_->setRootIsDecorated(false);
  rows_->setUniformRowHeights(true);
  rows_->setAlternatingRowColors(true);
  rows_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  rows_->setToolTip(
      "The line of descent, newest first: each row made the genome of the row above it.\n"
      "Pick a row to see that ancestor's genome.");
  rows_->setMinimumSize(520, 260);
  layout->addWidget(rows_, 1);

  stripView_ = new QLabel;
  stripView_->setFixedHeight(32);
  stripView_->setMinimumWidth(400);
  stripView_->setFrameShape(QFrame::Box);
  stripView_->setToolTip(
      "The genome as a colour strip: each pixel is three gene bytes (red, green, blue)");
  layout->addWidget(stripView_);
  stripCaption_ = new QLabel;
  layout->addWidget(stripCaption_);

  // Fires for mouse, keyboard and setCurrentItem alike, so the strip follows the current row
  // however it was chosen.
  connect(rows_, &QTreeWidget::currentItemChanged, this, [this] { showAncestor(); });
  timer_ = new QTimer(this);
  // The selection and its genome can change without a call to this dialog, so it looks for itself
  // every 400 ms.
  timer_->setInterval(400);
  connect(timer_, &QTimer::timeout, this, [this] { refresh(); });
  timer_->start();
  reinitialise();
}

// The command's number does not matter; refresh finds out whether anything changed.
void LineageDialog::toolCommand(int) {
  refresh();
}

void LineageDialog::reinitialise() {
  // Forgetting the shown id makes refresh rebuild the rows for a genome it has already shown.
  shownId_ = 0;
  shownTaken_ = 0;
  refresh();
}

void LineageDialog::refresh() {
  const Model& m = model();
  const LineageHistory& h = history_();
  const Tumbit& t = m.tumbits[m.world.selectedTumbit];
  const LineageId id = lineageIdOf(m, t);
  if (id == shownId_ && h.taken() == shownTaken_) return;
  const bool sameTumbit = id == shownId_;
  shownId_ = id;
  shownTaken_ = h.taken();
  // New events do not alter the descent of a genome already listed, so the rows stay and with them
  // the user's chosen row and scroll position.
  if (sameTumbit) return;

  const QString colony = t.colony < kColonies ? colonyCaption(t.colony) : QString("no colony");
  heading_->setText(QString("Tumbit in slot %1, %2, genome %3").arg(t.slot).arg(colony).arg(id));
  const std::vector<LineageEvent> line = h.ancestry(id, kMaxRows);
  rows_->clear();
  QList<QTreeWidgetItem*> items;
  // k is the number of steps back: row 0 is the event that made the selected genome itself, row 1
  // the one that made its parent.
  for (size_t k = 0; k < line.size(); ++k) {
    const LineageEvent& e = line[k];
    auto* item = new QTreeWidgetItem;
    item->setText(StepColumn, QString::number(k));
    item->setText(CycleColumn, QString::number(e.cycle));
    item->setText(HowColumn, how(e));
    item->setText(ColonyColumn, e.colony < kColonies ? colonyName(e.colony) : QString("-"));
    item->setText(SlotColumn, QString::number(e.slot));
    item->setText(IdColumn, QString::number(e.child));
    // An id of 0 means no second parent, and the cell stays blank.
    item->setText(OtherParentColumn, e.parent2 != 0 ? QString::number(e.parent2) : QString());
    item->setData(IdColumn, Qt::UserRole, QVariant::fromValue<qulonglong>(e.serial));
    for (int c = 0; c < Columns; ++c) {
      if (c != HowColumn) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    items.append(item);
  }
  rows_->addTopLevelItems(items);
  if (line.empty()) {
    stripCaption_->setText(h.forgotten() > 0 || id != 0
                               ? "Nothing of this genome's line is kept any more."
                               : "The lineage record is off.");
  } else if (line.back().parent1 != 0) {
    stripCaption_->setText(QString("The line goes on before step %1; older events were "
                                   "not kept.")
                               .arg(line.size() - 1));
  }
  if (!items.empty()) rows_->setCurrentItem(items.front());
  // Needed for an empty list, where no row becomes current and the old strip must go; showAncestor
  // then returns before it touches the caption set above.
  showAncestor();
}

void LineageDialog::showAncestor() {
  const QTreeWidgetItem* item = rows_->currentItem();
  const LineageRecord* r = lineage(model());
  strip_ = QImage();
  if (!item || !r) {
    stripView_->clear();
    return;
  }
  const LineageHistory& h = history_();
  // The text of the id cell is the lookup key, so that column has to stay a plain number.
  const LineageEvent* e = h.find(item->text(IdColumn).toUInt());
  // The event and its genome are kept separately: an event may still be found when its genes are
  // gone, and both cases end in the same caption.
  const uint8_t* genes = e ? lineageGenome(*r, *e) : nullptr;
  if (!genes) {
    stripView_->clear();
    stripCaption_->setText(
        QString("Genome %1 was not kept: the window keeps only the newest genomes.")
            .arg(item->text(IdColumn)));
    return;
  }
  int count = 0;
  strip_ = genePicture(genes, e->genomeLength, &count);
  // The picture is cut to its first count pixels of one row, at least 1 wide so that it is never
  // empty, and stretched to fill the label; the 2 leaves room for the frame. strip_ itself stays
  // unscaled.
  stripView_->setPixmap(
      QPixmap::fromImage(strip_.copy(0, 0, std::max(count, 1), 1)
                             .scaled(stripView_->width() - 2, stripView_->height() - 2)));
  stripCaption_->setText(QString("Genome %1: %2 gene bytes, made at cycle %3 (%4)")
                             .arg(e->child)
                             .arg(e->genomeLength)
                             .arg(e->cycle)
                             .arg(how(*e)));
}

}  // namespace tumbits
