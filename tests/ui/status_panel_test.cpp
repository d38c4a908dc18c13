// The status bar of the real window: what it says after a known run.
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QThread>

#include <gtest/gtest.h>

#include "commands/command_ids.h"
#include "cycle/cycle.h"
#include "persist/settings.h"
#include "ui/main_menu.h"
#include "ui/status_panel.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

// Opens the window with a fixed seed and shows it, since Qt reports a child widget as visible only
// while its window is shown too.
class StatusPanelTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow(77);
    w().show();
  }
  // Refreshes before reading, so a test sees the model as it is now and need not wait for the
  // panel's own update.
  QString text(StatusPanel::Field f) {
    w().status().refresh();
    return w().status().text(f);
  }
};

TEST_F(StatusPanelTest, SaysWhatRanAfterAKnownNumberOfCycles) {
  // Every colony breeds every 100 cycles from a counter at 0: 1250 cycles
  // are 12 breedings each.
  for (int c = 0; c < kColonies; ++c) {
    // All three values are set, so the count does not hang on what the seed gave: 1250 / 100 is
    // 12, with 50 cycles left over.
    m().colonies[c].cyclesBetweenBreeding = 100;
    m().colonies[c].breedingOn = 1;
    m().world.breedingCounters[c] = 0;
  }
  const uint64_t before = m().cyclesRun;
  for (int i = 0; i < 1250; ++i) runCycle(m());
  ASSERT_EQ(m().cyclesRun - before, 1250u);
  EXPECT_EQ(text(StatusPanel::Cycles),
            QStringLiteral("Cycles: %1").arg(QLocale::c().toString(qulonglong(before + 1250))));
  EXPECT_EQ(text(StatusPanel::Breedings), "Breedings G 12 R 12 B 12");
  EXPECT_EQ(text(StatusPanel::Population), "Population 18 (6/6/6)");

  // The selection is an index into tumbits, taken here from colony 1, which the panel calls Red.
  // The score is set by hand so that the expected text is known.
  m().world.selectedTumbit = m().colonies[1].members[2];
  Tumbit& t = m().tumbits[m().world.selectedTumbit];
  t.score = -321;
  EXPECT_EQ(text(StatusPanel::Selected), QStringLiteral("Selected: slot %1, Red %2, score -321")
                                             .arg(t.slot)
                                             .arg(tumbitTypeName(t.tumbitType)));

  w().dispatch(cmd::kSingleStep);
  EXPECT_EQ(text(StatusPanel::Speed), "Single Step");
  w().dispatch(cmd::kSlow);
  EXPECT_EQ(text(StatusPanel::Speed), "Slow");
  w().dispatch(cmd::kFast);
  EXPECT_EQ(text(StatusPanel::Speed), "Fast");
}

TEST_F(StatusPanelTest, TheRateIsCyclesOverTheTimeBetweenTwoLooks) {
  text(StatusPanel::Rate);  // the first look
  QThread::msleep(StatusPanel::kRefreshMs / 2 + 10);
  text(StatusPanel::Rate);
  // Started after the second look, so it never reads more than the time the panel measures. The
  // wait below therefore guarantees the shortest interval that the upper limit assumes.
  const QElapsedTimer since = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  for (int i = 0; i < 1000; ++i) runCycle(m());
  while (since.elapsed() < StatusPanel::kRefreshMs / 2 + 10) QThread::msleep(5);
  const QString rate = text(StatusPanel::Rate);
  const QRegularExpressionMatch match = QRegularExpression("^([0-9,]+) cycles/s$").match(rate);
  ASSERT_TRUE(match.hasMatch()) << rate.toStdString();
  const double value = match.captured(1).remove(',').toDouble();
  // 1000 cycles in at least an eighth of a second, at most as long as it took.
  EXPECT_GT(value, 0.0);
  // A wait of 135 ms, for example, allows 1000 / 0.135 + 1, about 7408; the 1 leaves room for
  // rounding.
  EXPECT_LE(value, 1000.0 / ((StatusPanel::kRefreshMs / 2 + 10) / 1000.0) + 1.0);
}

TEST_F(StatusPanelTest, TheCaRuleShowsWhileTheCaIsOn) {
  // The label is found by its field number in the object name, because text() gives the words but
  // not whether the label is visible.
  QLabel* ca =
      w().statusBar()->findChild<QLabel*>(QStringLiteral("status%1").arg(StatusPanel::CaRule));
  ASSERT_NE(ca, nullptr);
  w().dispatch(cmd::kCaOff);
  EXPECT_EQ(text(StatusPanel::CaRule), "");
  EXPECT_FALSE(ca->isVisible());
  // Choosing a rule also turns the CA on again after kCaOff, so no separate command is needed.
  w().dispatch(cmd::kRuleFirst + 1);
  EXPECT_EQ(text(StatusPanel::CaRule), "CA: Life");
  EXPECT_TRUE(ca->isVisible());
  w().dispatch(cmd::kRuleFirst + 4);
  EXPECT_EQ(text(StatusPanel::CaRule), "CA: Zhabotinsky");
  w().dispatch(cmd::kCaOff);
  EXPECT_EQ(text(StatusPanel::CaRule), "");
  EXPECT_FALSE(ca->isVisible());
}

TEST_F(StatusPanelTest, TheViewMenuHidesItAndTheProfileRemembers) {
  EXPECT_TRUE(w().statusBar()->isVisible());
  EXPECT_TRUE(w().menu().isChecked(cmd::kStatusBar));
  EXPECT_TRUE(w().status().active());
  w().dispatch(cmd::kStatusBar);
  EXPECT_FALSE(w().statusBar()->isVisible());
  EXPECT_FALSE(w().menu().isChecked(cmd::kStatusBar));
  EXPECT_FALSE(w().status().active());
  // The default passed here is the opposite of the value expected, so a key that was never written
  // fails the check. The last check does the same with 0.
  EXPECT_EQ(readSetting(profile_, kStatusBarKey, 1), 0);
  // A new window reads it.
  window_.reset();
  // The old window had to go first: openWindow replaces the model that window was built on by
  // reference. The profile belongs to the fixture and outlives both, which is how the setting
  // carries over.
  openWindow(78);
  w().show();
  EXPECT_FALSE(w().statusBar()->isVisible());
  w().dispatch(cmd::kStatusBar);
  EXPECT_TRUE(w().statusBar()->isVisible());
  EXPECT_EQ(readSetting(profile_, kStatusBarKey, 0), 1);
}

}  // namespace
}  // namespace tumbits
