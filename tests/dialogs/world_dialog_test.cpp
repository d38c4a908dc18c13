/*
 * Drives the dialog through its numbered controls and compares three places: the text and state of
 * the controls, the dialog's working copy and the model. A test sets up the model first, then
 * calls open(), then presses controls; the steps show in the working copy at once, and the model
 * takes them on "&DO IT!". The cases cover the limits of trail budgets and populations, the change
 * between two and three dimensions, and the ways of leaving the dialog. The fixture owns one model
 * and one dialog at a time.
 */
#include "dialogs/world_dialog.h"

#include <QSignalSpy>

#include <cstring>
#include <vector>

#include "behaviour/population.h"
#include "core/windrose.h"
#include "dialog_test_support.h"
#include "genetics/colony_setup.h"

namespace tumbits {
namespace {

using testing::checked;
using testing::press;
using testing::pressTimes;
using testing::text;

// Control numbers.
constexpr int kGreenMinus = 121, kGreenLine = 122, kGreenPlus = 123;
constexpr int kRedPlus = 125;
constexpr int kGreenTrailMinus = 301, kGreenTrailLine = 302, kGreenTrailPlus = 303;
constexpr int kRedTrailLine = 305, kBlueTrailLine = 308;
constexpr int kWrapped = 115, kWalled = 116, kFlat = 117, kSolid = 118;
constexpr int kFood = 109, kPoison = 110, kMaze = 111;
constexpr int kDoIt = 1, kExit = 0;

class WorldDialogTest : public ::testing::Test {
 protected:
  // Both kinds of budget are chosen to give the same average: 600 over a colony's 6 members and
  // 1800 over all 18 Tumbits are each 100. A line thus reads 100 in either dimension until a test
  // changes something.
  void SetUp() override {
    m = testing::startedModel(4321);
    for (int c = 0; c < kColonies; ++c) {
      m->world.trailPixels[c] = 600;
      m->world.trailLimited[c] = 1;
    }
    m->world.trailLength3d = 1800;
    m->world.trailLimited3d = 1;
  }
  // Opens the dialog on the world as it is now.
  WorldDialog& open() {
    // Replaces the dialog of an earlier call, which is destroyed here, so a reference returned
    // before must not be used after a second open().
    dialog = std::make_unique<WorldDialog>(*m, nullptr);
    dialog->show();
    return *dialog;
  }
  // Changes the model directly, so call it before open(); the counts are given in the order Green,
  // Red, Blue.
  void setMembers(uint8_t g, uint8_t r, uint8_t b) {
    uint8_t t[3] = {g, r, b};
    setPopulations(*m, t);
  }

  // Declared before the dialog so that it is destroyed after it: the dialog is built on this
  // model.
  std::unique_ptr<Model> m;
  std::unique_ptr<WorldDialog> dialog;
};

TEST_F(WorldDialogTest, OpensWithCaptionCountsAndAverageTrails) {
  // Blue still has its 600 pixels; on opening it is the cleared flag, not the budget, that makes
  // its line read "Permanent Trail".
  m->world.trailLimited[2] = 0;
  WorldDialog& d = open();
  EXPECT_EQ(d.windowTitle(), "World Dialog.  Tumbits is Paused.");
  EXPECT_EQ(text(&d, kGreenLine), "Green = 6");
  EXPECT_EQ(text(&d, 126), "Red = 6");
  EXPECT_EQ(text(&d, 129), "Blue = 6");
  EXPECT_EQ(text(&d, kGreenTrailLine), "Green = 100");
  EXPECT_EQ(text(&d, kRedTrailLine), "Red = 100");
  EXPECT_EQ(text(&d, kBlueTrailLine), "Permanent Trail");
  EXPECT_TRUE(checked(&d, kWrapped));
  EXPECT_TRUE(checked(&d, kFlat));
  EXPECT_EQ(text(&d, kDoIt), "&DO IT!");
  EXPECT_EQ(text(&d, kExit), "E&XIT");
  EXPECT_EQ(text(&d, kSolid), "3 Dimensional");
  EXPECT_EQ(text(&d, kWrapped), "Wrapped  World");
}

// One press of a trail button: the budget and flag before it, the button, and the budget, flag and
// Green line after it. The 2D tests put the budget in Green's trailPixels, the 3D tests in the
// shared trailLength3d.
struct TrailCase {
  uint16_t budget;
  uint8_t limited;
  int button;
  uint16_t expectedBudget;
  uint8_t expectedLimited;
  const char* expectedLine;
};

// The limited budget ends at 42666. A plus from 30000 stops there, and one more plus moves to
// 42667 and clears the flag, which is the permanent trail; a minus from 42667 comes back to 42666
// and sets the flag again.
class Trail2dSteps : public WorldDialogTest, public ::testing::WithParamInterface<TrailCase> {};

// Green has 6 members: the line shows the budget divided by 6.
INSTANTIATE_TEST_SUITE_P(
    Green, Trail2dSteps,
    ::testing::Values(TrailCase{5, 1, kGreenTrailPlus, 6, 1, "Green = 1"},
                      TrailCase{10, 1, kGreenTrailPlus, 15, 1, "Green = 2"},
                      TrailCase{30000, 1, kGreenTrailPlus, 42666, 1, "Green = 7111"},
                      TrailCase{42666, 1, kGreenTrailPlus, 42667, 0, "Permanent Trail"},
                      TrailCase{42667, 0, kGreenTrailMinus, 42666, 1, "Green = 7111"},
                      TrailCase{100, 1, kGreenTrailMinus, 66, 1, "Green = 11"},
                      // Never below twice the member count.
                      TrailCase{14, 1, kGreenTrailMinus, 12, 1, "Green = 2"}));

TEST_P(Trail2dSteps, OneStep) {
  const TrailCase& c = GetParam();
  // Budget and flag must be in the model before open(), since the press acts on the dialog's own
  // copy.
  m->world.trailPixels[0] = c.budget;
  m->world.trailLimited[0] = c.limited;
  WorldDialog& d = open();
  press(&d, c.button);
  EXPECT_EQ(d.workingCopy().trailPixels[0], c.expectedBudget);
  EXPECT_EQ(d.workingCopy().trailLimited[0], c.expectedLimited);
  EXPECT_EQ(text(&d, kGreenTrailLine), c.expectedLine);
  // The model sees none of it before "&DO IT!".
  EXPECT_EQ(m->world.trailPixels[0], c.budget);
}

// Here the limited budget ends at 64000 and 64001 is permanent. The buttons of all three colonies
// appear in the cases because each must move the same budget. Shares are cut to whole numbers:
// 64000 / 18 shows as 3555, and 9 / 18 as 0.
class Trail3dSteps : public WorldDialogTest, public ::testing::WithParamInterface<TrailCase> {};

// 18 Tumbits share the 3D budget; every colony's line shows the same share.
INSTANTIATE_TEST_SUITE_P(Shared, Trail3dSteps,
                         ::testing::Values(TrailCase{5, 1, kGreenTrailPlus, 9, 1, "Green = 0"},
                                           TrailCase{50000, 1, 306, 64000, 1, "Green = 3555"},
                                           TrailCase{64000, 1, 309, 64001, 0, "Permanent Trail"},
                                           TrailCase{64001, 0, kGreenTrailMinus, 64000, 1,
                                                     "Green = 3555"},
                                           TrailCase{100, 1, 304, 66, 1, "Green = 3"},
                                           TrailCase{40, 1, kGreenTrailMinus, 36, 1, "Green = 2"}));

TEST_P(Trail3dSteps, OneStepActsOnTheSharedBudget) {
  const TrailCase& c = GetParam();
  m->world.threeD = 1;
  m->world.trailLength3d = c.budget;
  m->world.trailLimited3d = c.limited;
  WorldDialog& d = open();
  press(&d, c.button);
  EXPECT_EQ(d.workingCopy().trailLength3d, c.expectedBudget);
  EXPECT_EQ(d.workingCopy().trailLimited3d, c.expectedLimited);
  EXPECT_EQ(text(&d, kGreenTrailLine), c.expectedLine);
  // Blue's line starts with its own name, so only the last word is compared: "3555" from "Green =
  // 3555", or "Trail" from "Permanent Trail".
  EXPECT_EQ(text(&d, kBlueTrailLine).endsWith(QString(c.expectedLine).section(' ', -1)), true);
}

TEST_F(WorldDialogTest, PopulationStopsAtTwentySevenAndAtOne) {
  // Nine in each colony makes 27, the most the world takes, so neither plus below may add a
  // member.
  setMembers(9, 9, 9);
  {
    WorldDialog& d = open();
    press(&d, kGreenPlus);
    press(&d, kRedPlus);
    EXPECT_EQ(d.workingCopy().population, 27);
    EXPECT_EQ(text(&d, kGreenLine), "Green = 9");
  }
  setMembers(1, 0, 0);
  {
    WorldDialog& d = open();
    // This would remove the last Tumbit of the world, so the count must stay at 1.
    press(&d, kGreenMinus);
    press(&d, 124);  // Red "-" with no Red members
    EXPECT_EQ(d.workingCopy().population, 1);
    EXPECT_EQ(d.workingCopy().members[0], 1);
    EXPECT_EQ(text(&d, kGreenLine), "Green = 1");
    // Red grows from nothing; its trail has no members to average over.
    press(&d, kRedPlus);
    EXPECT_EQ(d.workingCopy().members[1], 1);
    EXPECT_EQ(d.workingCopy().trailPixels[1], 600);
  }
}

// A member who leaves takes an average share of the budget along, and one who joins brings one.
// The average stays 100 throughout: 500 over 5, 600 over 6, then 700 over 7.
TEST_F(WorldDialogTest, PopulationStepsKeepTheAverageTrail) {
  WorldDialog& d = open();
  press(&d, kGreenMinus);  // 600 - 600 / 6
  EXPECT_EQ(d.workingCopy().trailPixels[0], 500);
  EXPECT_EQ(text(&d, kGreenLine), "Green = 5");
  EXPECT_EQ(text(&d, kGreenTrailLine), "Green = 100");
  press(&d, kGreenPlus);  // 500 + 500 / 5
  press(&d, kGreenPlus);  // 600 + 600 / 6
  EXPECT_EQ(d.workingCopy().trailPixels[0], 700);
  EXPECT_EQ(d.workingCopy().population, 19);
  EXPECT_EQ(text(&d, kGreenTrailLine), "Green = 100");
}

TEST_F(WorldDialogTest, PopulationPlusOnAPermanentTrailShowsANumberButStaysUnlimited) {
  m->world.trailPixels[0] = 42667;
  m->world.trailLimited[0] = 0;
  WorldDialog& d = open();
  EXPECT_EQ(text(&d, kGreenTrailLine), "Permanent Trail");
  // Adding a sixth of 42667 would pass the limit, so the budget is held at 42666. The line then
  // shows 42666 / 7 = 6095, while the flag remains 0.
  press(&d, kGreenPlus);
  EXPECT_EQ(d.workingCopy().trailPixels[0], 42666);
  EXPECT_EQ(d.workingCopy().trailLimited[0], 0);
  EXPECT_EQ(text(&d, kGreenTrailLine), "Green = 6095");
}

TEST_F(WorldDialogTest, ThreeDimensionalPopulationStepsMoveTheSharedBudget) {
  m->world.threeD = 1;
  WorldDialog& d = open();
  EXPECT_EQ(text(&d, kRedTrailLine), "Red = 100");
  press(&d, kGreenMinus);  // 1800 - 1800 / 18
  EXPECT_EQ(d.workingCopy().trailLength3d, 1700);
  // In 3D the colony's own 2D budget stays out of it; only the shared one moves, to 1700 over 17
  // Tumbits, which is 100 again.
  EXPECT_EQ(d.workingCopy().trailPixels[0], 600);
  EXPECT_EQ(text(&d, kBlueTrailLine), "Blue = 100");
}

TEST_F(WorldDialogTest, ThreeDimensionalDoItSwitchesTheCaOffAndRemovesFurniture) {
  // CA mode, food and maze are set in the model first, so that the zeros at the end show that the
  // dialog removed them.
  m->world.caMode = 2;
  m->world.foodPatch = 1;
  m->world.maze = 1;
  WorldDialog& d = open();
  EXPECT_TRUE(checked(&d, kFood));
  EXPECT_TRUE(checked(&d, kMaze));
  press(&d, kSolid);
  EXPECT_FALSE(checked(&d, kFood));
  EXPECT_FALSE(checked(&d, kMaze));
  // Furniture cannot be switched on in 3D.
  press(&d, kFood);
  press(&d, kPoison);
  EXPECT_FALSE(checked(&d, kFood));
  EXPECT_FALSE(checked(&d, kPoison));
  // The lines now show the shared 3D budget.
  EXPECT_EQ(text(&d, kGreenTrailLine), "Green = 100");
  press(&d, kDoIt);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.changed());
  EXPECT_EQ(m->world.threeD, 1);
  EXPECT_EQ(m->world.caMode, 0);
  EXPECT_EQ(m->world.foodPatch + m->world.poisonPatch + m->world.maze, 0);
  // Going to 3D must also give each active Tumbit a 3D windrose, not just set the world's flag.
  for (int i = 0; i < m->world.population; ++i)
    EXPECT_EQ(m->atOrder(i).directionCount, windrose3d(0).count) << i;
}

TEST_F(WorldDialogTest, LeavingThreeDimensionsEndsTheStereoViewAndTakesTheCaModeBack) {
  m->world.threeD = 1;
  m->world.stereoView = 1;
  WorldDialog& d = open();
  // Set after open(), so the dialog has to read the model again when the flat button is pressed to
  // arrive at this value.
  m->world.caMode = 1;  // as if the CA had been set meanwhile
  press(&d, kFlat);
  EXPECT_EQ(d.workingCopy().caMode, 1);
  EXPECT_EQ(text(&d, kGreenTrailLine), "Green = 100");
  press(&d, kDoIt);
  EXPECT_EQ(m->world.threeD, 0);
  EXPECT_EQ(m->world.stereoView, 0);
  EXPECT_EQ(m->world.caMode, 1);
}

// The window reopens an open Individuals dialog on this signal.
TEST_F(WorldDialogTest, ChangingDimensionsIsSignalled) {
  WorldDialog& d = open();
  // A spy counts only what is emitted after it is made, so it has to exist before the first press.
  QSignalSpy spy(&d, &WorldDialog::dimensionalityChanged);
  press(&d, kDoIt);
  EXPECT_EQ(spy.count(), 0);
  WorldDialog& again = open();
  QSignalSpy changed(&again, &WorldDialog::dimensionalityChanged);
  press(&again, kSolid);
  press(&again, kDoIt);
  EXPECT_EQ(changed.count(), 1);
}

// Green gains a member and Blue loses one, so the total stays at 18 while both colonies and their
// budgets change.
TEST_F(WorldDialogTest, DoItAppliesPopulationsTopologyAndTrails) {
  WorldDialog& d = open();
  press(&d, kGreenPlus);
  press(&d, 127);  // Blue "-"
  press(&d, kWalled);
  press(&d, kGreenTrailMinus);
  press(&d, kFood);
  press(&d, kDoIt);
  EXPECT_TRUE(d.changed());
  EXPECT_EQ(m->colonies[0].memberCount, 7);
  EXPECT_EQ(m->colonies[2].memberCount, 5);
  EXPECT_EQ(m->world.population, 18);
  EXPECT_EQ(m->world.wrapped, 0);
  EXPECT_EQ(m->world.foodPatch, 1);
  // 600 + 600 / 6 = 700, then 700 * 0.66 = 462.
  EXPECT_EQ(m->world.trailPixels[0], 462);
  // Blue's departing member took 600 / 6 = 100 pixels with it.
  EXPECT_EQ(m->world.trailPixels[2], 500);
  // After members have left and joined, each Tumbit's orderIndex must still match its place in the
  // update order.
  for (int i = 0; i < m->world.population; ++i) EXPECT_EQ(m->atOrder(i).orderIndex, i);
}

TEST_F(WorldDialogTest, DoItWithoutChangesLeavesTheChangedFlagClear) {
  WorldDialog& d = open();
  press(&d, kDoIt);
  EXPECT_FALSE(d.changed());
}

// "E&XIT", the close button and a right click all leave the world as it was.
TEST_F(WorldDialogTest, LeavingWithoutDoItChangesNothing) {
  for (int way = 0; way < 3; ++way) {
    std::vector<unsigned char> before(sizeof(World));
    // Comparing the raw bytes covers each field of World at once, including fields no control here
    // touches.
    std::memcpy(before.data(), &m->world, sizeof(World));
    // The colonies lie outside World, so the byte comparison does not see them and the count is
    // checked separately.
    const Colony green = m->colonies[0];
    WorldDialog& d = open();
    press(&d, kGreenPlus);
    press(&d, kWalled);
    press(&d, kSolid);
    press(&d, kGreenTrailPlus);
    press(&d, 306);
    if (way == 0) press(&d, kExit);
    if (way == 1) d.close();
    // The click is sent to the dialog itself, not to one of its controls.
    if (way == 2) QTest::mouseClick(&d, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_FALSE(d.isVisible()) << way;
    EXPECT_EQ(d.result(), QDialog::Rejected) << way;
    EXPECT_FALSE(d.changed());
    EXPECT_EQ(std::memcmp(before.data(), &m->world, sizeof(World)), 0) << way;
    EXPECT_EQ(m->colonies[0].memberCount, green.memberCount);
  }
}

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

TEST_F(WorldDialogTest, FurnitureIsGreyedInThreeDimensions) {
  QWidget& d = open();
  press(&d, kFood);
  // Without a ticked box here, finding it clear after the change to 3D would prove nothing.
  ASSERT_TRUE(checked(&d, kFood));
  press(&d, kSolid);
  for (int id : {kFood, kPoison, kMaze}) {
    EXPECT_FALSE(testing::control<QCheckBox>(&d, id)->isEnabled()) << id;
    EXPECT_FALSE(checked(&d, id)) << id;
  }
  press(&d, kFlat);
  for (int id : {kFood, kPoison, kMaze}) {
    EXPECT_TRUE(testing::control<QCheckBox>(&d, id)->isEnabled()) << id;
  }
}

}  // namespace
}  // namespace tumbits
