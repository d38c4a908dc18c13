// A long use of the window replayed step by step: a crowded walled world
// with furniture, 3D with depth-scaled lines and the stereo view, every
// Tumbit turned into a Boid, then a wrapped flat world watched at Fast with
// the Scorebox and the Graph open, ecology edits, hand breeding in the Gene
// Viewer and a CA. Once a user found all the Boids of such a run flying
// along one row; every Tumbit must keep moving in both directions.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "commands/command_ids.h"
#include "cycle/cycle.h"
#include "dialogs/dialog_test_support.h"
#include "ui/tool_windows.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

using testing::chooseItem;
using testing::press;
using testing::pressTimes;

class BoidReplayTest : public WindowFixture {
 protected:
  // Opens the modal World dialog, lets `edit` press its controls once it
  // is up, and presses DO IT.
  void worldDialog(const std::function<void(QWidget*)>& edit) {
    bool done = false;
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      edit(d);
      press(d, 1);
      done = true;
    });
    w().dispatch(cmd::kWorldDialog);
    ASSERT_TRUE(done);
  }
  QWidget* tool(ToolWindow k) { return w().toolWindows().window(k); }
  void ctrl(Qt::Key key) {
    QTest::keyClick(&w(), Qt::Key_Control);
    QTest::keyClick(&w(), key);
  }
  void cycles(int n) {
    for (int i = 0; i < n; ++i) runStep(m());
    QApplication::processEvents();
  }
};

TEST_F(BoidReplayTest, BoidsKeepFlyingInBothDirectionsAfterALongSession) {
  openWindow(2024);
  w().show();
  w().startRunning();
  w().dispatch(cmd::kFast);
  w().run().stop();  // the replay runs the cycles itself

  worldDialog([](QWidget* d) {
    pressTimes(d, 123, 9);  // Green 6 -> 15: 27 in all
    press(d, 116);          // walled
    press(d, 109);          // food
    press(d, 110);          // poison
    press(d, 111);          // maze
  });
  ASSERT_EQ(m().world.population, 27);
  worldDialog([](QWidget* d) { press(d, 118); });  // 3D
  ASSERT_EQ(m().world.threeD, 1);
  for (int i = 0; i < 5; ++i) ctrl(Qt::Key_L);
  ctrl(Qt::Key_O);
  ASSERT_EQ(m().world.stereoView, 1);
  cycles(3000);

  w().dispatch(cmd::kIndividualsDialog);
  QWidget* individuals = tool(ToolWindow::Individuals);
  ASSERT_NE(individuals, nullptr);
  press(individuals, 110);  // All Tumbits
  press(individuals, 350);  // Tumbit Type
  chooseItem(individuals, 220, 1);
  press(individuals, 400);
  for (int i = 0; i < m().world.population; ++i) ASSERT_EQ(m().atOrder(i).tumbitType, 1);
  cycles(3000);

  worldDialog([](QWidget* d) {
    press(d, 115);  // wrapped
    press(d, 117);  // 2D
  });
  ASSERT_EQ(m().world.threeD, 0);
  ASSERT_EQ(m().world.wrapped, 1);
  w().dispatch(cmd::kScorebox);
  w().dispatch(cmd::kGraph);
  cycles(10000);
  // A while with the selected Tumbit held by the Drag tool, then let go.
  w().dispatch(cmd::kToolDrag);
  QTest::mouseClick(w().view().canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  cycles(2000);
  w().dispatch(cmd::kToolPick);
  cycles(10000);

  w().dispatch(cmd::kEcologyDialog);
  QWidget* ecology = tool(ToolWindow::Ecology);
  ASSERT_NE(ecology, nullptr);
  press(ecology, 503);
  pressTimes(ecology, 431, 3);
  press(ecology, 600);
  cycles(2000);

  w().dispatch(cmd::kGeneViewer);
  QWidget* genes = tool(ToolWindow::GeneViewer);
  ASSERT_NE(genes, nullptr);
  for (int method : {613, 614, 616}) {
    press(genes, method);
    press(genes, 2);
    cycles(500);
  }
  w().dispatch(cmd::kRuleFirst + 1);  // Life
  ASSERT_NE(m().world.caMode, 0);
  w().dispatch(cmd::kRandomizePositions);

  // Every Tumbit's path over the last stretch: in a wrapped flat world a
  // Boid flies in both directions, so its rows and columns spread.
  const int n = m().world.population;
  std::vector<int> minX(n, 1 << 20), maxX(n, -1), minY(n, 1 << 20), maxY(n, -1);
  for (int c = 0; c < 4000; ++c) {
    runStep(m());
    for (int i = 0; i < n; ++i) {
      const Point3 p = m().atOrder(i).position;
      minX[i] = std::min<int>(minX[i], p.x);
      maxX[i] = std::max<int>(maxX[i], p.x);
      minY[i] = std::min<int>(minY[i], p.y);
      maxY[i] = std::max<int>(maxY[i], p.y);
    }
  }
  for (int i = 0; i < n; ++i) {
    const Tumbit& t = m().atOrder(i);
    EXPECT_TRUE(std::isfinite(t.velocity.x) && std::isfinite(t.velocity.y)) << "slot " << +t.slot;
    EXPECT_TRUE(std::isfinite(t.currentSpeed)) << "slot " << +t.slot;
    EXPECT_GT(maxX[i] - minX[i], 10) << "slot " << +t.slot;
    EXPECT_GT(maxY[i] - minY[i], 10) << "slot " << +t.slot;
    EXPECT_GE(minY[i], 0);
    EXPECT_LT(maxY[i], m().world.worldHeight);
  }
}

}  // namespace
}  // namespace tumbits
