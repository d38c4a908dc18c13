/*
 * Exercises the Ecology dialog, a grid of cells holding what each colony gains or loses by eating.
 * Pressing a cell selects it, the shared plus and minus buttons change the selected cell, and a
 * preset button fills the grid. These edits stay in a working copy until DO IT stores them in the
 * world's matrix, the colonies and the preset number; leaving in another way drops them. The
 * selected cell is kept beyond a single dialog, so a test that moves it can affect later ones.
 */
#include "dialogs/ecology_dialog.h"

#include <QSignalSpy>

#include <cstring>

#include "dialog_test_support.h"

namespace tumbits {
namespace {

using testing::checked;
using testing::press;
using testing::pressTimes;
using testing::text;

constexpr int kMinus = 430, kPlus = 431, kDoIt = 600, kExit = 601;
// Preset n has button 502 + n, so the seven presets end at 508, just before User Set.
constexpr int kFirstPreset = 502, kUserSet = 509;
// Matrix cells are 400 + 3 x eater + eaten. Food, Poison, Wall and Prey Head follow from 409, 412,
// 415 and 418, three cells apiece in the order Green, Red, Blue.
constexpr int kGreenPreyHead = 418, kGreenWall = 415;

class EcologyDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { m = testing::startedModel(4321); }
  EcologyDialog& open() {
    // A fresh dialog on the same model; the previous one is destroyed here, so references to it
    // must no longer be used.
    dialog = std::make_unique<EcologyDialog>(*m, nullptr);
    dialog->show();
    return *dialog;
  }
  std::unique_ptr<Model> m;
  std::unique_ptr<EcologyDialog> dialog;
};

TEST_F(EcologyDialogTest, ShowsTheEatValuesAsCellCaptions) {
  m->world.eatMatrix[1][2] = -7;
  m->colonies[2].eatPoison = -3;
  EcologyDialog& d = open();
  EXPECT_EQ(d.windowTitle(), "Ecology Dialog");
  EXPECT_EQ(text(&d, 400), "0");
  EXPECT_EQ(text(&d, 401), "1");
  EXPECT_EQ(text(&d, 405), "-7");   // Red eating Blue
  EXPECT_EQ(text(&d, 409), "3");    // Green's Food
  EXPECT_EQ(text(&d, 414), "-3");   // Blue's Poison
  EXPECT_EQ(text(&d, 415), "-1");   // Green's Wall
  EXPECT_EQ(text(&d, 420), "100");  // Blue's Prey Head
  EXPECT_TRUE(checked(&d, kFirstPreset));
  EXPECT_EQ(text(&d, 507), "Two Pred");
  EXPECT_EQ(text(&d, kUserSet), "User Set");
}

TEST_F(EcologyDialogTest, PreyHeadStepsByTwentyOthersByOne) {
  EcologyDialog& d = open();
  press(&d, kGreenPreyHead);
  press(&d, kMinus);
  EXPECT_EQ(text(&d, kGreenPreyHead), "80");
  // Changing a single value by hand takes the grid off its preset, so the mark moves to User Set.
  EXPECT_TRUE(checked(&d, kUserSet));
  press(&d, 405);
  pressTimes(&d, kPlus, 3);
  EXPECT_EQ(text(&d, 405), "4");
  EXPECT_EQ(m->colonies[0].eatPreyHead, 100);  // nothing applied yet
  press(&d, kDoIt);
  EXPECT_EQ(m->colonies[0].eatPreyHead, 80);
  EXPECT_EQ(m->world.eatMatrix[1][2], 4);
  EXPECT_EQ(m->world.eatPreset, kUserSetPreset);
  // refreshEatValues ran: Red's other colony B is Blue.
  EXPECT_EQ(m->colonies[1].eatOtherB, 4);
}

TEST_F(EcologyDialogTest, ValuesStopAtTheEndsOfTheirRange) {
  // A step of 20 would give 32780, beyond what an int16_t can hold, so the value stops at 32767.
  m->colonies[0].eatPreyHead = 32760;
  EcologyDialog& d = open();
  press(&d, kGreenPreyHead);
  press(&d, kPlus);
  EXPECT_EQ(text(&d, kGreenPreyHead), "32767");
}

// A preset number and its expected matrix, with the eater as row and the eaten as column. In
// preset 1 Green gains 2 from Blue, Blue from Red and Red from Green, which closes a loop.
struct PresetCase {
  int preset;
  int16_t matrix[3][3];
};

class EcologyPresets : public EcologyDialogTest,
                       public ::testing::WithParamInterface<PresetCase> {};

INSTANTIATE_TEST_SUITE_P(All, EcologyPresets,
                         ::testing::Values(PresetCase{0, {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
                                           PresetCase{1, {{0, -1, 2}, {2, 0, -1}, {-1, 2, 0}}},
                                           PresetCase{2, {{0, -1, 0}, {2, 0, -1}, {0, 2, 0}}},
                                           PresetCase{3, {{0, 1, 2}, {2, 0, -1}, {0, 2, 0}}},
                                           PresetCase{4, {{0, 0, -1}, {0, 0, -1}, {2, 2, 0}}},
                                           PresetCase{5, {{0, -1, -1}, {2, 0, 0}, {2, 0, 0}}},
                                           PresetCase{6, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}));

TEST_P(EcologyPresets, PresetFillsTheGridAndDoItStoresIt) {
  const PresetCase& c = GetParam();
  // Start from something unlike every preset.
  for (auto& row : m->world.eatMatrix)
    for (int16_t& v : row) v = 9;
  // 7 differs from the 100 expected later, so a Prey Head the preset failed to set would show.
  for (Colony& col : m->colonies) col.eatPreyHead = 7;
  EcologyDialog& d = open();
  press(&d, kFirstPreset + c.preset);
  EXPECT_TRUE(checked(&d, kFirstPreset + c.preset));
  for (int e = 0; e < 3; ++e) {
    for (int t = 0; t < 3; ++t)
      EXPECT_EQ(text(&d, 400 + 3 * e + t), QString::number(c.matrix[e][t])) << e << t;
    EXPECT_EQ(text(&d, 418 + e), "100");
    EXPECT_EQ(text(&d, 415 + e), "0");
    EXPECT_EQ(text(&d, 409 + e), "3");
    EXPECT_EQ(text(&d, 412 + e), "-2");
  }
  press(&d, kDoIt);
  EXPECT_EQ(std::memcmp(m->world.eatMatrix, c.matrix, sizeof c.matrix), 0);
  EXPECT_EQ(m->world.eatPreset, c.preset);
  for (const Colony& col : m->colonies) {
    EXPECT_EQ(col.eatWall, 0);
    EXPECT_EQ(col.eatPreyHead, 100);
  }
}

TEST_F(EcologyDialogTest, PresetThenExitChangesNothing) {
  const World before = m->world;
  const int16_t wall = m->colonies[1].eatWall;
  EcologyDialog& d = open();
  QSignalSpy closed(&d, &ToolDialog::closed);
  // Attached after open() has shown the dialog, so it misses the "true" sent on showing and counts
  // just the "false" sent on closing.
  QSignalSpy check(&d, &ToolDialog::menuCheckChanged);
  press(&d, 503);  // Food Loop
  press(&d, kExit);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(closed.count(), 1);
  ASSERT_EQ(check.count(), 1);
  EXPECT_EQ(check.at(0).at(0).toBool(), false);
  EXPECT_EQ(std::memcmp(before.eatMatrix, m->world.eatMatrix, sizeof before.eatMatrix), 0);
  EXPECT_EQ(m->world.eatPreset, before.eatPreset);
  EXPECT_EQ(m->colonies[1].eatWall, wall);
}

TEST_F(EcologyDialogTest, UserSetChangesNothing) {
  EcologyDialog& d = open();
  press(&d, 506);  // Two Prey
  // User Set cannot be chosen by hand: the mark, the grid and the preset number stay those of Two
  // Prey, number 4.
  press(&d, kUserSet);
  EXPECT_TRUE(checked(&d, 506));
  EXPECT_EQ(text(&d, 408), "0");
  EXPECT_EQ(text(&d, 406), "2");
  EXPECT_EQ(d.workingCopy().preset, 4);
}

TEST_F(EcologyDialogTest, TheSelectedCellOutlivesTheDialog) {
  {
    EcologyDialog& d = open();
    press(&d, kGreenWall);
    d.close();
  }
  EcologyDialog& d = open();
  // This is a new dialog object, so the selection must have been kept outside the closed one. The
  // plus button acts on it without a cell being pressed first, taking Wall from -1 to 0.
  EXPECT_TRUE(checked(&d, kGreenWall));
  EXPECT_EQ(d.selectedCell(), kGreenWall);
  press(&d, kPlus);
  EXPECT_EQ(text(&d, kGreenWall), "0");
  press(&d, 400);  // leave the default for the other tests
}

// Every way of leaving ends in one place: one "closed", the mark cleared.
TEST_F(EcologyDialogTest, EveryWayOfLeavingClosesOnce) {
  for (int way = 0; way < 4; ++way) {
    // Built without open() so that the spies are attached before show() and see both signals, the
    // mark set and then cleared.
    dialog = std::make_unique<EcologyDialog>(*m, nullptr);
    EcologyDialog& d = *dialog;
    QSignalSpy closed(&d, &ToolDialog::closed);
    QSignalSpy check(&d, &ToolDialog::menuCheckChanged);
    d.show();
    press(&d, 403);
    press(&d, kPlus);
    if (way == 0) press(&d, kExit);
    if (way == 1) d.close();
    if (way == 2) QTest::keyClick(&d, Qt::Key_Escape);
    if (way == 3) QTest::mouseClick(&d, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(d.isVisible()) << way;
    EXPECT_EQ(closed.count(), 1) << way;
    ASSERT_EQ(check.count(), 2) << way;
    EXPECT_TRUE(check.at(0).at(0).toBool());
    EXPECT_FALSE(check.at(1).at(0).toBool());
    // Cell 403 is Red eating Green; plus raised it in the working copy, and the model must still
    // hold 1.
    EXPECT_EQ(m->world.eatMatrix[1][0], 1) << way;
  }
}

}  // namespace
}  // namespace tumbits
