/*
 * Edits the world's settings in copy_, a working copy that load() takes from the model once, at
 * the end of the constructor. The step buttons, radio buttons and check boxes call handlers that
 * change copy_ first; the texts and boxes that depend on it are then rewritten from it. Trail
 * budgets are kept as totals, one per colony in 2D and a single shared one in 3D, but shown as an
 * average per Tumbit. doIt() hands the copy to apply(); leaving by reject() drops it.
 */
#include "dialogs/world_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model.h"
#include "dialogs/colony_names.h"
#include "dialogs/control_tips.h"
#include "dialogs/dialog_text.h"
#include "dialogs/tool_dialog.h"

namespace tumbits {

namespace {

// Budgets are stepped as int and clamped to these limits before they go back into 16-bit fields,
// which both values fit. A budget above its limit counts as permanent when the trails are first
// shown.
constexpr int kLimit2d = kTrailRingEntries;  // 42666
constexpr int kLimit3d = kTrailPoolEntries;  // 64000

const QString kPermanent = QStringLiteral("Permanent Trail");

}  // namespace

WorldDialog::WorldDialog(Model& m, QWidget* parent) : QDialog(parent), model_(m) {
  setWindowTitle(QStringLiteral("World Dialog.  Tumbits is Paused."));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);

  auto* population = numbered(new QGroupBox(QStringLiteral("Population Per Colony")), 207);
  auto* trails = numbered(new QGroupBox(QStringLiteral("Average Pixels Per Tumbit Trail")), 201);
  auto* popGrid = new QGridLayout(population);
  auto* trailGrid = new QGridLayout(trails);
  // Each row reads minus button, value text, plus button. In the second and third rows the text
  // has the highest number, so the ids can't be computed by counting up.
  const int popIds[3][3] = {{121, 122, 123}, {124, 126, 125}, {127, 129, 128}};
  const int trailIds[3][3] = {{301, 302, 303}, {304, 305, 306}, {307, 308, 309}};
  for (int c = 0; c < kColonies; ++c) {
    auto* minus = stepButton(QStringLiteral("-"), popIds[c][0]);
    populationLine_[c] = valueLabel(popIds[c][1], QStringLiteral("Green = 27"));
    auto* plus = stepButton(QStringLiteral("+"), popIds[c][2]);
    popGrid->addWidget(minus, c, 0);
    popGrid->addWidget(populationLine_[c], c, 1);
    popGrid->addWidget(plus, c, 2);
    connect(minus, &QPushButton::clicked, this, [this, c] { populationStep(c, -1); });
    connect(plus, &QPushButton::clicked, this, [this, c] { populationStep(c, +1); });

    auto* tminus = stepButton(QStringLiteral("-"), trailIds[c][0]);
    trailLine_[c] = valueLabel(trailIds[c][1], kPermanent + QStringLiteral("  "));
    auto* tplus = stepButton(QStringLiteral("+"), trailIds[c][2]);
    trailGrid->addWidget(tminus, c, 0);
    trailGrid->addWidget(trailLine_[c], c, 1);
    trailGrid->addWidget(tplus, c, 2);
    connect(tminus, &QPushButton::clicked, this, [this, c] { trailStep(c, -1); });
    connect(tplus, &QPushButton::clicked, this, [this, c] { trailStep(c, +1); });
  }
  popGrid->setColumnStretch(1, 1);
  trailGrid->setColumnStretch(1, 1);

  auto* topology = numbered(new QGroupBox(QStringLiteral("Topology")), 204);
  auto* topoLayout = new QGridLayout(topology);
  wrappedRadio_ = numbered(new QRadioButton(QStringLiteral("Wrapped  World")), 115);
  walledRadio_ = numbered(new QRadioButton(QStringLiteral("Walled World")), 116);
  flatRadio_ = numbered(new QRadioButton(QStringLiteral("2 Dimensional")), 117);
  solidRadio_ = numbered(new QRadioButton(QStringLiteral("3 Dimensional")), 118);
  // Two independent choices in one box.
  auto* wrapGroup = new QButtonGroup(this);
  wrapGroup->addButton(wrappedRadio_);
  wrapGroup->addButton(walledRadio_);
  auto* dimGroup = new QButtonGroup(this);
  dimGroup->addButton(flatRadio_);
  dimGroup->addButton(solidRadio_);
  topoLayout->addWidget(wrappedRadio_, 0, 0);
  topoLayout->addWidget(walledRadio_, 1, 0);
  topoLayout->addWidget(flatRadio_, 0, 1);
  topoLayout->addWidget(solidRadio_, 1, 1);
  // clicked comes only from the user, not from setChecked(), so load() can set the buttons without
  // running these handlers.
  connect(wrappedRadio_, &QRadioButton::clicked, this, [this] { setTopology(true); });
  connect(walledRadio_, &QRadioButton::clicked, this, [this] { setTopology(false); });
  connect(flatRadio_, &QRadioButton::clicked, this, [this] { setDimensions(false); });
  connect(solidRadio_, &QRadioButton::clicked, this, [this] { setDimensions(true); });

  auto* furniture = numbered(new QGroupBox(QStringLiteral("Furniture (2D Only)")), 203);
  auto* furnLayout = new QHBoxLayout(furniture);
  const char* furnitureText[3] = {"Food Patch", "Poison Patch", "Maze"};
  for (int i = 0; i < 3; ++i) {
    furniture_[i] = numbered(new QCheckBox(QString::fromLatin1(furnitureText[i])), 109 + i);
    furnLayout->addWidget(furniture_[i]);
    connect(furniture_[i], &QCheckBox::clicked, this, [this, i] { furnitureClicked(i); });
  }
  furnLayout->addStretch(1);

  auto* doIt = numbered(new QPushButton(QStringLiteral("&DO IT!")), 1);
  auto* exitButton = numbered(new QPushButton(QStringLiteral("E&XIT")), 0);
  // Enter triggers this button. With auto-default off, E&XIT doesn't take over that role when it
  // gets the focus.
  doIt->setDefault(true);
  exitButton->setAutoDefault(false);
  connect(doIt, &QPushButton::clicked, this, &WorldDialog::doIt);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(doIt);
  buttons->addWidget(exitButton);

  auto* columns = new QHBoxLayout;
  columns->addWidget(population);
  columns->addWidget(trails);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(topology);
  layout->addWidget(furniture);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  // Holds the dialog at the layout's size hint, so the user can't resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Has to follow the creation of all labels, radio buttons and boxes, since it writes to them
  // through the member pointers.
  load();
  explainControls(this);
}

void WorldDialog::load() {
  copy_ = worldCopyOf(model_);
  changed_ = false;

  (copy_.wrapped ? wrappedRadio_ : walledRadio_)->setChecked(true);
  (copy_.threeD ? solidRadio_ : flatRadio_)->setChecked(true);
  showFurniture();
  for (int c = 0; c < kColonies; ++c) showPopulation(c);
  showTrailsAsOpened();
}

void WorldDialog::showPopulation(int c) {
  showLabelledValue(populationLine_[c], colonyName(c), copy_.members[c]);
}

// In 3D one budget serves all colonies, so the three lines change together; in 2D each colony is
// judged by its own budget and limited flag.
void WorldDialog::showTrailsAsOpened() {
  if (copy_.threeD) {
    if (copy_.trailLength3d > kLimit3d || !copy_.trailLimited3d) {
      for (QLabel* line : trailLine_) line->setText(kPermanent);
    } else {
      showTrail3dNumbers();
    }
    return;
  }
  for (int c = 0; c < kColonies; ++c) {
    if (copy_.trailPixels[c] > kLimit2d || !copy_.trailLimited[c]) {
      trailLine_[c]->setText(kPermanent);
    } else {
      showTrail2dNumber(c);
    }
  }
}

// Integer division drops the remainder: 1000 pixels among 27 Tumbits show as 37. With no Tumbits
// the whole budget is shown instead of dividing by zero.
void WorldDialog::showTrail3dNumbers() {
  const unsigned perTumbit =
      copy_.population > 0 ? copy_.trailLength3d / copy_.population : copy_.trailLength3d;
  for (int c = 0; c < kColonies; ++c) showLabelledValue(trailLine_[c], colonyName(c), perTumbit);
}

void WorldDialog::showTrail2dNumber(int c) {
  const unsigned perTumbit =
      copy_.members[c] > 0 ? copy_.trailPixels[c] / copy_.members[c] : copy_.trailPixels[c];
  showLabelledValue(trailLine_[c], colonyName(c), perTumbit);
}

// A step moves the budget by one average share. In 2D, 4 members with 400 pixels go down to 3 with
// 300 or up to 5 with 500, at 100 each either way. Other colonies' budgets stay as they are in 2D,
// while in 3D the shared budget follows the whole population.
void WorldDialog::populationStep(int c, int delta) {
  // The budgets move with the head count so that the average trail per
  // Tumbit stays about the same; the counts before the step are used.
  const int pop = copy_.population;
  const int members = copy_.members[c];
  if (delta < 0) {
    // Refuses to empty the world: the last Tumbit of all stays, though a single colony may drop to
    // zero.
    if (members < 1 || pop <= 1) return;
    if (copy_.threeD) {
      int budget = copy_.trailLength3d;
      budget -= budget / pop;
      copy_.trailLength3d = static_cast<uint16_t>(std::max(budget, 2 * pop));
    } else if (members > 1) {
      int budget = copy_.trailPixels[c];
      budget -= budget / members;
      copy_.trailPixels[c] = static_cast<uint16_t>(std::max(budget, 2 * members));
    }
    copy_.members[c] = static_cast<uint8_t>(members - 1);
    copy_.population = static_cast<uint8_t>(pop - 1);
  } else {
    if (pop + 1 > kSlots) return;
    if (copy_.threeD) {
      int budget = copy_.trailLength3d;
      if (pop > 0) budget += budget / pop;
      copy_.trailLength3d = static_cast<uint16_t>(std::min(budget, kLimit3d));
    } else if (members > 0) {
      int budget = copy_.trailPixels[c];
      budget += budget / members;
      copy_.trailPixels[c] = static_cast<uint16_t>(std::min(budget, kLimit2d));
    }
    copy_.members[c] = static_cast<uint8_t>(members + 1);
    copy_.population = static_cast<uint8_t>(pop + 1);
  }
  showPopulation(c);
  if (copy_.threeD) {
    showTrail3dNumbers();
  } else if (copy_.members[c] > 0) {
    showTrail2dNumber(c);
  }
}

// Shrinks a budget to about two thirds or grows it by half, between a floor of two pixels per
// Tumbit and the limit. In 3D the buttons of any row act on the shared budget. An empty colony's
// 2D budget can't be stepped.
void WorldDialog::trailStep(int c, int delta) {
  const bool solid = copy_.threeD != 0;
  if (!solid && copy_.members[c] == 0) return;
  const int limit = solid ? kLimit3d : kLimit2d;
  const int floor = 2 * (solid ? copy_.population : copy_.members[c]);
  uint16_t& budgetRef = solid ? copy_.trailLength3d : copy_.trailPixels[c];
  uint8_t& limitedRef = solid ? copy_.trailLimited3d : copy_.trailLimited[c];
  int budget = budgetRef;

  if (delta < 0) {
    // Coming down from above the limit lands exactly on it and makes the trail limited again; the
    // next press starts shrinking it.
    if (budget > limit) {
      budget = limit;
      limitedRef = 1;
    } else {
      budget = static_cast<int>(budget * 0.66);
    }
    // With 4 members the floor is 8, so a budget of 10 is cut to 6 and then raised to 8.
    if (budget <= floor) budget = floor;
  } else {
    // Growth stops at the limit first, and only a further press turns the trail permanent: 30000
    // in 2D goes to 42666, then to permanent. The early return keeps the permanent value and its
    // text from being overwritten below.
    if (budget >= limit) {
      budgetRef = solid ? kPermanentTrail3d : kPermanentTrail2d;
      limitedRef = 0;
      if (solid) {
        for (QLabel* line : trailLine_) line->setText(kPermanent);
      } else {
        trailLine_[c]->setText(kPermanent);
      }
      return;
    }
    // Truncation would leave 0 and 1 stuck when multiplied by 1.5, hence the extra 1 for small
    // budgets. From 9, 3D goes through 10 to 15, while 2D goes just to 10.
    if (solid) {
      if (budget < 10) budget += 1;
      budget = std::min(static_cast<int>(budget * 1.5), limit);
    } else if (budget < 10) {
      budget += 1;
    } else {
      budget = std::min(static_cast<int>(budget * 1.5), limit);
    }
  }
  budgetRef = static_cast<uint16_t>(budget);
  if (solid) {
    showTrail3dNumbers();
  } else {
    showTrail2dNumber(c);
  }
}

void WorldDialog::setTopology(bool wrapped) {
  copy_.wrapped = wrapped ? 1 : 0;
}

void WorldDialog::setDimensions(bool threeD) {
  if (threeD) {
    copy_.threeD = 1;
    // Furniture exists only in a flat world, and the CA does not run in 3D.
    copy_.foodPatch = copy_.poisonPatch = copy_.maze = 0;
    copy_.caMode = kCaOff;
  } else {
    copy_.threeD = 0;
    // Switching to 3D turned the copy's CA mode off, so it is read back from the model. Furniture
    // cleared by that switch isn't restored and has to be ticked again.
    copy_.caMode = model_.world.caMode;
  }
  showFurniture();
  showTrailsAsOpened();
}

// The copy's flag is flipped, not read from the box, and showFurniture() then sets the box from
// the copy. The order of the flags must match the indices of furniture_.
void WorldDialog::furnitureClicked(int which) {
  uint8_t* flags[3] = {&copy_.foodPatch, &copy_.poisonPatch, &copy_.maze};
  if (copy_.threeD) {
    if (which == 2) copy_.maze = 0;
  } else {
    *flags[which] = *flags[which] ? 0 : 1;
  }
  showFurniture();
}

void WorldDialog::showFurniture() {
  furniture_[0]->setChecked(copy_.foodPatch != 0);
  furniture_[1]->setChecked(copy_.poisonPatch != 0);
  furniture_[2]->setChecked(copy_.maze != 0);
  // A 3D world refuses every piece of furniture: say so by greying them.
  for (QCheckBox* box : furniture_) box->setEnabled(copy_.threeD == 0);
}

// The changed flag and the signal come before accept(), so both are settled by the time exec()
// returns to the caller.
void WorldDialog::doIt() {
  const WorldApplied done = apply(model_, copy_);
  changed_ = changed_ || done.changed;
  // An open Individuals dialog's lists depend on the dimensionality: the
  // window reopens that dialog so that they refill.
  if (done.dimensionalityChanged) emit dimensionalityChanged();
  accept();
}

void WorldDialog::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    reject();
    return;
  }
  QDialog::mousePressEvent(e);
}

}  // namespace tumbits
