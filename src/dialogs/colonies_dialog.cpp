/*
 * Edits a private copy of one colony's breeding settings and hands it to the model on request.
 * Loading runs from the model's edited colony through loadEdited into copy_, and showAll then
 * writes the copy into the widgets. User actions go the other way: each handler changes copy_
 * first and then redraws its own widget from it, so the copy decides what is shown. Only doIt and
 * doItAll pass the copy on, and loading a colony replaces it, which drops edits not yet applied.
 */
#include "dialogs/colonies_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model.h"
#include "dialogs/colony_names.h"
#include "dialogs/control_tips.h"
#include "dialogs/dialog_text.h"

namespace tumbits {

namespace {

// Highest count that still breeds; one step above it switches breeding off.
constexpr uint16_t kCyclesCeiling = 16383;
// Stored together with breedingOn = 0. It lies above the ceiling, which is how the next "-" knows
// it must switch breeding on again.
constexpr uint16_t kNoBreedingCycles = 16384;
constexpr uint16_t kCyclesFloor = 32;

// Ties a check box to its bit in thingsToZap. The bits do not follow the order of the boxes, so a
// box's mask must come from this table and not from its position.
struct ZapBox {
  int id;
  uint16_t bit;
  const char* text;
};
constexpr ZapBox kZapBoxes[7] = {
    {140, 0x40, "Turmite and"}, {160, 0x20, "Tumbit Type"}, {170, 0x04, "Speed"},
    {180, 0x10, "Trail Lines"}, {190, 0x08, "Trail Nodes"}, {200, 0x01, "Turmite Windrose"},
    {210, 0x02, "Turmite IQ"},
};

// Indexed by Number, as is kNumberIds, so both must keep the order of that enum. The Cycles entry
// is empty because that row shows a bare count.
const char* const kNumberLabels[6] = {
    "", "Minimum Motion", "Penalty", "Target Entropy", "Maximum Bonus", "Radius"};
// minus, text, plus
constexpr int kNumberIds[6][3] = {{230, 240, 250}, {280, 290, 300}, {310, 320, 330},
                                  {350, 360, 370}, {380, 390, 400}, {430, 440, 450}};

// Takes the sum as an int, before it is narrowed, so a step past the end stops there: 32760 + 20 =
// 32780 becomes 32767 instead of turning negative.
int16_t saturate(int v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// A number other than 0 or 1 gets the blue caption, the one without a shortcut letter.
QString doItCaption(int colony) {
  switch (colony) {
    case 0:
      return QStringLiteral("&DO IT TO GREEN!");
    case 1:
      return QStringLiteral("&DO IT TO RED!");
    default:
      return QStringLiteral("DO IT TO BLUE!");
  }
}

// The box is made without a parent; it gets its owner when its layout is attached to the dialog.
QGroupBox* group(const char* title) {
  return new QGroupBox(QString::fromLatin1(title));
}

}  // namespace

// Builds the widgets group by group, then loads the edited colony. The child widgets belong to the
// dialog through its layouts, so the member pointers are plain references and nothing here deletes
// them.
ColoniesDialog::ColoniesDialog(Model& m, QWidget* parent)
    : ToolDialog(m, ToolWindow::Colonies, parent) {
  setWindowTitle(QStringLiteral("Colonies Dialog"));

  // --- Timed Breeding: methods, things to zap, cycles.
  auto* methods = group("Breeding Methods");
  auto* methodForm = new QFormLayout(methods);
  const char* const methodNames[5] = {"Death", "Sex", "Mutating", "Zapping", "Transposing"};
  const int methodIds[5] = {40, 60, 80, 90, 110};
  const QStringList deathItems = {"Low", "Medium", "High", "Very High"};
  const QStringList fiveItems = {"None", "Low", "Medium", "High", "Very High"};
  const QStringList fourItems = {"None", "Low", "Medium", "High"};
  // Points at the local lists above, which is enough because addItems copies the texts before the
  // constructor ends.
  const QStringList* items[5] = {&deathItems, &fiveItems, &fiveItems, &fourItems, &fourItems};
  for (int i = 0; i < 5; ++i) {
    levels_[i] = numbered(new QComboBox, methodIds[i]);
    levels_[i]->addItems(*items[i]);
    methodForm->addRow(QString::fromLatin1(methodNames[i]), levels_[i]);
    // activated comes only from a pick by the user, not from setCurrentIndex, so showAll can set
    // the lists without writing back into the copy.
    connect(levels_[i], &QComboBox::activated, this, [this, i](int index) {
      uint8_t* levels[5] = {&copy_.death, &copy_.sex, &copy_.mutating, &copy_.zapping,
                            &copy_.transposing};
      if (index >= 0) *levels[i] = static_cast<uint8_t>(index);
    });
  }

  auto* zap = group("Things To Zap");
  auto* zapLayout = new QVBoxLayout(zap);
  zapLayout->setSpacing(4);
  for (int i = 0; i < 7; ++i) {
    zapBoxes_[i] = numbered(new QCheckBox(QString::fromLatin1(kZapBoxes[i].text)), kZapBoxes[i].id);
    zapLayout->addWidget(zapBoxes_[i]);
    // The first box gets no tip here; explainControls finds one for it by its text.
    if (i > 0) {
      zapBoxes_[i]->setToolTip(QStringLiteral("A zap re-rolls the %1")
                                   .arg(QString::fromLatin1(kZapBoxes[i].text).toLower()));
    }
    if (i == 0) {
      // The first box's text goes on over a second line.
      auto* more = new QLabel(QStringLiteral("Boid Genes"));
      more->setContentsMargins(zapBoxes_[0]->sizeHint().height() + 2, 0, 0, 0);
      zapLayout->addWidget(more);
    }
    // Qt has already toggled the box when this runs. The bit is flipped in the copy and the box is
    // then set from it: with 0x05 stored, a click on "Speed" (0x04) leaves 0x01 and an empty box.
    // setChecked does not emit clicked, so the handler is not entered again.
    connect(zapBoxes_[i], &QCheckBox::clicked, this, [this, i] {
      copy_.thingsToZap ^= kZapBoxes[i].bit;
      zapBoxes_[i]->setChecked((copy_.thingsToZap & kZapBoxes[i].bit) != 0);
    });
  }
  zapLayout->addStretch(1);

  // Builds one "-", value, "+" row and keeps its label in numbers_[n]. All six rows must exist
  // before reinitialise runs, since showNumber uses these pointers unchecked. The click handlers
  // capture n by value because they outlive this call.
  auto makeRow = [this](Number n, int row, QGridLayout* grid, const QString& widest) {
    auto* minus = stepButton(QStringLiteral("-"), kNumberIds[n][0]);
    numbers_[n] = valueLabel(kNumberIds[n][1], widest);
    auto* plus = stepButton(QStringLiteral("+"), kNumberIds[n][2]);
    grid->addWidget(minus, row, 0);
    grid->addWidget(numbers_[n], row, 1);
    grid->addWidget(plus, row, 2);
    grid->setColumnStretch(1, 1);
    connect(minus, &QPushButton::clicked, this, [this, n] { step(n, -1); });
    connect(plus, &QPushButton::clicked, this, [this, n] { step(n, +1); });
  };

  // Every fitness row is as wide as the widest text it can show.
  const QString kWidestRow = QStringLiteral("Minimum Motion = -32768");
  auto* cycles = group("Cycles Between Breeding");
  auto* cyclesGrid = new QGridLayout(cycles);
  makeRow(Cycles, 0, cyclesGrid, QStringLiteral("No Breeding"));

  auto* timed = group("Timed Breeding");
  auto* timedGrid = new QGridLayout(timed);
  timedGrid->addWidget(methods, 0, 0);
  // Spans both rows, so the tall list of boxes stands beside the methods and the cycles.
  timedGrid->addWidget(zap, 0, 1, 2, 1);
  timedGrid->addWidget(cycles, 1, 0);

  // --- Additional Fitness Measures.
  auto* motion = group("Indequate Motion Penalty");
  auto* motionGrid = new QGridLayout(motion);
  makeRow(MinimumMotion, 0, motionGrid, kWidestRow);
  makeRow(Penalty, 1, motionGrid, kWidestRow);
  auto* entropy = group("Turmite Entropy Bonus");
  auto* entropyGrid = new QGridLayout(entropy);
  makeRow(TargetEntropy, 0, entropyGrid, kWidestRow);
  makeRow(MaximumBonus, 1, entropyGrid, kWidestRow);
  auto* fitness = group("Additional Fitness Measures");
  auto* fitnessLayout = new QVBoxLayout(fitness);
  fitnessLayout->addWidget(motion);
  fitnessLayout->addWidget(entropy);

  // --- Hit Breeding.
  auto* hit = group("Hit Breeding");
  auto* hitLayout = new QGridLayout(hit);
  const char* const hitNames[3] = {"Endogamy", "Exogamy", "Prey Recruitment"};
  const int hitIds[3] = {452, 457, 460};
  for (int i = 0; i < 3; ++i) {
    hitBoxes_[i] = numbered(new QCheckBox(QString::fromLatin1(hitNames[i])), hitIds[i]);
    hitLayout->addWidget(hitBoxes_[i], i, 0);
    connect(hitBoxes_[i], &QCheckBox::clicked, this, [this, i] {
      // The array is rebuilt on each click to reach the flag by index. Any nonzero flag counts as
      // set and toggles to 0, so a click leaves exactly 0 or 1.
      uint8_t* flags[3] = {&copy_.endogamy, &copy_.exogamy, &copy_.preyRecruitment};
      *flags[i] = *flags[i] ? 0 : 1;
      hitBoxes_[i]->setChecked(*flags[i] != 0);
    });
  }
  auto* radius = group("Boid Hit Radius");
  auto* radiusGrid = new QGridLayout(radius);
  makeRow(Radius, 0, radiusGrid, QStringLiteral("Radius = 100"));
  hitLayout->addWidget(radius, 0, 1, 3, 1);

  // --- Edit Colony and the buttons.
  auto* edit = group("Edit Colony");
  auto* editLayout = new QHBoxLayout(edit);
  // A lone radio button used as a stepper: each click moves on to the next colony, and loadEdited
  // checks it again.
  colonyRadio_ = numbered(new QRadioButton, 490);
  editLayout->addWidget(colonyRadio_);
  connect(colonyRadio_, &QRadioButton::clicked, this, &ColoniesDialog::nextColony);

  doItButton_ = numbered(new QPushButton, 500);
  auto* all = numbered(new QPushButton(QStringLiteral("DO IT TO &ALL !")), 505);
  auto* exitButton = numbered(new QPushButton(QStringLiteral("E&XIT")), 510);
  // Push buttons in a QDialog are auto-default unless told otherwise, and the Enter key could then
  // press one of them.
  for (QPushButton* b : {doItButton_, all, exitButton}) b->setAutoDefault(false);
  connect(doItButton_, &QPushButton::clicked, this, &ColoniesDialog::doIt);
  connect(all, &QPushButton::clicked, this, &ColoniesDialog::doItAll);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* right = new QVBoxLayout;
  right->addWidget(fitness);
  right->addWidget(hit);
  right->addStretch(1);

  auto* left = new QVBoxLayout;
  left->addWidget(timed);
  left->addWidget(edit);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(doItButton_);
  buttons->addWidget(all);
  buttons->addWidget(exitButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  // Ties the window to its size hint, so the user cannot resize it and it follows its contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Must follow the creation of all widgets, since it writes to them, and must precede
  // explainControls, which recognises the DO IT button by the caption set here.
  reinitialise();
  explainControls(this);
}

// An edited colony beyond the last is put back to 0 in the model itself, because loadEdited uses
// it as an array index without a check.
void ColoniesDialog::reinitialise() {
  // The lists were filled once when the dialog was built and keep their items.
  if (model().world.editedColony >= kColonies) model().world.editedColony = 0;
  loadEdited();
}

// The copy must be loaded before showAll, which reads nothing else. Both captions change with the
// colony, so they are set here and not in the constructor.
void ColoniesDialog::loadEdited() {
  const int c = model().world.editedColony;
  colonyRadio_->setText(colonyCaption(c));
  doItButton_->setText(doItCaption(c));
  copy_.loadFrom(model().colonies[c]);
  showAll();
  colonyRadio_->setChecked(true);
}

// Uses only setters that do not trigger the handlers for activated and clicked, so showing the
// copy never alters it. A level shown as blank stays in the copy until the user picks another.
void ColoniesDialog::showAll() {
  const uint8_t levels[5] = {copy_.death, copy_.sex, copy_.mutating, copy_.zapping,
                             copy_.transposing};
  // A level the list cannot show (Death 4, from a file) leaves the box blank.
  for (int i = 0; i < 5; ++i)
    levels_[i]->setCurrentIndex(levels[i] < levels_[i]->count() ? levels[i] : -1);
  for (int i = 0; i < 7; ++i) zapBoxes_[i]->setChecked((copy_.thingsToZap & kZapBoxes[i].bit) != 0);
  hitBoxes_[0]->setChecked(copy_.endogamy != 0);
  hitBoxes_[1]->setChecked(copy_.exogamy != 0);
  hitBoxes_[2]->setChecked(copy_.preyRecruitment != 0);
  // Relies on the enum running without gaps from Cycles to Radius.
  for (int n = Cycles; n <= Radius; ++n) showNumber(static_cast<Number>(n));
}

void ColoniesDialog::showNumber(Number n) {
  QString text;
  switch (n) {
    case Cycles:
      // With breeding off the stored count is hidden. Otherwise it is shown as signed 16-bit,
      // which makes no difference up to 32767.
      text = copy_.breedingOn ? QString::number(static_cast<int16_t>(copy_.cyclesBetweenBreeding))
                              : QStringLiteral("No Breeding");
      break;
    case MinimumMotion:
      text = labelledValue(QString::fromLatin1(kNumberLabels[n]), copy_.minimumMotion);
      break;
    case Penalty:
      text = labelledValue(QString::fromLatin1(kNumberLabels[n]), copy_.penalty);
      break;
    case TargetEntropy:
      text = labelledValue(QString::fromLatin1(kNumberLabels[n]), copy_.targetEntropy);
      break;
    case MaximumBonus:
      text = labelledValue(QString::fromLatin1(kNumberLabels[n]), copy_.maximumBonus);
      break;
    case Radius:
      text = labelledValue(QString::fromLatin1(kNumberLabels[n]), copy_.boidHitRadius);
      break;
  }
  numbers_[n]->setText(text);
}

// Changes one number in the copy and redraws its label. The sums are made in int and narrowed by
// saturate. The range limits act only in the direction of the step: a loaded radius of 50 goes to
// 49 on "-" but straight to 10 on "+".
void ColoniesDialog::step(Number n, int sign) {
  ColonyCopy& c = copy_;
  switch (n) {
    case Cycles:
      // Halving and doubling; the top of the range means "No Breeding".
      if (sign < 0) {
        // Leaving "No Breeding" goes to the ceiling and not to half the stored value. Further
        // steps give 8191, 4095 and so on down to 63, where half is 31 and the floor of 32 takes
        // over.
        if (c.cyclesBetweenBreeding > kCyclesCeiling) {
          c.cyclesBetweenBreeding = kCyclesCeiling;
          c.breedingOn = 1;
        } else {
          const uint16_t half = c.cyclesBetweenBreeding / 2;
          c.cyclesBetweenBreeding = half < kCyclesFloor ? kCyclesFloor : half;
        }
      } else {
        // Only values below the ceiling are doubled, so the result is at most 32764 and fits 16
        // bits. From 8192 the double is 16384, which turns breeding off; from 8191 it is 16382,
        // which still breeds.
        if (c.cyclesBetweenBreeding < kCyclesCeiling) c.cyclesBetweenBreeding *= 2;
        if (c.cyclesBetweenBreeding >= kCyclesCeiling) {
          c.cyclesBetweenBreeding = kNoBreedingCycles;
          c.breedingOn = 0;
        }
      }
      break;
    case MinimumMotion:
      // The lower limit is 1, so 15 - 20 = -5 becomes 1, and the next "+" gives 21 rather than 20.
      c.minimumMotion =
          sign < 0 ? saturate(std::max(c.minimumMotion - 20, 1)) : saturate(c.minimumMotion + 20);
      break;
    case Penalty:
      // A penalty is zero or negative: -5 + 10 = 5 is cut to 0, while downwards only the 16-bit
      // end stops it.
      c.penalty = sign < 0 ? saturate(c.penalty - 10) : saturate(std::min(c.penalty + 10, 0));
      break;
    case TargetEntropy:
      c.targetEntropy = sign < 0 ? saturate(std::max(c.targetEntropy - 10, 0))
                                 : saturate(std::min(c.targetEntropy + 10, 100));
      break;
    case MaximumBonus:
      c.maximumBonus =
          sign < 0 ? saturate(std::max(c.maximumBonus - 10, 0)) : saturate(c.maximumBonus + 10);
      break;
    case Radius:
      c.boidHitRadius = sign < 0 ? saturate(std::max(c.boidHitRadius - 1, 1))
                                 : saturate(std::min(c.boidHitRadius + 1, 10));
      break;
  }
  showNumber(n);
}

// Wraps from the last colony to the first. The choice is stored in the model, so it outlasts this
// dialog.
void ColoniesDialog::nextColony() {
  World& w = model().world;
  w.editedColony = static_cast<uint8_t>((w.editedColony + 1) % kColonies);
  loadEdited();
}

// Sends the whole copy, not just the changed fields. The signal comes after the model has been
// updated, so its receivers can read the new values.
void ColoniesDialog::doIt() {
  apply(model(), copy_, ColonyScope::Edited);
  emit applied();
}

// Gives the same copy to all colonies, so their separate settings for these fields are replaced by
// what is shown.
void ColoniesDialog::doItAll() {
  apply(model(), copy_, ColonyScope::All);
  emit applied();
}

}  // namespace tumbits
