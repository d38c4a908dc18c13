/*
 * Drives the Colonies dialog through simulated clicks and keys and compares its captions with the
 * model. The dialog edits a working copy of one colony: the step buttons, boxes and lists change
 * that copy, and the model's colonies take the values when a DO IT button is pressed. The colony
 * being edited is the exception, since switching it writes world.editedColony at once. Tests
 * therefore prepare the model first, then open the dialog, press controls, and look at both sides.
 */
#include "dialogs/colonies_dialog.h"

#include <QSignalSpy>

#include <cstring>

#include "dialog_test_support.h"

namespace tumbits {
namespace {

using testing::checked;
using testing::chooseItem;
using testing::items;
using testing::press;
using testing::pressTimes;
using testing::text;

// Control numbers double as Qt object names, which is how the helpers find a control. They must
// match the numbers the dialog gives its widgets.
constexpr int kDeath = 40, kSex = 60, kTransposing = 110;
constexpr int kCyclesMinus = 230, kCycles = 240, kCyclesPlus = 250;
constexpr int kMotionMinus = 280, kMotion = 290;
constexpr int kPenalty = 320, kPenaltyPlus = 330;
constexpr int kEntropyMinus = 350, kEntropy = 360, kEntropyPlus = 370;
constexpr int kBonusMinus = 380, kBonus = 390;
constexpr int kRadiusMinus = 430, kRadius = 440, kRadiusPlus = 450;
constexpr int kEditColony = 490, kDoIt = 500, kDoItAll = 505, kExit = 510;

class ColoniesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { m = testing::startedModel(4321); }
  // Replaces any earlier dialog, so a reference from a previous open() dangles after the next
  // call. The model stays, and with it whatever was applied before.
  ColoniesDialog& open() {
    dialog = std::make_unique<ColoniesDialog>(*m, nullptr);
    dialog->show();
    return *dialog;
  }
  // Declared before the dialog so that it is destroyed after it; the dialog is built on a
  // reference to this model.
  std::unique_ptr<Model> m;
  std::unique_ptr<ColoniesDialog> dialog;
};

TEST_F(ColoniesDialogTest, OpensOnTheEditedColony) {
  m->world.editedColony = 1;
  m->colonies[1].sex = 4;
  ColoniesDialog& d = open();
  EXPECT_EQ(d.windowTitle(), "Colonies Dialog");
  EXPECT_EQ(text(&d, kEditColony), "Red Colony");
  EXPECT_TRUE(checked(&d, kEditColony));
  EXPECT_EQ(text(&d, kDoIt), "&DO IT TO RED!");
  EXPECT_EQ(text(&d, kDoItAll), "DO IT TO &ALL !");
  EXPECT_EQ(text(&d, kExit), "E&XIT");
  EXPECT_EQ(items(&d, kDeath), (QStringList{"Low", "Medium", "High", "Very High"}));
  EXPECT_EQ(items(&d, kSex), (QStringList{"None", "Low", "Medium", "High", "Very High"}));
  EXPECT_EQ(items(&d, kTransposing), (QStringList{"None", "Low", "Medium", "High"}));
  // The level is the list index: sex 4 selects the fifth item.
  EXPECT_EQ(testing::control<QComboBox>(&d, kSex)->currentText(), "Very High");
  EXPECT_EQ(text(&d, kCycles), "800");
  EXPECT_EQ(text(&d, kPenalty), "Penalty = -20");
  EXPECT_EQ(text(&d, kMotion), "Minimum Motion = 100");
  EXPECT_EQ(text(&d, kEntropy), "Target Entropy = 20");
  EXPECT_EQ(text(&d, kBonus), "Maximum Bonus = 0");
  EXPECT_EQ(text(&d, kRadius), "Radius = 1");
  // thingsToZap 64: only the turmite and boid genes.
  EXPECT_TRUE(checked(&d, 140));
  EXPECT_EQ(text(&d, 140), "Turmite and");
  EXPECT_FALSE(checked(&d, 160));
  EXPECT_FALSE(checked(&d, 452));
}

// Valid colonies are 0 to 2, so 3 is the first bad index. The dialog corrects the world's own
// field as well as its display.
TEST_F(ColoniesDialogTest, AnInvalidEditedColonyBecomesGreen) {
  m->world.editedColony = 3;
  ColoniesDialog& d = open();
  EXPECT_EQ(m->world.editedColony, 0);
  EXPECT_EQ(text(&d, kEditColony), "Green Colony");
  EXPECT_EQ(text(&d, kDoIt), "&DO IT TO GREEN!");
}

TEST_F(ColoniesDialogTest, CyclesHalveAndDoubleToNoBreedingAndBack) {
  ColoniesDialog& d = open();
  // Starting from 800, four doublings reach 12800; the next would be 25600, so it becomes "No
  // Breeding", stored as 16384 with breedingOn cleared. A further press stays there.
  const QStringList up = {"1600", "3200", "6400", "12800", "No Breeding", "No Breeding"};
  for (const QString& expected : up) {
    press(&d, kCyclesPlus);
    EXPECT_EQ(text(&d, kCycles), expected);
  }
  EXPECT_EQ(d.workingCopy().cyclesBetweenBreeding, 16384);
  EXPECT_EQ(d.workingCopy().breedingOn, 0);
  // The first step down from 16384 gives 16383 and turns breeding on again. After that the value
  // is halved with the remainder dropped, 16383 to 8191, until 63 would give 31 and is held at the
  // minimum of 32.
  const QStringList down = {"16383", "8191", "4095", "2047", "1023", "511",
                            "255",   "127",  "63",   "32",   "32"};
  for (const QString& expected : down) {
    press(&d, kCyclesMinus);
    EXPECT_EQ(text(&d, kCycles), expected);
  }
  EXPECT_EQ(d.workingCopy().breedingOn, 1);
  // From 16383 "+" goes straight to "No Breeding".
  m->colonies[0].cyclesBetweenBreeding = 16383;
  ColoniesDialog& again = open();
  press(&again, kCyclesPlus);
  EXPECT_EQ(text(&again, kCycles), "No Breeding");
}

// One press of a step button: the colony field to preset, its starting value, the button, the
// control showing the result and the caption expected there. The member pointer lets one test body
// serve different fields.
struct StepCase {
  int16_t Colony::*field;
  int16_t start;
  int button;
  int text;
  const char* expected;
};

class NumberSteps : public ColoniesDialogTest, public ::testing::WithParamInterface<StepCase> {};

// The rows cover plain steps and both kinds of limit. Penalty moves by 10 but may not rise above
// 0, so -5 gives 0 instead of 5. Motion moves by 20 with a floor of 1: 22 gives 2, 21 gives 1, and
// 15 would give -5 and is raised to 1. Radius moves by 1 and stays within 1 to 10.
INSTANTIATE_TEST_SUITE_P(
    Rows, NumberSteps,
    ::testing::Values(
        StepCase{&Colony::penalty, -5, kPenaltyPlus, kPenalty, "Penalty = 0"},
        StepCase{&Colony::penalty, -20, 310, kPenalty, "Penalty = -30"},
        StepCase{&Colony::targetEntropy, 5, kEntropyMinus, kEntropy, "Target Entropy = 0"},
        StepCase{&Colony::targetEntropy, 95, kEntropyPlus, kEntropy, "Target Entropy = 100"},
        StepCase{&Colony::minimumMotion, 15, kMotionMinus, kMotion, "Minimum Motion = 1"},
        StepCase{&Colony::minimumMotion, 21, kMotionMinus, kMotion, "Minimum Motion = 1"},
        StepCase{&Colony::minimumMotion, 22, kMotionMinus, kMotion, "Minimum Motion = 2"},
        StepCase{&Colony::minimumMotion, 100, 300, kMotion, "Minimum Motion = 120"},
        StepCase{&Colony::maximumBonus, 5, kBonusMinus, kBonus, "Maximum Bonus = 0"},
        StepCase{&Colony::maximumBonus, 30, 400, kBonus, "Maximum Bonus = 40"},
        StepCase{&Colony::boidHitRadius, 1, kRadiusMinus, kRadius, "Radius = 1"},
        StepCase{&Colony::boidHitRadius, 10, kRadiusPlus, kRadius, "Radius = 10"},
        StepCase{&Colony::boidHitRadius, 4, kRadiusPlus, kRadius, "Radius = 5"}));

TEST_P(NumberSteps, OneStep) {
  const StepCase& c = GetParam();
  // Set before open(), because the dialog shows the values it loaded when it was opened.
  m->colonies[0].*c.field = c.start;
  ColoniesDialog& d = open();
  press(&d, c.button);
  EXPECT_EQ(text(&d, c.text), c.expected);
  EXPECT_EQ(m->colonies[0].*c.field, c.start);  // not applied yet
}

TEST_F(ColoniesDialogTest, SwitchingColoniesDropsUnappliedEdits) {
  m->world.editedColony = 1;
  m->colonies[2].penalty = -40;
  ColoniesDialog& d = open();
  // Makes the working copy differ from the model in two places, a number (-20 to -10) and a check
  // box, so that both can be seen to be dropped.
  press(&d, kPenaltyPlus);
  press(&d, 452);
  EXPECT_EQ(text(&d, kPenalty), "Penalty = -10");
  // The button cycles Green, Red, Blue and back to Green. Starting from Red, one press reaches
  // Blue and three return to Red, whose values are then read afresh from the model.
  press(&d, kEditColony);
  EXPECT_EQ(m->world.editedColony, 2);
  EXPECT_EQ(text(&d, kEditColony), "Blue Colony");
  EXPECT_EQ(text(&d, kDoIt), "DO IT TO BLUE!");
  EXPECT_EQ(text(&d, kPenalty), "Penalty = -40");
  press(&d, kEditColony);  // Green
  press(&d, kEditColony);  // Red again
  EXPECT_EQ(text(&d, kEditColony), "Red Colony");
  EXPECT_EQ(text(&d, kPenalty), "Penalty = -20");
  EXPECT_FALSE(checked(&d, 452));
  EXPECT_TRUE(checked(&d, kEditColony));
  EXPECT_EQ(m->colonies[1].penalty, -20);
  EXPECT_EQ(m->colonies[1].endogamy, 0);
}

TEST_F(ColoniesDialogTest, DoItWritesTheEditedColonyOnly) {
  m->world.editedColony = 2;
  ColoniesDialog& d = open();
  QSignalSpy applied(&d, &ToolDialog::applied);
  chooseItem(&d, kSex, 3);
  press(&d, 160);  // Tumbit Type
  press(&d, 200);  // Turmite Windrose
  press(&d, 140);  // Turmite and Boid Genes off
  press(&d, 457);  // Exogamy
  pressTimes(&d, kRadiusPlus, 2);
  press(&d, kCyclesPlus);
  // Changed while the dialog is open: applying must not put back the score from the time of
  // loading.
  m->colonies[2].averageScore = 77;
  // A full copy of a neighbouring colony, compared byte for byte below to show that nothing
  // spilled over into it.
  const Colony red = m->colonies[1];
  press(&d, kDoIt);
  EXPECT_EQ(applied.count(), 1);
  const Colony& blue = m->colonies[2];
  EXPECT_EQ(blue.sex, 3);
  // The colony starts with 64 alone; button 140 clears that bit and the two others set theirs,
  // leaving 33.
  EXPECT_EQ(blue.thingsToZap, 0x20 | 0x01);
  EXPECT_EQ(blue.exogamy, 1);
  EXPECT_EQ(blue.boidHitRadius, 3);
  EXPECT_EQ(blue.cyclesBetweenBreeding, 1600);
  EXPECT_EQ(blue.breedingOn, 1);
  EXPECT_EQ(blue.averageScore, 77);  // scores are not the dialog's
  EXPECT_EQ(blue.memberCount, 6);
  EXPECT_EQ(std::memcmp(&red, &m->colonies[1], sizeof red), 0);
}

TEST_F(ColoniesDialogTest, DoItToAllWritesEveryColony) {
  ColoniesDialog& d = open();
  chooseItem(&d, kDeath, 0);
  EXPECT_EQ(testing::control<QComboBox>(&d, kDeath)->currentText(), "Low");
  // Five presses from 800: 1600, 3200, 6400, 12800, then no breeding.
  pressTimes(&d, kCyclesPlus, 5);  // No Breeding
  press(&d, kDoItAll);
  for (const Colony& c : m->colonies) {
    EXPECT_EQ(c.death, 0);
    EXPECT_EQ(c.cyclesBetweenBreeding, 16384);
    EXPECT_EQ(c.breedingOn, 0);
  }
}

TEST_F(ColoniesDialogTest, ExitAndRightClickLeaveTheColoniesUntouched) {
  // Way 0 leaves by the EXIT button, way 1 by a right click on the dialog's own surface. Both must
  // discard the edits, hide the window and emit closed once.
  for (int way = 0; way < 2; ++way) {
    Colony before[3];
    std::memcpy(before, m->colonies, sizeof before);
    ColoniesDialog& d = open();
    QSignalSpy closed(&d, &ToolDialog::closed);
    chooseItem(&d, kDeath, 2);
    press(&d, 170);
    pressTimes(&d, kEntropyPlus, 3);
    press(&d, 460);
    if (way == 0) press(&d, kExit);
    if (way == 1) QTest::mouseClick(&d, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(std::memcmp(before, m->colonies, sizeof before), 0) << way;
  }
}

TEST_F(ColoniesDialogTest, InitialisingAgainFollowsAPickAndKeepsTheLists) {
  ColoniesDialog& d = open();
  pressTimes(&d, kRadiusPlus, 3);
  m->world.editedColony = 2;  // a pick of a Blue Tumbit
  m->colonies[2].death = 1;
  // Command 0 loads the dialog again from the model: it follows the new edited colony and drops
  // the radius of 4 reached above. The lists must not be filled a second time, hence the count of
  // four at the end.
  d.toolCommand(0);
  EXPECT_EQ(text(&d, kEditColony), "Blue Colony");
  EXPECT_EQ(text(&d, kRadius), "Radius = 1");
  EXPECT_EQ(testing::control<QComboBox>(&d, kDeath)->currentText(), "Medium");
  EXPECT_EQ(items(&d, kDeath).size(), 4);
}

// The list has four items, indexes 0 to 3, so level 4 leaves it without a selection. Applying must
// then keep the stored level and not write the index -1 over it.
TEST_F(ColoniesDialogTest, ADeathLevelTheListCannotShowIsKeptUntilChosen) {
  m->colonies[0].death = 4;
  ColoniesDialog& d = open();
  EXPECT_EQ(testing::control<QComboBox>(&d, kDeath)->currentIndex(), -1);
  press(&d, kDoIt);
  EXPECT_EQ(m->colonies[0].death, 4);
}

}  // namespace
}  // namespace tumbits
