/*
 * Lets the user choose one trait, a value for it and a scope, and applies that choice on DO IT.
 * The controls edit copy_, a working copy of the selected Tumbit's traits, and the Tumbits
 * themselves are changed only through doIt; parameter, scope, selection and edited colony go into
 * World at once. A reload runs through loadSelected, which copies the traits, refills the lists,
 * shows the copy and renews the captions. Choosing or stepping the colony or single scope reloads
 * too, so values not yet applied are dropped.
 */
#include "dialogs/individuals_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/model.h"
#include "dialogs/colony_names.h"
#include "dialogs/control_tips.h"
#include "dialogs/dialog_text.h"

namespace tumbits {

namespace {

// One index serves these names, kIndividualsParameterIds, parameterRadios_ and the grid rows, so a
// change of order has to be made in all of them.
const char* const kParameterNames[7] = {"Body Icon",   "Trail Nodes",      "Trail Lines", "Speed",
                                        "Tumbit Type", "Turmite Windrose", "IQ"};

void refill(QComboBox* box, const QStringList& items) {
  box->clear();
  box->addItems(items);
}

}  // namespace

IndividualsDialog::IndividualsDialog(Model& m, QWidget* parent)
    : ToolDialog(m, ToolWindow::Individuals, parent) {
  setWindowTitle(QStringLiteral("Individuals Dialog.  Timed Breeding is Paused."));

  auto* parameters = new QGroupBox(QStringLiteral("Parameter to Change"));
  auto* grid = new QGridLayout(parameters);
  grid->setColumnStretch(1, 1);
  auto* parameterGroup = new QButtonGroup(this);
  for (int i = 0; i < 7; ++i) {
    parameterRadios_[i] = numbered(new QRadioButton(QString::fromLatin1(kParameterNames[i])),
                                   kIndividualsParameterIds[i]);
    parameterGroup->addButton(parameterRadios_[i], kIndividualsParameterIds[i]);
    parameterRadios_[i]->setToolTip(QStringLiteral("DO IT sets the %1 of the Tumbits in scope")
                                        .arg(QString::fromLatin1(kParameterNames[i]).toLower()));
    grid->addWidget(parameterRadios_[i], i, 0);
  }
  connect(parameterGroup, &QButtonGroup::idClicked, this, [this](int id) {
    model().world.individualsParameter = static_cast<uint16_t>(id);
    checkScope();
  });

  bodyList_ = numbered(new QComboBox, 150);
  nodesList_ = numbered(new QComboBox, 160);
  linesList_ = numbered(new QComboBox, 170);
  typeList_ = numbered(new QComboBox, 220);
  windroseList_ = numbered(new QComboBox, 230);
  struct ListRow {
    QComboBox* box;
    int row;
    // The trait in copy_ that the list sets; the item's index is stored as the value, so the order
    // of the items in fillLists matters.
    uint8_t IndividualCopy::*value;
  };
  const ListRow lists[5] = {{bodyList_, kBodyIcon, &IndividualCopy::bodyIcon},
                            {nodesList_, kTrailNodes, &IndividualCopy::trailNodes},
                            {linesList_, kTrailLines, &IndividualCopy::trailLines},
                            {typeList_, kType, &IndividualCopy::tumbitType},
                            {windroseList_, kWindrose, &IndividualCopy::windrose}};
  // Each handler captures its ListRow by value, because the array is gone once the constructor
  // returns.
  for (const ListRow& l : lists) {
    l.box->setToolTip(QStringLiteral("The %1 DO IT gives; choosing one also chooses its parameter")
                          .arg(QString::fromLatin1(kParameterNames[l.row]).toLower()));
    // With this policy the width follows the given length and not the items, so refilling a list
    // for a flat or solid world does not resize the dialog.
    l.box->setMinimumContentsLength(16);
    l.box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid->addWidget(l.box, l.row, 1, 1, 3);
    // Choosing an item also chooses its parameter for the next "&DO IT!".
    connect(l.box, &QComboBox::activated, this, [this, l](int index) {
      checkParameter(kIndividualsParameterIds[l.row]);
      if (index >= 0) copy_.*(l.value) = static_cast<uint8_t>(index);
    });
  }

  // Builds one minus, value, plus row. The label comes back through the reference, so the member
  // is set before a click can make a handler use it.
  auto addSteps = [this, grid](int row, int minusId, int textId, int plusId, QLabel*& text,
                               auto onMinus, auto onPlus) {
    auto* minus = stepButton(QStringLiteral("-"), minusId);
    text = valueLabel(textId, QStringLiteral("100"));
    auto* plus = stepButton(QStringLiteral("+"), plusId);
    auto* row_ = new QHBoxLayout;
    row_->addWidget(minus);
    row_->addWidget(text, 1);
    row_->addWidget(plus);
    grid->addLayout(row_, row, 1, 1, 3);
    connect(minus, &QPushButton::clicked, this, onMinus);
    connect(plus, &QPushButton::clicked, this, onPlus);
  };
  addSteps(
      kSpeed, 190, 200, 210, speedText_,
      [this] {
        // A step also checks its own parameter, since DO IT applies only the checked one.
        checkParameter(340);
        if (copy_.speed > 1) --copy_.speed;
        speedText_->setText(QString::number(copy_.speed));
      },
      [this] {
        checkParameter(340);
        if (copy_.speed < 16) ++copy_.speed;
        speedText_->setText(QString::number(copy_.speed));
      });
  addSteps(
      kIq, 260, 270, 280, iqText_,
      [this] {
        checkParameter(380);
        // Integer halving that stops at 1: 100, 50, 25, 12, 6, 3, 1.
        if (copy_.iq > 1) copy_.iq = static_cast<uint8_t>(copy_.iq / 2);
        iqText_->setText(QString::number(copy_.iq));
      },
      [this] {
        checkParameter(380);
        const uint8_t old = copy_.iq;
        // Doubling in a byte can wrap: 130 gives 4, which is below the old value and so becomes
        // 100. 64 gives 128 and is cut to 100, and 0, which doubling cannot move, becomes 1.
        uint8_t n = static_cast<uint8_t>(old * 2);
        if (n == 0) n = 1;
        if (n >= 100 || n < old) n = 100;
        copy_.iq = n;
        iqText_->setText(QString::number(copy_.iq));
      });

  auto* scope = new QGroupBox(QStringLiteral("Scope of Changes"));
  auto* scopeLayout = new QVBoxLayout(scope);
  auto* scopeGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    scopeRadios_[i] = numbered(new QRadioButton, 110 + i);
    scopeGroup->addButton(scopeRadios_[i], 110 + i);
    scopeLayout->addWidget(scopeRadios_[i]);
  }
  scopeRadios_[0]->setText(QStringLiteral("All Tumbits"));
  scopeRadios_[0]->setToolTip(QStringLiteral("DO IT changes every Tumbit"));
  scopeRadios_[1]->setToolTip(
      QStringLiteral("DO IT changes the members of the picked one's colony"));
  scopeRadios_[2]->setToolTip(QStringLiteral("DO IT changes the picked Tumbit alone"));
  scopeLayout->addStretch(1);
  connect(scopeGroup, &QButtonGroup::idClicked, this, &IndividualsDialog::scopeClicked);

  auto* doIt = numbered(new QPushButton(QStringLiteral("&DO IT!")), 400);
  auto* exitButton = numbered(new QPushButton(QStringLiteral("E&XIT")), 390);
  // Push buttons in a QDialog are auto-default, so without this Enter could press DO IT or EXIT.
  doIt->setAutoDefault(false);
  exitButton->setAutoDefault(false);
  connect(doIt, &QPushButton::clicked, this, &IndividualsDialog::doIt);
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(doIt);
  buttons->addWidget(exitButton);

  auto* right = new QVBoxLayout;
  right->addWidget(scope);
  right->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(parameters);
  layout->addLayout(right);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Has to follow the building of the lists, labels and radios, all of which it fills or checks.
  reinitialise();
  explainControls(this);
}

void IndividualsDialog::reinitialise() {
  const World& w = model().world;
  // The cursor is found again from the selection, as a pick elsewhere may have moved it; a
  // selection that is not in the active order leaves it at 0.
  cursor_ = 0;
  for (int i = 0; i < w.population; ++i) {
    if (w.order[i] == w.selectedTumbit) {
      cursor_ = i;
      break;
    }
  }
  loadSelected();
  checkParameter(w.individualsParameter);
  checkScope();
}

void IndividualsDialog::loadSelected() {
  const Tumbit& t = model().tumbits[model().world.selectedTumbit % kSlots];
  copy_.bodyIcon = t.bodyIcon;
  copy_.trailNodes = t.trailNodes;
  copy_.trailLines = t.trailLines;
  copy_.windrose = t.windrose;
  copy_.iq = t.iq;
  copy_.speed = t.speed;
  copy_.tumbitType = t.tumbitType;
  // The lists are filled before the copy is shown: refilling resets the current item, and the item
  // count decides which values can be selected.
  fillLists();
  showCopy();
  showScopeCaptions();
}

void IndividualsDialog::fillLists() {
  // Lines and windrose offer other choices in a solid world, so the same stored number can stand
  // for another item after the world's dimensionality changes.
  const bool solid = model().world.threeD != 0;
  refill(bodyList_, {"No Body", "Single Body", "Body Trail"});
  refill(nodesList_, {"Dot", "Small Squares", "Medium Squares", "Large Squares"});
  if (solid) {
    refill(linesList_,
           {"No Lines", "Thin Lines", "Edged Thin Lines", "Thick Lines", "Depth-Scaled Lines"});
    refill(windroseList_, {"Corner Cube", "Edge Cube", "Lattice"});
  } else {
    refill(linesList_, {"No Lines", "Thin Lines"});
    refill(windroseList_, {"4", "6", "8", "12", "16", "24", "32", "64", "128"});
  }
  refill(typeList_, {"Turmite", "Boid", "Wolf", "Beaver", "Dog", "Owl"});
}

void IndividualsDialog::showCopy() {
  const bool solid = model().world.threeD != 0;
  auto select = [](QComboBox* box, int index) {
    // A value beyond the list shows as no selection instead of a wrong item.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
  };
  select(bodyList_, copy_.bodyIcon);
  select(nodesList_, copy_.trailNodes);
  // A flat world draws every kind of line thin; a 3D windrose past the
  // third shows as the first.
  select(linesList_, !solid && copy_.trailLines != 0 ? 1 : copy_.trailLines);
  // Only the display is adapted here; copy_ keeps its own number until the user chooses an item.
  select(windroseList_, solid && copy_.windrose >= 3 ? 0 : copy_.windrose);
  select(typeList_, copy_.tumbitType);
  speedText_->setText(QString::number(copy_.speed));
  iqText_->setText(QString::number(copy_.iq));
}

void IndividualsDialog::showScopeCaptions() {
  const World& w = model().world;
  scopeRadios_[1]->setText(colonyCaption(w.editedColony % kColonies));
  // Slots count from 0 and the caption from 1, so slot 0 reads as 1.
  showLabelledValue(scopeRadios_[2], QStringLiteral("Tumbit"), w.selectedTumbit + 1);
}

void IndividualsDialog::checkParameter(int id) {
  const int i = individualsParameterIndex(id);
  // An unknown id leaves both World and the radios as they were.
  if (i < 0) return;
  model().world.individualsParameter = static_cast<uint16_t>(id);
  // Checking a radio from code does not emit idClicked, so this does not come back through the
  // click handler.
  parameterRadios_[i]->setChecked(true);
}

void IndividualsDialog::checkScope() {
  const int scope = model().world.individualsScope;
  // There are three scope radios; a larger stored scope would index past them and so checks none.
  if (scope <= 2) scopeRadios_[scope]->setChecked(true);
}

void IndividualsDialog::scopeClicked(int id) {
  World& w = model().world;
  switch (id) {
    case 110:
      // All Tumbits needs no other selection, so it returns without the reload and the values set
      // in copy_ survive.
      w.individualsScope = 0;
      return;
    case 111: {
      // The first click only chooses the scope and keeps the edited colony. A click on the radio
      // that is already checked still arrives here and moves on to the next colony, wrapping after
      // the last.
      if (w.individualsScope == 1) {
        w.editedColony = static_cast<uint8_t>((w.editedColony + 1) % kColonies);
      } else {
        w.individualsScope = 1;
      }
      const Colony& c = model().colonies[w.editedColony % kColonies];
      // An empty colony has no first member; the selection stays.
      if (c.memberCount > 0) w.selectedTumbit = c.members[0];
      break;
    }
    case 112:
      if (w.individualsScope == 2) {
        // Repeated clicks walk the active order and wrap: with a population of 3 the cursor goes
        // 0, 1, 2, 0. The test for an empty population avoids a modulo by zero.
        cursor_ = w.population > 0 ? (cursor_ + 1) % w.population : 0;
        w.selectedTumbit = w.order[cursor_];
        const uint8_t colony = model().tumbits[w.selectedTumbit].colony;
        // The edited colony follows the Tumbit, so that the colony caption and a later switch to
        // colony scope match it; a Tumbit outside the colonies leaves it alone.
        if (colony < kColonies) w.editedColony = colony;
      } else {
        w.individualsScope = 2;
        // The first click stays on the selected Tumbit and only finds its place, so that the next
        // click steps on from there.
        cursor_ = 0;
        for (int i = 0; i < w.population; ++i)
          if (w.order[i] == w.selectedTumbit) cursor_ = i;
      }
      break;
    default:
      return;
  }
  // Both colony and single scope may have moved the selection, so the copy, the lists and the
  // captions are read anew.
  loadSelected();
  checkScope();
}

// Sends applied on each call, and genesRegenerated before it only when apply returns true. The
// copy is kept, so the same values can be applied again to another Tumbit set by All Tumbits
// scope.
void IndividualsDialog::doIt() {
  // An open Gene Viewer shows the gene length, which these change: the
  // window reopens it.
  if (apply(model(), copy_)) emit genesRegenerated();
  emit applied();
}

}  // namespace tumbits
