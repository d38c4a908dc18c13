/*
 * Edits a private copy of the table of what each colony gains or loses by eating, and applies it
 * on DO IT. reinitialise gathers the copy from the world and the colonies, then showCells and
 * showPreset draw it. The user chooses one cell and steps it, or picks a preset that refills the
 * copy. A cell is known by its control number, which serves as the button's id, as the key into
 * the copy and, less the first number, as the index into cells_.
 */
#include "dialogs/ecology_dialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/limits.h"
#include "core/model.h"
#include "dialogs/control_tips.h"

namespace tumbits {

namespace {

constexpr int kPlusId = 431;
constexpr int kMinusId = 430;
constexpr int kFirstPresetId = 502;
const char* const kPresetNames[8] = {"Dog Eat Dog", "Food Loop", "Food Chain", "UFOlogy",
                                     "Two Prey",    "Two Pred",  "Food Only",  "User Set"};
const char* const kRowNames[3] = {"Green eating..", "Red eating...", "Blue eating..."};
const char* const kColumnNames[8] = {"Green",  "Red",  "Blue",      "Food",
                                     "Poison", "Wall", "Prey Head", "Other"};

// These are the three cells of column 6: 409 + 3 * (6 - 3) + e gives 418 to 420 for rows 0 to 2.
bool isPreyHeadCell(int id) {
  return id >= 418 && id <= 420;
}

}  // namespace

// Static, so the chosen cell is remembered when the dialog is closed and built again. It holds a
// control number, not an index.
int EcologyDialog::selectedCell_ = kFirstEcologyCell;

EcologyDialog::EcologyDialog(Model& m, QWidget* parent)
    : ToolDialog(m, ToolWindow::Ecology, parent) {
  setWindowTitle(QStringLiteral("Ecology Dialog"));

  auto* table = new QFrame;
  table->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(table);
  grid->setHorizontalSpacing(14);
  // One group for the whole table makes the cells exclusive across rows and columns, so there is a
  // single target for "-" and "+".
  auto* cellGroup = new QButtonGroup(this);
  for (int t = 0; t < 8; ++t) {
    auto* head = new QLabel(QString::fromLatin1(kColumnNames[t]));
    head->setAlignment(Qt::AlignCenter);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    grid->addWidget(head, 0, t + 1);
  }
  for (int e = 0; e < kColonies; ++e) {
    auto* rowName = new QLabel(QString::fromLatin1(kRowNames[e]));
    QFont f = rowName->font();
    f.setBold(true);
    rowName->setFont(f);
    grid->addWidget(rowName, e + 1, 0);
    for (int t = 0; t < 8; ++t) {
      // The first three columns are numbered along the rows, the other five down the columns. Red
      // on Blue (e 1, t 2) is the first number + 5; Red on Wall (e 1, t 5) is 409 + 6 + 1 = 416.
      const int id = t < 3 ? kFirstEcologyCell + 3 * e + t : 409 + 3 * (t - 3) + e;
      auto* cell = numbered(new QRadioButton, id);
      // Leaves room for a sign and five digits beside the round mark, so the columns keep their
      // width while values change.
      cell->setMinimumWidth(cell->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 28);
      cells_[id - kFirstEcologyCell] = cell;
      cell->setToolTip(
          QStringLiteral("What a %1 Tumbit gains (or loses, below 0) on %2; choose it, "
                         "then - or +")
              .arg(QLatin1String(kColonyNames[e]), QLatin1String(kColumnNames[t])));
      cellGroup->addButton(cell, id);
      grid->addWidget(cell, e + 1, t + 1, Qt::AlignCenter);
    }
  }
  connect(cellGroup, &QButtonGroup::idClicked, this, [](int id) { selectedCell_ = id; });

  auto* minus = numbered(new QPushButton(QStringLiteral("-")), kMinusId);
  auto* plus = numbered(new QPushButton(QStringLiteral("+")), kPlusId);
  for (QPushButton* b : {minus, plus}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(56);
  }
  connect(minus, &QPushButton::clicked, this, [this] { step(-1); });
  connect(plus, &QPushButton::clicked, this, [this] { step(+1); });
  auto* steps = new QHBoxLayout;
  steps->addStretch(1);
  steps->addWidget(minus);
  steps->addWidget(plus);
  steps->addStretch(1);

  auto* presetFrame = new QFrame;
  presetFrame->setFrameShape(QFrame::StyledPanel);
  auto* presetGrid = new QGridLayout(presetFrame);
  auto* presetGroup = new QButtonGroup(this);
  for (int p = 0; p < 8; ++p) {
    auto* r = numbered(new QRadioButton(QString::fromLatin1(kPresetNames[p])), kFirstPresetId + p);
    presets_[p] = r;
    r->setToolTip(p == 7 ? QStringLiteral("The table as you set it")
                         : QStringLiteral("A ready-made ecology: fills the table above"));
    // The id in the group is the preset's index 0..7, not its control number, and that index is
    // what choosePreset receives.
    presetGroup->addButton(r, p);
    presetGrid->addWidget(r, p / 4, p % 4);
  }
  // idClicked comes only from the user's clicks. showPreset can therefore check a button without
  // the preset being applied over the table.
  connect(presetGroup, &QButtonGroup::idClicked, this, &EcologyDialog::choosePreset);

  auto* doIt = numbered(new QPushButton(QStringLiteral("&DO IT!")), 600);
  auto* exitButton = numbered(new QPushButton(QStringLiteral("E&XIT")), 601);
  doIt->setAutoDefault(false);
  exitButton->setAutoDefault(false);
  connect(doIt, &QPushButton::clicked, this, &EcologyDialog::doIt);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(doIt);
  buttons->addWidget(exitButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table);
  layout->addLayout(steps);
  layout->addWidget(presetFrame);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Needs every cell and preset button in place, since it sets their texts and marks.
  reinitialise();
  explainControls(this);
}

// Colony against colony comes from the world's matrix; the other five columns are fields of each
// colony. Edits not yet applied are overwritten.
void EcologyDialog::reinitialise() {
  const Model& m = model();
  for (int e = 0; e < kColonies; ++e) {
    for (int t = 0; t < kColonies; ++t) copy_.matrix[e][t] = m.world.eatMatrix[e][t];
    const Colony& c = m.colonies[e];
    copy_.food[e] = c.eatFood;
    copy_.poison[e] = c.eatPoison;
    copy_.wall[e] = c.eatWall;
    copy_.preyHead[e] = c.eatPreyHead;
    copy_.other[e] = c.eatOther;
  }
  copy_.preset = m.world.eatPreset;
  showCells();
  showPreset();
  // The remembered number becomes an array index just below, so anything outside the 24 cells goes
  // back to the first.
  if (selectedCell_ < kFirstEcologyCell || selectedCell_ > kFirstEcologyCell + 23)
    selectedCell_ = kFirstEcologyCell;
  cells_[selectedCell_ - kFirstEcologyCell]->setChecked(true);
}

void EcologyDialog::showCells() {
  for (int k = 0; k < 24; ++k)
    cells_[k]->setText(QString::number(copy_.cell(kFirstEcologyCell + k)));
}

void EcologyDialog::showPreset() {
  // A preset number of 8 or more has no button and leaves the present mark alone.
  if (copy_.preset < 8) presets_[copy_.preset]->setChecked(true);
}

// Changes the chosen cell through a reference into the copy, so only that cell needs redrawing.
// Prey Head cells move by 20, the others by 1. The sum is an int before clamping: 32760 + 20 stops
// at 32767. A step also marks the table as "User Set", even when the value was already at its end.
void EcologyDialog::step(int sign) {
  int16_t& v = copy_.cell(selectedCell_);
  const int size = isPreyHeadCell(selectedCell_) ? 20 : 1;
  // The cells are 16-bit: stop at the ends rather than wrap to the other sign.
  v = static_cast<int16_t>(std::clamp(v + sign * size, -32768, 32767));
  cells_[selectedCell_ - kFirstEcologyCell]->setText(QString::number(v));
  copy_.preset = kUserSetPreset;
  showPreset();
}

void EcologyDialog::choosePreset(int preset) {
  // "User Set" only marks hand-edited values; it changes nothing.
  if (preset == kUserSetPreset) {
    // The click has already moved the mark to "User Set". This moves it back to the preset the
    // copy still holds, such as "Food Chain" for 2.
    showPreset();
    return;
  }
  // Fills only the copy; the world keeps its old table until doIt. All cells are redrawn because a
  // preset can change more than the chosen one.
  applyEcologyPreset(copy_, preset);
  showCells();
  showPreset();
}

// The signal follows the update, so receivers find the new table in the model.
void EcologyDialog::doIt() {
  apply(model(), copy_);
  emit applied();
}

}  // namespace tumbits
