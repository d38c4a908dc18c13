#include "dialogs/graph_dialog.h"

#include <QAction>
#include <QBuffer>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "core/graph_history.h"
#include "core/model.h"
#include "core/safe_file.h"
#include "dialogs/graph_export.h"

namespace tumbits {
namespace {

constexpr QRgb kDotColours[3] = {qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)};
constexpr int kPixel = 3;  // every entry and row is shown three pixels wide

}  // namespace

QString graphTitle(const GraphHistory& g, int columns) {
  const int range = 32000 / (g.graphZoom ? g.graphZoom : 1);
  const long from = g.graphOffset + 1000L * g.graphPage;
  long to = from + columns;
  const long last = 1000L * g.graphPage + g.graphCount;
  if (from < last && last < to) to = last;
  return QString("%1  Generation: %2 to %3.  Score: - %4 to %5")
      .arg("Graph Dialog.  ")
      .arg(from)
      .arg(to)
      .arg(range)
      .arg(range);
}

GraphDialog::GraphDialog(Model& m, QWidget* parent)
    : ToolDialog(m, ToolWindow::Graph, parent),
      canvas_(new QWidget),
      scoreAxis_(new QWidget),
      timeAxis_(new QWidget),
      horizontal_(new QScrollBar(Qt::Horizontal)),
      vertical_(new QScrollBar(Qt::Vertical)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  canvas_->setMinimumSize(150, 90);
  canvas_->installEventFilter(this);
  canvas_->setAttribute(Qt::WA_OpaquePaintEvent);
  // The axes sit beside and below the plot, which keeps its own size: the
  // score scale at the left, the breedings below, and the key at the foot.
  scoreAxis_->setObjectName(QStringLiteral("scoreAxis"));
  scoreAxis_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-32000")) + 10);
  scoreAxis_->installEventFilter(this);
  timeAxis_->setObjectName(QStringLiteral("timeAxis"));
  timeAxis_->setFixedHeight(fontMetrics().height() + 6);
  timeAxis_->installEventFilter(this);
  scoreAxis_->setToolTip(
      QStringLiteral("Mean score of each colony's members (zoom with the right-hand bar)"));
  timeAxis_->setToolTip(
      QStringLiteral("Rankings: one entry at every timed breeding (scroll with the bar below)"));
  canvas_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(canvas_, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { showContextMenu(canvas_->mapToGlobal(at)); });
  choosePath = [this](const QString& caption, const QString& filter) {
    // A file dialog is a modal window: the run waits while it is open.
    return QFileDialog::getSaveFileName(this, caption, QString(), filter);
  };
  canvas_->setToolTip(QStringLiteral(
      "One dot per colony at every ranking; right-click to save the history or the picture"));
  auto* legend =
      new QLabel(QStringLiteral("<span style='color:#00c000'>&#9632;</span> Green &nbsp; "
                                "<span style='color:#ff0000'>&#9632;</span> Red &nbsp; "
                                "<span style='color:#0000ff'>&#9632;</span> Blue &nbsp;&nbsp; "
                                "mean score (up) at each ranking (across)"));
  legend->setObjectName(QStringLiteral("legend"));
  legend->setContentsMargins(6, 2, 6, 2);
  grid->addWidget(scoreAxis_, 0, 0);
  grid->addWidget(canvas_, 0, 1);
  grid->addWidget(vertical_, 0, 2);
  grid->addWidget(timeAxis_, 1, 1);
  grid->addWidget(horizontal_, 2, 1);
  grid->addWidget(legend, 3, 0, 1, 3);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(1, 1);
  resize(700, 400);

  horizontal_->setToolTip(QStringLiteral("Scrolls the plot along the rankings"));
  vertical_->setToolTip(QStringLiteral("Zooms the score axis in (up) or out (down)"));
  horizontal_->setSingleStep(50);
  horizontal_->setPageStep(200);
  vertical_->setRange(1, 640);
  vertical_->setSingleStep(1);
  vertical_->setPageStep(10);
  connect(horizontal_, &QScrollBar::valueChanged, this, [this](int v) {
    model().graph.graphOffset = static_cast<uint16_t>(v);
    showTitle();
    canvas_->update();
    timeAxis_->update();
  });
  connect(vertical_, &QScrollBar::valueChanged, this, [this](int v) {
    model().graph.graphZoom = static_cast<uint16_t>(641 - v);
    showTitle();
    replot();
  });
  frame_ = new QTimer(this);
  frame_->setInterval(kFrameMs);
  connect(frame_, &QTimer::timeout, this, &GraphDialog::flush);
  frame_->start();
  reinitialise();
}

void GraphDialog::computeGeometry() {
  columns_ = std::max(1, canvas_->width() / kPixel);
  rows_ = std::max(1, canvas_->height() / kPixel);
  GraphHistory& g = model().graph;
  const int maxOffset = std::max(0, GraphHistory::kEntries - columns_);
  const QSignalBlocker hb(horizontal_), vb(vertical_);
  horizontal_->setRange(0, maxOffset);
  if (g.graphOffset > maxOffset) g.graphOffset = static_cast<uint16_t>(maxOffset);
  horizontal_->setValue(g.graphOffset);
  if (g.graphZoom < 1 || g.graphZoom > 640) g.graphZoom = 32;
  vertical_->setValue(641 - g.graphZoom);
}

int GraphDialog::rowOf(int score) const {
  return static_cast<int>(score * scaleY_ + rows_ / 2);
}

void GraphDialog::plotEntry(int i) {
  const GraphHistory& g = model().graph;
  for (int c = 0; c < 3; ++c) {
    const int y = rowOf(g.entries[i][c]);
    if (y >= 0 && y < picture_.height()) picture_.setPixel(i, y, kDotColours[c]);
  }
}

void GraphDialog::replot() {
  const GraphHistory& g = model().graph;
  scaleY_ = g.graphZoom * (-1.0) * rows_ / 64000.0;
  picture_ = QImage(GraphHistory::kEntries, rows_, QImage::Format_RGB32);
  picture_.fill(Qt::white);
  for (int i = 0; i < g.graphCount; ++i) plotEntry(i);
  canvas_->update();
  scoreAxis_->update();
  timeAxis_->update();
}

void GraphDialog::showTitle() {
  setWindowTitle(graphTitle(model().graph, columns_));
}

void GraphDialog::reinitialise() {
  model().graph.pageTurned = false;
  computeGeometry();
  replot();
  showTitle();
}

void GraphDialog::notify(int command) {
  if (command != kNewPoint) return;
  GraphHistory& g = model().graph;
  if (g.pageTurned) {
    g.pageTurned = false;
    const QSignalBlocker hb(horizontal_);
    horizontal_->setValue(0);
  }
  if (g.graphCount == 0) return;
  const int i = g.graphCount - 1;
  plotEntry(i);
  // In Fast speed points come hundreds of times a second: the dot goes into
  // the picture at once (nothing is lost when the page turns), while the
  // caption and the repaint wait for the next frame.
  dirtyFrom_ = std::min(dirtyFrom_, i);
  dirtyTo_ = std::max(dirtyTo_, i);
}

void GraphDialog::flush() {
  if (dirtyFrom_ > dirtyTo_) return;
  const GraphHistory& g = model().graph;
  const int offset = g.graphOffset;
  showTitle();
  const long axisFor = 1000L * g.graphPage + offset;
  if (axisFor != axisShownFor_) {
    axisShownFor_ = axisFor;
    timeAxis_->update();
  }
  canvas_->update(QRect((dirtyFrom_ - offset) * kPixel, 0, (dirtyTo_ - dirtyFrom_ + 1) * kPixel,
                        rows_ * kPixel));
  dirtyFrom_ = GraphHistory::kEntries;
  dirtyTo_ = -1;
}

bool GraphDialog::saveHistory(const QString& path, QString* why) {
  std::string reason;
  const bool ok =
      writeFileReplacing(path.toStdString(), graphCsv(model().graph, recorder_), &reason);
  if (!ok && why) *why = QString::fromStdString(reason);
  return ok;
}

bool GraphDialog::savePicture(const QString& path, QString* why) {
  // The plot with its axes and key, as the window shows it.
  const QImage picture = grab().toImage();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) {
    if (why) *why = QStringLiteral("the picture could not be encoded");
    return false;
  }
  std::string reason;
  const bool ok = writeFileReplacing(path.toStdString(),
                                     std::string_view(bytes.constData(), bytes.size()), &reason);
  if (!ok && why) *why = QString::fromStdString(reason);
  return ok;
}

void GraphDialog::showContextMenu(QPoint global) {
  // The menu runs an event loop of its own, in which the window may be
  // closed (and deleted) all the same: the menu is not one of its children,
  // and nothing of the window is touched once it has gone.
  const QPointer<GraphDialog> self(this);
  QMenu menu;
  QAction* csv = menu.addAction(QStringLiteral("Save History as CSV..."));
  menu.addAction(QStringLiteral("Save Picture as PNG..."));
  QAction* whole = menu.addAction(QStringLiteral("Keep the Whole Run's History"));
  whole->setCheckable(true);
  whole->setEnabled(recorder_ != nullptr);
  whole->setChecked(recorder_ != nullptr && recorder_->on());
  whole->setToolTip(
      QStringLiteral("Beside the 1000 entries shown, keep every ranking from now on"));
  QAction* chosen = menu.exec(global);
  if (chosen == nullptr || self.isNull()) return;
  if (chosen == whole) {
    recorder_->setOn(whole->isChecked(), model().graph);
    return;
  }
  const bool isCsv = chosen == csv;
  const QString path = choosePath ? choosePath(isCsv ? QStringLiteral("Save History as CSV")
                                                     : QStringLiteral("Save Picture as PNG"),
                                               isCsv ? QStringLiteral("CSV files (*.csv)")
                                                     : QStringLiteral("PNG pictures (*.png)"))
                                  : QString();
  if (path.isEmpty()) return;
  QString why;
  if (!(isCsv ? saveHistory(path, &why) : savePicture(path, &why))) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("%1 was not written: %2").arg(path, why));
  }
}

std::vector<GraphTick> GraphDialog::scoreTicks() {
  // Five ticks: the top and bottom of the range shown, its halves and zero.
  const int range = 32000 / std::max<int>(1, model().graph.graphZoom);
  std::vector<GraphTick> out;
  for (int v : {range, range / 2, 0, -range / 2, -range}) {
    out.push_back({v, std::clamp(rowOf(v), 0, rows_ - 1) * kPixel + kPixel / 2});
  }
  return out;
}

std::vector<GraphTick> GraphDialog::timeTicks() {
  // A tick every 50 entries (the line step of the bar), numbered as the
  // caption numbers them: the page's thousands plus the entry.
  const GraphHistory& g = model().graph;
  std::vector<GraphTick> out;
  const int first = (g.graphOffset + 49) / 50 * 50;
  for (int i = first; i < g.graphOffset + columns_; i += 50) {
    out.push_back({static_cast<int>(1000L * g.graphPage + i), (i - g.graphOffset) * kPixel});
  }
  return out;
}

void GraphDialog::paintScoreAxis() {
  QPainter p(scoreAxis_);
  p.fillRect(scoreAxis_->rect(), palette().window());
  p.setPen(palette().windowText().color());
  const int w = scoreAxis_->width();
  const int h = fontMetrics().height();
  for (const GraphTick& t : scoreTicks()) {
    p.drawLine(w - 5, t.at, w - 1, t.at);
    const int top = std::clamp(t.at - h / 2, 0, std::max(0, rows_ * kPixel - h));
    p.drawText(QRect(0, top, w - 7, h), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(t.value));
  }
}

void GraphDialog::paintTimeAxis() {
  axisShownFor_ = 1000L * model().graph.graphPage + model().graph.graphOffset;
  QPainter p(timeAxis_);
  p.fillRect(timeAxis_->rect(), palette().window());
  p.setPen(palette().windowText().color());
  const int width = timeAxis_->width();
  for (const GraphTick& t : timeTicks()) {
    p.drawLine(t.at, 0, t.at, 3);
    const QString label = QString::number(t.value);
    const int lw = fontMetrics().horizontalAdvance(label);
    const int left = std::clamp(t.at - lw / 2, 0, std::max(0, width - lw));
    p.drawText(QRect(left, 3, lw, timeAxis_->height() - 3), Qt::AlignCenter, label);
  }
}

bool GraphDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched == scoreAxis_) {
    paintScoreAxis();
    return true;
  }
  if (event->type() == QEvent::Paint && watched == timeAxis_) {
    paintTimeAxis();
    return true;
  }
  if (watched == canvas_) {
    if (event->type() == QEvent::Paint) {
      QPainter p(canvas_);
      p.fillRect(canvas_->rect(), Qt::white);
      const int offset = model().graph.graphOffset;
      p.drawImage(QRect(0, 0, columns_ * kPixel, rows_ * kPixel), picture_,
                  QRect(offset, 0, columns_, rows_));
      // The zero line, faint, so the dots stay the picture.
      p.setPen(QColor(200, 200, 200));
      const int zero = scoreTicks()[2].at;
      p.drawLine(0, zero, columns_ * kPixel - 1, zero);
      return true;
    }
    if (event->type() == QEvent::Resize) {
      // A resized window shows as many entries and rows as now fit.
      reinitialise();
    }
    // A right click on the plot opens its menu: it must not also reach the
    // dialog, where a right click closes the window (and the menu with it,
    // while it is still showing).
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      return true;
    }
  }
  return ToolDialog::eventFilter(watched, event);
}

}  // namespace tumbits
