// Edit, Undo in the real window: after each command that changes the world
// wholesale, Undo gives back an experiment identical byte for byte, and the
// world's picture as it was.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "commands/command_ids.h"
#include "commands/undo_history.h"
#include "cycle/cycle.h"
#include "dialogs/dialog_test_support.h"
#include "persist/file_formats.h"
#include "ui/main_menu.h"
#include "ui/tool_windows.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

class UndoTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow(4242);
    w().show();
    w().run().stop();
    for (int i = 0; i < 300; ++i) runCycle(m());  // trails, scores, breedings
  }
  // The experiment file the model would save now.
  std::string experiment() {
    const std::string path = dir_.filePath("probe.kex").toStdString();
    EXPECT_TRUE(saveExperiment(m(), path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<uint32_t> surface() {
    return {m().behaviour.surface.pixels.begin(), m().behaviour.surface.pixels.end()};
  }
  // Runs `command`, checks it changed something, undoes it and checks that
  // everything is back.
  void roundTrip(const char* what, const std::function<void()>& command) {
    SCOPED_TRACE(what);
    const std::string before = experiment();
    const auto pixels = surface();
    const int depth = w().undoHistory().depth();
    command();
    EXPECT_EQ(w().undoHistory().depth(), depth + 1);
    EXPECT_TRUE(experiment() != before || surface() != pixels) << "the command changed nothing";
    EXPECT_TRUE(w().menu().isEnabled(cmd::kUndo));
    w().menu().action(cmd::kUndo)->trigger();
    EXPECT_EQ(experiment(), before);
    EXPECT_TRUE(surface() == pixels);
    EXPECT_EQ(w().undoHistory().depth(), depth);
  }
  void modalDoIt(int command, const std::function<void(QWidget*)>& edit) {
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      edit(d);
      testing::press(d, 1);
    });
    w().dispatch(command);
  }
};

TEST_F(UndoTest, EveryUndoableCommandIsTakenBackWhole) {
  EXPECT_FALSE(w().menu().isEnabled(cmd::kUndo));
  for (int roll : {cmd::kRandomizeEverything, cmd::kRandomizeWorld, cmd::kRandomizeEcology,
                   cmd::kRandomizeColonies, cmd::kRandomizeTumbits, cmd::kRandomizeGenes,
                   cmd::kRandomizePositions}) {
    roundTrip(("roll " + std::to_string(roll)).c_str(), [&] { w().dispatch(roll); });
  }
  roundTrip("Clear Screen by Ctrl+Z", [&] {
    QTest::keyClick(&w(), Qt::Key_Control);
    QTest::keyClick(&w(), Qt::Key_Z);
  });

  // A load: another run saved first, then opened over this one.
  const QString other = dir_.filePath("other.kex");
  {
    const std::string here = experiment();
    w().dispatch(cmd::kRandomizeEverything);
    ASSERT_TRUE(saveExperiment(m(), other.toStdString()));
    w().dispatch(cmd::kUndo);
    ASSERT_EQ(experiment(), here);
  }
  w().choosePath = [&](const QString&, bool) { return other; };
  roundTrip("Open Experiment", [&] { w().dispatch(cmd::kOpenExperiment); });

  roundTrip("World DO IT", [&] {
    modalDoIt(cmd::kWorldDialog, [](QWidget* d) {
      testing::pressTimes(d, 123, 3);  // Green + 3
      testing::press(d, 118);          // 3D
    });
  });

  w().dispatch(cmd::kEcologyDialog);
  QWidget* ecology = w().toolWindows().window(ToolWindow::Ecology);
  ASSERT_NE(ecology, nullptr);
  roundTrip("Ecology DO IT", [&] {
    testing::press(ecology, 503);
    testing::press(ecology, 600);
  });
  w().dispatch(cmd::kEcologyDialog);

  w().dispatch(cmd::kGeneViewer);
  QWidget* genes = w().toolWindows().window(ToolWindow::GeneViewer);
  ASSERT_NE(genes, nullptr);
  roundTrip("Gene Viewer DO IT", [&] {
    testing::press(genes, 613);
    testing::press(genes, 2);
  });
  w().dispatch(cmd::kGeneViewer);

  // Zap and Copy on the Tumbit under the mouse.
  const Tumbit& t = m().atOrder(0);
  const QPoint at(
      (t.position.x - m().world.viewOriginX + m().world.worldWidth) % m().world.worldWidth,
      (t.position.y - m().world.viewOriginY + m().world.worldHeight) % m().world.worldHeight);
  w().dispatch(cmd::kToolZap);
  roundTrip("Zap", [&] { QTest::mouseClick(w().view().canvas(), Qt::LeftButton, {}, at); });
  w().dispatch(cmd::kToolCopy);
  roundTrip("Copy", [&] { QTest::mouseClick(w().view().canvas(), Qt::RightButton, {}, at); });
}

TEST_F(UndoTest, TheKeysThatChangeEveryTumbitAtOnceAreTakenBack) {
  auto ctrl = [&](Qt::Key key) {
    QTest::keyClick(&w(), Qt::Key_Control);
    QTest::keyClick(&w(), key);
  };
  // The first press of each key gives every Tumbit the setting it starts
  // with; the second changes them all.
  for (Qt::Key key : {Qt::Key_B, Qt::Key_L, Qt::Key_N, Qt::Key_T}) {
    ctrl(key);
    const std::string what = std::string("Ctrl+") + static_cast<char>('A' + (key - Qt::Key_A));
    roundTrip(what.c_str(), [&] { ctrl(key); });
  }
  // Line Up Tumbits moves every Tumbit, as the positions roll does.
  roundTrip("Line Up Tumbits", [&] { w().dispatch(cmd::kLineUpTumbits); });

  // The stereo view exists only in 3D; turning it on walls the world in.
  modalDoIt(cmd::kWorldDialog, [](QWidget* d) { testing::press(d, 118); });
  ASSERT_EQ(m().world.threeD, 1);
  ASSERT_EQ(m().world.wrapped, 1);
  for (int i = 0; i < 50; ++i) runCycle(m());
  roundTrip("stereo on", [&] { ctrl(Qt::Key_O); });
  EXPECT_EQ(m().world.stereoView, 0);
  EXPECT_EQ(m().world.wrapped, 1);

  // Keys that change no world take no level: sound, and stereo in 2D.
  modalDoIt(cmd::kWorldDialog, [](QWidget* d) { testing::press(d, 117); });
  ASSERT_EQ(m().world.threeD, 0);
  const int depth = w().undoHistory().depth();
  ctrl(Qt::Key_S);
  ctrl(Qt::Key_O);
  EXPECT_EQ(w().undoHistory().depth(), depth);
}

TEST_F(UndoTest, SeveralLevelsComeBackInTurnAndTheOldestGoes) {
  std::vector<std::string> states{experiment()};
  for (int i = 0; i < UndoHistory::kDefaultLevels + 2; ++i) {
    w().dispatch(i % 2 ? cmd::kRandomizeGenes : cmd::kRandomizePositions);
    for (int c = 0; c < 50; ++c) runCycle(m());
    states.push_back(experiment());
  }
  ASSERT_EQ(w().undoHistory().depth(), UndoHistory::kDefaultLevels);
  // Each undo returns to the state just before its command, newest first
  // (the cycles after a command go back with it).
  for (int k = 0; k < UndoHistory::kDefaultLevels; ++k) {
    QTest::keyClick(&w(), Qt::Key_Control);
    QTest::keyClick(&w(), Qt::Key_U);
    EXPECT_EQ(experiment(), states[states.size() - 2 - k]) << k;
  }
  EXPECT_EQ(w().undoHistory().depth(), 0);
  EXPECT_FALSE(w().menu().isEnabled(cmd::kUndo));
  const std::string last = experiment();
  w().dispatch(cmd::kUndo);  // nothing left: nothing changes
  EXPECT_EQ(experiment(), last);
}

}  // namespace
}  // namespace tumbits
