#include "dialogs/scorebox_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QTimer>

#include "behaviour/population.h"
#include "core/model.h"
#include "dialogs/artwork.h"

namespace tumbits {
namespace {

constexpr int kIconTop = 4;
constexpr int kIconArea = 40;
constexpr int kFrameMs = 16;

QLabel* number(int id) {
  auto* l = numbered(new QLabel("0"), id);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(l->fontMetrics().horizontalAdvance("-32000") + 6);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

ScoreboxDialog::ScoreboxDialog(Model& m, QWidget* parent)
    : ToolDialog(m, ToolWindow::Scorebox, parent) {
  setWindowTitle("Scorebox Dialog");
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(10);
  static const QColor kColours[3] = {QColor(0, 140, 0), QColor(200, 0, 0), QColor(0, 0, 220)};
  for (int c = 0; c < 3; ++c) {
    auto* icon = new QLabel;
    icon->setPixmap(QPixmap::fromImage(artwork::colonyIcon(c)));
    icon->setAlignment(Qt::AlignCenter);
    grid->addWidget(icon, 0, c + 1);
    current_[c] = number(101 + c);
    last_[c] = number(107 + c);
    QPalette pal = current_[c]->palette();
    pal.setColor(QPalette::WindowText, kColours[c]);
    current_[c]->setPalette(pal);
    last_[c]->setPalette(pal);
    grid->addWidget(current_[c], 1, c + 1);
    grid->addWidget(last_[c], 2, c + 1);
  }
  grid->addWidget(numbered(new QLabel("Curr"), 112), 1, 0);
  grid->addWidget(numbered(new QLabel("Last"), 113), 2, 0);
  auto* separator = numbered(new QFrame, 114);
  separator->setFrameShape(QFrame::VLine);
  separator->setFrameShadow(QFrame::Sunken);
  grid->addWidget(separator, 0, 4, 3, 1);
  selected_ = number(104);
  selected_->setAlignment(Qt::AlignCenter);
  selected_->setToolTip("The score of the selected Tumbit, whose body is shown above");
  grid->addWidget(selected_, 2, 5);
  auto* selectedLabel = new QLabel("Selected");
  selectedLabel->setObjectName("selectedLabel");
  selectedLabel->setAlignment(Qt::AlignCenter);
  grid->addWidget(selectedLabel, 1, 5);
  for (int c = 0; c < 3; ++c) {
    current_[c]->setToolTip("Mean score of the colony's members in the running generation");
    last_[c]->setToolTip("Mean score of the colony's last bred generation");
  }
  // Room above the selected score for the body icon at twice its size.
  grid->setColumnMinimumWidth(5, kIconArea + 8);
  grid->setRowMinimumHeight(0, 40);
  // The numbers keep the places the layout gives them: a label of a fixed
  // size that changes its text asks nothing of the layout, where one that
  // may grow has the layout measure its text again at every frame.
  grid->activate();
  for (QLabel* l :
       {current_[0], current_[1], current_[2], last_[0], last_[1], last_[2], selected_}) {
    l->setFixedSize(l->size().expandedTo(l->sizeHint()));
  }
  frame_ = new QTimer(this);
  frame_->setInterval(kFrameMs);
  connect(frame_, &QTimer::timeout, this, &ScoreboxDialog::showPending);
  frame_->start();
  reinitialise();
}

void ScoreboxDialog::reinitialise() {
  for (int c = 0; c < 3; ++c) {
    current_[c]->setNum(model().colonies[c].averageScore);
    lastShown_[c] = model().colonies[c].previousAverageScore;
    last_[c]->setNum(lastShown_[c]);
  }
  const Tumbit& t = model().tumbits[model().world.selectedTumbit];
  selected_->setNum(static_cast<int16_t>(t.score));
  update();
}

void ScoreboxDialog::refresh() {
  Model& m = model();
  // The means are the breeding's business and change every cycle; the texts
  // are only for the eye, and in Fast speed thousands of cycles pass between
  // two frames.
  for (int c = 0; c < 3; ++c) m.colonies[c].averageScore = colonyMeanScore(m, m.colonies[c]);
  currentPending_ = true;
}

void ScoreboxDialog::showPending() {
  const Tumbit& t = model().tumbits[model().world.selectedTumbit];
  if (t.iconIndex != iconDrawn_) update(QRect(iconX_, kIconTop, kIconArea, 32));
  if (currentPending_) showCurrent();
}

void ScoreboxDialog::showCurrent() {
  currentPending_ = false;
  const Model& m = model();
  if (lastPending_) {
    lastPending_ = false;
    for (int c = 0; c < 3; ++c) last_[c]->setNum(lastShown_[c]);
  }
  for (int c = 0; c < 3; ++c) current_[c]->setNum(m.colonies[c].averageScore);
  selected_->setNum(static_cast<int16_t>(m.tumbits[m.world.selectedTumbit].score));
}

void ScoreboxDialog::notify(int command) {
  if (command == kRefresh) {
    refresh();
  } else if (command >= kLastGreen && command < kLastGreen + 3) {
    // The number is taken now (it is the running mean of this moment); the
    // text waits for the next frame, like the others.
    const int c = command - kLastGreen;
    lastShown_[c] = model().colonies[c].averageScore;
    lastPending_ = true;
    currentPending_ = true;
  }
}

void ScoreboxDialog::paintEvent(QPaintEvent* e) {
  ToolDialog::paintEvent(e);
  const Tumbit& t = model().tumbits[model().world.selectedTumbit];
  iconDrawn_ = t.iconIndex;
  const QImage& body = artwork::bodyPicture2d(t.iconIndex);
  QPainter p(this);
  p.drawImage(QRect(iconX_, kIconTop, body.width() * 2, body.height() * 2), body);
}

void ScoreboxDialog::moveEvent(QMoveEvent* e) {
  ToolDialog::moveEvent(e);
  iconX_ = static_cast<int>(0.8 * frameGeometry().width());
  update();
}

}  // namespace tumbits
