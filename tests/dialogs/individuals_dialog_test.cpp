/*
 * Drives the individuals dialog through its numbered controls and checks both what the controls
 * show and which Tumbits an edit reaches. A button press or list choice changes a value inside the
 * dialog and checks that parameter's radio; DO IT then writes the checked parameter to the Tumbits
 * in scope, which is 0 for all, 1 for a colony and 2 for a single one. Scope, edited colony,
 * checked parameter and selection sit in the model's world, so a test can set them before the
 * dialog opens and read them back afterwards. Field values that a control should show have to be
 * set before open().
 */
#include "dialogs/individuals_dialog.h"

#include <QSignalSpy>

#include "dialog_test_support.h"

namespace tumbits {
namespace {

using testing::checked;
using testing::chooseItem;
using testing::items;
using testing::press;
using testing::pressTimes;
using testing::text;

// Control ids, passed to the helpers to reach a widget. The windrose radio (360) and the trail
// node list (160) have no constant here and appear as plain numbers in the tests.
constexpr int kBodyList = 150, kLinesList = 170, kTypeList = 220, kWindroseList = 230;
constexpr int kSpeedMinus = 190, kSpeed = 200, kSpeedPlus = 210;
constexpr int kIqMinus = 260, kIq = 270, kIqPlus = 280;
constexpr int kBodyRadio = 310, kSpeedRadio = 340, kTypeRadio = 350, kIqRadio = 380;
constexpr int kAll = 110, kColony = 111, kSingle = 112;
constexpr int kDoIt = 400, kExit = 390;

class IndividualsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = testing::startedModel(4321);
    // The selection is a slot number, not a position in the order: selected() indexes tumbits with
    // it directly.
    m->world.selectedTumbit = m->world.order[0];
  }
  // A second call replaces the dialog, so a reference from an earlier call dangles afterwards. The
  // new dialog is built before the old one is destroyed, and for that moment both work on the same
  // model.
  IndividualsDialog& open() {
    dialog = std::make_unique<IndividualsDialog>(*m, nullptr);
    dialog->show();
    return *dialog;
  }
  Tumbit& selected() { return m->tumbits[m->world.selectedTumbit]; }

  std::unique_ptr<Model> m;
  // Declared after the model so that it is destroyed first; the dialog is built on a reference to
  // *m.
  std::unique_ptr<IndividualsDialog> dialog;
};

TEST_F(IndividualsDialogTest, OpensOnTheSelectedTumbit) {
  selected().speed = 5;
  selected().iq = 12;
  selected().tumbitType = kDog;
  IndividualsDialog& d = open();
  EXPECT_EQ(d.windowTitle(), "Individuals Dialog.  Timed Breeding is Paused.");
  EXPECT_EQ(text(&d, kSpeed), "5");
  EXPECT_EQ(text(&d, kIq), "12");
  EXPECT_EQ(testing::control<QComboBox>(&d, kTypeList)->currentText(), "Dog");
  EXPECT_TRUE(checked(&d, kSpeedRadio));  // the initial parameter
  EXPECT_TRUE(checked(&d, kSingle));      // the initial scope
  EXPECT_EQ(text(&d, kAll), "All Tumbits");
  EXPECT_EQ(text(&d, kColony), "Green Colony");
  // Slots count from 0 and the caption from 1, so slot 0 reads "Tumbit = 1".
  EXPECT_EQ(text(&d, kSingle), QString("Tumbit = %1").arg(m->world.selectedTumbit + 1));
  EXPECT_EQ(text(&d, 360), "Turmite Windrose");
  EXPECT_EQ(items(&d, kBodyList), (QStringList{"No Body", "Single Body", "Body Trail"}));
}

TEST_F(IndividualsDialogTest, ListsFollowTheDimensionality) {
  selected().trailLines = 3;
  selected().windrose = 5;
  {
    IndividualsDialog& d = open();
    EXPECT_EQ(items(&d, kLinesList), (QStringList{"No Lines", "Thin Lines"}));
    EXPECT_EQ(items(&d, kWindroseList).size(), 9);
    EXPECT_EQ(testing::control<QComboBox>(&d, kLinesList)->currentText(), "Thin Lines");
    EXPECT_EQ(testing::control<QComboBox>(&d, kWindroseList)->currentText(), "24");
  }
  m->world.threeD = 1;
  IndividualsDialog& d = open();
  EXPECT_EQ(items(&d, kLinesList), (QStringList{"No Lines", "Thin Lines", "Edged Thin Lines",
                                                "Thick Lines", "Depth-Scaled Lines"}));
  EXPECT_EQ(items(&d, kWindroseList), (QStringList{"Corner Cube", "Edge Cube", "Lattice"}));
  EXPECT_EQ(testing::control<QComboBox>(&d, kLinesList)->currentText(), "Thick Lines");
  EXPECT_EQ(testing::control<QComboBox>(&d, kWindroseList)->currentText(), "Corner Cube");
  // Initialising again refills the lists, never doubling them.
  d.toolCommand(0);
  EXPECT_EQ(items(&d, kWindroseList).size(), 3);
}

// Halving is integer division, so 25 gives 12 and 3 gives 1, and 1 is the floor. Doubling is
// capped: 64 would become 128 and is held at 100. The repeated last value in each list presses
// once more at the limit.
TEST_F(IndividualsDialogTest, IqHalvesAndDoubles) {
  selected().iq = 64;
  IndividualsDialog& d = open();
  press(&d, kIqPlus);
  EXPECT_EQ(text(&d, kIq), "100");
  EXPECT_TRUE(checked(&d, kIqRadio));
  for (const char* expected : {"50", "25", "12", "6", "3", "1", "1"}) {
    press(&d, kIqMinus);
    EXPECT_EQ(text(&d, kIq), expected);
  }
  for (const char* expected : {"2", "4", "8", "16", "32", "64", "100", "100"}) {
    press(&d, kIqPlus);
    EXPECT_EQ(text(&d, kIq), expected);
  }
}

TEST_F(IndividualsDialogTest, SpeedStopsAtOneAndSixteen) {
  selected().speed = 14;
  IndividualsDialog& d = open();
  // Speed is the parameter checked on opening, so another radio is checked first; otherwise the
  // later check of the speed radio would pass without the button having moved it.
  press(&d, kBodyRadio);
  // Four steps up from 14 would reach 18, so the last two presses have to be held at 16.
  pressTimes(&d, kSpeedPlus, 4);
  EXPECT_EQ(text(&d, kSpeed), "16");
  EXPECT_TRUE(checked(&d, kSpeedRadio));
  pressTimes(&d, kSpeedMinus, 20);
  EXPECT_EQ(text(&d, kSpeed), "1");
}

TEST_F(IndividualsDialogTest, SpeedForASingleTumbitChangesOnlyThatOne) {
  IndividualsDialog& d = open();
  pressTimes(&d, kSpeedPlus, 3);
  press(&d, kDoIt);
  for (int i = 0; i < m->world.population; ++i) {
    const Tumbit& t = m->atOrder(i);
    // Speeds start at 1, so three presses make 4 for the selected slot and the rest keep 1.
    EXPECT_EQ(t.speed, t.slot == m->world.selectedTumbit ? 4 : 1) << i;
  }
}

TEST_F(IndividualsDialogTest, OnlyTheCheckedParameterIsApplied) {
  IndividualsDialog& d = open();
  pressTimes(&d, kSpeedPlus, 2);
  // Choosing a list item checks its parameter: the type goes, the speed not.
  chooseItem(&d, kTypeList, kOwl);
  EXPECT_TRUE(checked(&d, kTypeRadio));
  // The world stores the radio's control id itself as the parameter, here 350.
  EXPECT_EQ(m->world.individualsParameter, kTypeRadio);
  press(&d, kDoIt);
  EXPECT_EQ(selected().tumbitType, kOwl);
  // Applying the type also sets the Tumbit's own flag and the model-wide one, so both are checked
  // along with the type.
  EXPECT_EQ(selected().boidLike, 1);
  EXPECT_EQ(m->world.anyBoidLike, 1);
  // The dialog was showing 3 by now, but the speed radio was no longer checked at DO IT.
  EXPECT_EQ(selected().speed, 1);
}

TEST_F(IndividualsDialogTest, WindroseNodesLinesAndBodiesAreApplied) {
  selected().bodyIcon = 1;
  selected().bodyShown = 1;
  IndividualsDialog& d = open();
  chooseItem(&d, kWindroseList, 2);  // "8"
  EXPECT_TRUE(checked(&d, 360));
  press(&d, kDoIt);
  EXPECT_EQ(selected().windrose, 2);
  // The list index goes into windrose and the direction count is updated with it: index 2 gives 8
  // directions.
  EXPECT_EQ(selected().directionCount, 8);
  chooseItem(&d, 160, 3);  // "Large Squares"
  press(&d, kDoIt);
  EXPECT_EQ(selected().trailNodes, 3);
  chooseItem(&d, kLinesList, 1);
  press(&d, kDoIt);
  EXPECT_EQ(selected().trailLines, 1);
  // A single body picture is taken off the window before it becomes a trail.
  chooseItem(&d, kBodyList, 2);
  EXPECT_TRUE(checked(&d, kBodyRadio));
  press(&d, kDoIt);
  EXPECT_EQ(selected().bodyIcon, 2);
  EXPECT_EQ(selected().bodyShown, 0);
  EXPECT_EQ(selected().windrose, 2);  // earlier parameters stay as applied
}

TEST_F(IndividualsDialogTest, ScopeColonyAndAllReachTheirTumbits) {
  m->world.editedColony = 1;
  IndividualsDialog& d = open();
  press(&d, kColony);  // scope 1: Red; the selection moves to Red's first member
  EXPECT_EQ(m->world.individualsScope, 1);
  EXPECT_EQ(text(&d, kColony), "Red Colony");
  EXPECT_EQ(m->world.selectedTumbit, m->colonies[1].members[0]);
  press(&d, kColony);  // already Colony: the next colony
  EXPECT_EQ(text(&d, kColony), "Blue Colony");
  EXPECT_EQ(m->world.editedColony, 2);
  chooseItem(&d, kBodyList, 1);
  press(&d, kDoIt);
  for (int i = 0; i < m->world.population; ++i) {
    const Tumbit& t = m->atOrder(i);
    // The body choice reaches Blue's members alone; Green and Red keep icon 0, although Red was
    // the edited colony one press earlier.
    EXPECT_EQ(t.bodyIcon, t.colony == 2 ? 1 : 0) << i;
  }
  press(&d, kAll);
  EXPECT_EQ(m->world.individualsScope, 0);
  chooseItem(&d, kBodyList, 2);
  press(&d, kDoIt);
  for (int i = 0; i < m->world.population; ++i) EXPECT_EQ(m->atOrder(i).bodyIcon, 2) << i;
}

TEST_F(IndividualsDialogTest, ClickingSingleTumbitTwiceMovesToTheNextActiveTumbit) {
  // Opening in scope All makes the first press merely switch the scope and keep the selection; the
  // second press is the one that steps on.
  m->world.individualsScope = 0;
  IndividualsDialog& d = open();
  press(&d, kSingle);
  EXPECT_EQ(m->world.individualsScope, 2);
  EXPECT_EQ(m->world.selectedTumbit, m->world.order[0]);
  press(&d, kSingle);
  const Tumbit& next = m->atOrder(1);
  EXPECT_EQ(m->world.selectedTumbit, next.slot);
  EXPECT_EQ(d.singleCursor(), 1);
  EXPECT_EQ(m->world.editedColony, next.colony);
  EXPECT_EQ(text(&d, kSingle), QString("Tumbit = %1").arg(next.slot + 1));
  EXPECT_EQ(text(&d, kColony),
            QString("%1 Colony").arg(QStringList{"Green", "Red", "Blue"}[next.colony]));
  // After the last active Tumbit the cursor returns to the first.
  pressTimes(&d, kSingle, m->world.population - 1);
  EXPECT_EQ(d.singleCursor(), 0);
}

// The window reopens an open Gene Viewer on this signal.
TEST_F(IndividualsDialogTest, RegeneratingTraitsIsSignalled) {
  selected().iq = 64;
  IndividualsDialog& d = open();
  QSignalSpy spy(&d, &IndividualsDialog::genesRegenerated);
  pressTimes(&d, kSpeedPlus, 1);
  press(&d, kDoIt);
  EXPECT_EQ(spy.count(), 0);  // speed keeps the genes
  press(&d, kIqMinus);
  press(&d, kDoIt);
  EXPECT_EQ(selected().iq, 32);
  // Still one signal after two DO ITs: the IQ change sent it and the speed change did not.
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(IndividualsDialogTest, ExitChangesNoTumbit) {
  IndividualsDialog& d = open();
  QSignalSpy closed(&d, &ToolDialog::closed);
  pressTimes(&d, kSpeedPlus, 3);
  chooseItem(&d, kTypeList, kBoid);
  press(&d, kExit);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(closed.count(), 1);
  // Goes through the whole slot array rather than the active order, so an edit leaking into an
  // inactive slot would show too.
  for (const Tumbit& t : m->tumbits) {
    EXPECT_EQ(t.speed, 1);
    EXPECT_EQ(t.tumbitType, kTurmite);
  }
}

}  // namespace
}  // namespace tumbits
