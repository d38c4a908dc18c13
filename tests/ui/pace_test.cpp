// Pace in the real window: the Fast pace slider, Run/Pause on Space and a
// single step on ".".
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "commands/command_ids.h"
#include "ui/main_menu.h"
#include "ui/run_control.h"
#include "ui/status_panel.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

class PaceTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow(515);
    w().show();
    w().run().start();
  }
  // Turns the event loop for at least ms milliseconds; a plain sleep would hold back the events
  // that drive the run. The clock is read between turns, so it can end a little late.
  void runFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
};

TEST_F(PaceTest, TheSliderHoldsFastToSoManyStepsAFrame) {
  QSlider* pace = w().status().paceSlider();
  ASSERT_EQ(pace->value(), pace->maximum());
  EXPECT_EQ(w().run().passesPerFrame(), 0);  // as many as fit
  pace->setValue(2);
  EXPECT_EQ(w().run().passesPerFrame(), 5);
  const uint64_t steps0 = w().run().stepsRun();
  const uint64_t frames0 = w().run().framesPresented();
  runFor(500);
  const uint64_t steps = w().run().stepsRun() - steps0;
  const uint64_t frames = w().run().framesPresented() - frames0;
  ASSERT_GT(frames, 0u);
  EXPECT_GT(steps, 0u);
  // A batch may have stepped before its frame is counted, so one extra batch is allowed: with 30
  // frames counted, up to 5 * 31 = 155 steps pass.
  EXPECT_LE(steps, 5 * (frames + 1));
  EXPECT_TRUE(w().status().text(StatusPanel::Speed).startsWith("Fast, 5 a frame"));

  // Moved while another speed runs, it chooses Fast.
  w().dispatch(cmd::kSlow);
  pace->setValue(0);
  EXPECT_EQ(w().run().mode(), SpeedMode::Fast);
  EXPECT_TRUE(w().menu().isChecked(cmd::kFast));
  EXPECT_EQ(w().run().passesPerFrame(), 1);
}

TEST_F(PaceTest, SpacePausesAndFreesTheRunAndTheStepKeyStepsOnce) {
  runFor(50);
  QTest::keyClick(&w(), Qt::Key_Space);
  EXPECT_TRUE(w().run().userPaused());
  EXPECT_TRUE(w().menu().isChecked(cmd::kRunPause));
  runFor(30);
  // Read only after the loop has turned for a while, so that work under way when Space arrived is
  // not taken for a step made while paused.
  const uint64_t held = w().run().stepsRun();
  runFor(150);
  EXPECT_EQ(w().run().stepsRun(), held);
  QTest::keyClick(&w(), Qt::Key_Period);
  // No runFor comes before this check: the step must be done when keyClick returns. The wait after
  // it shows that the key did not free the run.
  EXPECT_EQ(w().run().stepsRun(), held + 1);
  runFor(50);
  EXPECT_EQ(w().run().stepsRun(), held + 1);
  QTest::keyClick(&w(), Qt::Key_Space);
  EXPECT_FALSE(w().run().userPaused());
  runFor(400);
  EXPECT_GT(w().run().stepsRun(), held + 1);
}

}  // namespace
}  // namespace tumbits
