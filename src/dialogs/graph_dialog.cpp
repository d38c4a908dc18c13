#include "dialogs/graph_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QScrollBar>

#include "core/graph_history.h"
#include "core/model.h"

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
      horizontal_(new QScrollBar(Qt::Horizontal)),
      vertical_(new QScrollBar(Qt::Vertical)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  canvas_->setMinimumSize(150, 90);
  canvas_->installEventFilter(this);
  canvas_->setAttribute(Qt::WA_OpaquePaintEvent);
  grid->addWidget(canvas_, 0, 0);
  grid->addWidget(vertical_, 0, 1);
  grid->addWidget(horizontal_, 1, 0);
  resize(640, 340);

  horizontal_->setSingleStep(50);
  horizontal_->setPageStep(200);
  vertical_->setRange(1, 640);
  vertical_->setSingleStep(1);
  vertical_->setPageStep(10);
  connect(horizontal_, &QScrollBar::valueChanged, this, [this](int v) {
    model().graph.graphOffset = static_cast<uint16_t>(v);
    showTitle();
    canvas_->update();
  });
  connect(vertical_, &QScrollBar::valueChanged, this, [this](int v) {
    model().graph.graphZoom = static_cast<uint16_t>(641 - v);
    showTitle();
    replot();
  });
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
  showTitle();
  canvas_->update(QRect((i - g.graphOffset) * kPixel, 0, kPixel, rows_ * kPixel));
}

bool GraphDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == canvas_) {
    if (event->type() == QEvent::Paint) {
      QPainter p(canvas_);
      p.fillRect(canvas_->rect(), Qt::white);
      const int offset = model().graph.graphOffset;
      p.drawImage(QRect(0, 0, columns_ * kPixel, rows_ * kPixel), picture_,
                  QRect(offset, 0, columns_, rows_));
      return true;
    }
    if (event->type() == QEvent::Resize) {
      // A resized window shows as many entries and rows as now fit.
      reinitialise();
    }
  }
  return ToolDialog::eventFilter(watched, event);
}

}  // namespace tumbits
