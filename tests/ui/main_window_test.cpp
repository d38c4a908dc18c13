// The real main window, driven offscreen: commands, check marks, keys,
// speeds, the exit question, scrolling and painting.
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "behaviour/furniture.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "ca/cellular_automaton.h"
#include "commands/command_ids.h"
#include "commands/start_up.h"
#include "core/twin_rng.h"
#include "cycle/cycle.h"
#include "dialogs/individuals_dialog.h"
#include "persist/file_formats.h"
#include "persist/profile.h"
#include "persist/settings.h"
#include "ui/main_menu.h"
#include "ui/qt_platform.h"
#include "ui/run_control.h"
#include "ui/tool_windows.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

// Closes every modal window that comes up while it lives (the World
// dialog, file dialogs, message boxes), pressing `button` on message boxes.
class ModalAnswerer {
 public:
  // The answer works by polling. A modal exec() blocks the test, but its own event loop still
  // fires this timer, so the window gets answered from inside the blocked call. With the default
  // button a question is cancelled, which leaves most state as it was.
  explicit ModalAnswerer(QMessageBox::StandardButton button = QMessageBox::Cancel)
      : button_(button) {
    timer_.setInterval(10);
    // The lambda holds `this` without a context object. That works because timer_ is a member: it
    // dies with the answerer and takes the connection along.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr) return;
      // Counts ticks that found a modal window, not distinct windows. One box followed by another
      // gives 2, and so would a single window that stayed open after its first close().
      ++answered_;
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        // The texts are copied before the click, since the click ends the box's exec() and the
        // caller may then destroy it.
        lastText_ = box->text();
        lastCaption_ = box->windowTitle();
        if (QAbstractButton* b = box->button(button_)) {
          b->click();
          return;
        }
      }
      // Reached by dialogs that are not message boxes and by message boxes without the chosen
      // button. Without this close() the blocked call would not return and the test would hang.
      w->close();
    });
    timer_.start();
  }
  int answered() const { return answered_; }
  QString lastText() const { return lastText_; }
  QString lastCaption() const { return lastCaption_; }

 private:
  QMessageBox::StandardButton button_;
  QTimer timer_;
  int answered_ = 0;
  QString lastText_;
  QString lastCaption_;
};

// The shared start for the tests of the real window: created from seed 7 and shown, but not
// running, because startRunning() is left to the tests that need it. Tests that put files such as
// ACTIVE.KEX in the current directory must do so before that call.
class MainWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    // The seed has to match the one CreationDrawsAsAHeadlessStartFromTheSameSeed passes to
    // startUp(), or its two worlds would differ.
    openWindow(7);
    // An empty path means the user cancelled. This keeps the real file dialog away from tests that
    // open or save; a test that wants a file installs its own chooser.
    window_->choosePath = [](const QString&, bool) { return QString(); };
    window_->show();
  }
  // One press and release as the keyboard sends them (QTest's own clicks
  // would add presses of the modifier keys).
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // sendEvent() delivers synchronously, so whatever the key does has happened by the time key()
    // returns and a test can check it on the next line.
    QWidget* target = w().view().canvas();
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods);
    QApplication::sendEvent(target, &release);
  }
  // Control is pressed and released completely before the letter goes down. The window therefore
  // has to remember that Control was seen, which is what ctrlPending() reports. In Single Step the
  // pair counts as two keys.
  void ctrl(int letter) {
    key(Qt::Key_Control, Qt::ControlModifier);
    key(letter, Qt::ControlModifier);
  }
};

// The client size goes in and the world size comes out. The width is rounded to the next multiple
// of 24 above it, even when it already is one: 624 is 26 * 24, and the world becomes 27 * 24 =
// 648.
TEST(ScreenMetricsTest, TheWorldIsSizedFromTheFullScreenClientArea) {
  // 640 wide, a 17-pixel scroll bar: a client 624 wide, a multiple of 24,
  // still gives a world of 648.
  const ScreenMetrics s = screenMetricsFor(QSize(640, 500), 20, 22, 17);
  EXPECT_EQ(s.clientWidth, 624);
  // The height loses the 20 and 22 pixel bars and the 17 pixel scroll bar but gains one: 500 - 20
  // + 1 - 17 - 22 = 442.
  EXPECT_EQ(s.clientHeight, 500 - 20 + 1 - 17 - 22);
  Model m;
  setWorldGeometry(m, s);
  EXPECT_EQ(m.world.worldWidth, 648);
}

// Creating the window is enough for start.kl to exist, but the title names a file only after
// startRunning(). The file name is lower case on disk and upper case in the title, which matters
// where file names are case sensitive.
TEST_F(MainWindowTest, CaptionWorldSizeAndStartTitle) {
  EXPECT_EQ(w().windowTitle(), "TUMBITS!");
  EXPECT_EQ(m().world.worldWidth, 648);
  EXPECT_EQ(m().world.worldHeight, 480);
  EXPECT_TRUE(QFile::exists("start.kl"));
  w().startRunning();
  EXPECT_EQ(w().windowTitle(), "TUMBITS!   Last File: START.KL");
  w().showLastFile("C:\\RUNS\\A.KEX");
  EXPECT_EQ(w().windowTitle(), "TUMBITS!   Last File: C:\\RUNS\\A.KEX");
}

// Walks the whole menu in one window, so each item runs in the state the earlier ones left behind.
// The answerer cancels the dialogs and boxes that come up on the way; without it the first modal
// item would block the loop.
TEST_F(MainWindowTest, EveryMenuItemReachesItsCommand) {
  ModalAnswerer answer;
  for (int id : w().menu().ids()) {
    if (id == cmd::kExit) continue;  // the exit question has its own tests
    SCOPED_TRACE(id);
    ASSERT_TRUE(w().commands().hasRoute(id));
    // The count is read just before each item, because an earlier command may have dispatched this
    // one as well. The later check wants exactly one more, so a doubly connected action would fail
    // too.
    const int before = w().commands().dispatchCount(id);
    // Asked at the item's turn and not up front, since items triggered earlier can grey later
    // ones.
    if (w().menu().isEnabled(id)) {
      w().menu().action(id)->trigger();
    } else {
      // Greyed while refused (the stretched CA an earlier item turned on,
      // Stop Recording while nothing records): its command is still there
      // for the keys and the dialogs.
      if (id != cmd::kStopRecording) {
        EXPECT_EQ(m().world.caStretched, 1);
      }
      w().dispatch(id);
    }
    EXPECT_EQ(w().commands().dispatchCount(id), before + 1);
  }
  // The dispatcher also knows the ids no item carries.
  for (int id : {cmd::kLineUpTumbits, cmd::kHelpPaper, cmd::kHelpContact, cmd::kHelpKib}) {
    EXPECT_TRUE(w().commands().hasRoute(id)) << id;
  }
  // Nothing is checked afterwards: the call passes by returning.
  w().dispatch(31337);  // unknown: ignored
}

// Greying has to follow the state in both directions, so every refusal is followed by its undoing
// and a check that all the items are back. The loops rely on the tool ids being consecutive from
// kToolPick to kToolDrag.
TEST_F(MainWindowTest, RefusedCommandsAreGreyedWhileTheyWouldBeRefused) {
  MainMenu& menu = w().menu();
  const int lensItems[] = {cmd::kLensOn,         cmd::kLensOff,        cmd::kSmallerLens,
                           cmd::kBiggerLens,     cmd::kFullscreenLens, cmd::kCoarserLensPixels,
                           cmd::kFinerLensPixels};
  auto allEnabled = [&] {
    for (int id = cmd::kToolPick; id <= cmd::kToolDrag; ++id) EXPECT_TRUE(menu.isEnabled(id)) << id;
    for (int id : lensItems) EXPECT_TRUE(menu.isEnabled(id)) << id;
    EXPECT_TRUE(menu.isEnabled(cmd::kTumbitsOn));
  };
  allEnabled();
  w().dispatch(cmd::kStretchableCa);
  ASSERT_EQ(m().world.caStretched, 1);
  EXPECT_TRUE(menu.isEnabled(cmd::kToolPick));
  // The range starts after Pick, the tool that stays available over a stretched CA.
  for (int id = cmd::kToolLens; id <= cmd::kToolDrag; ++id) EXPECT_FALSE(menu.isEnabled(id)) << id;
  for (int id : lensItems) EXPECT_FALSE(menu.isEnabled(id)) << id;
  EXPECT_FALSE(menu.isEnabled(cmd::kTumbitsOn));
  // The same command switches stretching off again, so this second dispatch is the undo.
  w().dispatch(cmd::kStretchableCa);
  ASSERT_EQ(m().world.caStretched, 0);
  allEnabled();

  // Under the fullscreen lens no other tool can be chosen.
  w().dispatch(cmd::kFullscreenLens);
  for (int id = cmd::kToolPick; id <= cmd::kToolDrag; ++id) {
    // One comparison covers both sides: the Lens tool must be enabled and each of the others must
    // not be.
    EXPECT_EQ(menu.isEnabled(id), id == cmd::kToolLens) << id;
  }
  w().dispatch(cmd::kLensOff);
  allEnabled();
}

TEST_F(MainWindowTest, ExclusiveChoicesAreRadioItemsThatFollowTheProgram) {
  MainMenu& menu = w().menu();
  // One id stands for each group of choices; the exclusivity belongs to the action group, so one
  // member is enough to find it.
  for (int id : {cmd::kFast, cmd::kToolPick, cmd::kRuleFirst, cmd::kLowLambda, cmd::kPaletteFirst,
                 cmd::kWhiteBackground, cmd::kLensOn, cmd::kCaOn}) {
    ASSERT_NE(menu.action(id)->actionGroup(), nullptr) << id;
    EXPECT_TRUE(menu.action(id)->actionGroup()->isExclusive()) << id;
  }
  // Triggering the action, rather than dispatching the id, also runs Qt's own check mark handling,
  // which has to agree with the program's.
  menu.action(cmd::kSlow)->trigger();
  EXPECT_TRUE(menu.isChecked(cmd::kSlow));
  EXPECT_FALSE(menu.isChecked(cmd::kFast));
  EXPECT_FALSE(menu.isChecked(cmd::kSingleStep));
  // A refused choice leaves the marks where they were.
  w().dispatch(cmd::kFullscreenLens);
  ASSERT_TRUE(menu.isChecked(cmd::kToolLens));
  menu.action(cmd::kToolZap)->setEnabled(true);  // as if chosen before the menu noticed
  // Qt marks a checkable action before the triggered signal goes out, so Zap is already checked
  // when its command refuses. The menu must then put the mark back on the Lens tool, or it would
  // show a tool that is not in use.
  menu.action(cmd::kToolZap)->trigger();
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);
  EXPECT_TRUE(menu.isChecked(cmd::kToolLens));
  EXPECT_FALSE(menu.isChecked(cmd::kToolZap));
}

// Two meanings of the right button meet here: on the plot it asks for a menu, elsewhere on the
// dialog it closes the window. The press on the plot must not reach the dialog's closing
// behaviour.
TEST_F(MainWindowTest, ARightClickOnTheGraphsPlotOpensItsMenuAndKeepsTheWindow) {
  w().dispatch(cmd::kGraph);
  QWidget* graph = w().toolWindows().window(ToolWindow::Graph);
  ASSERT_NE(graph, nullptr);
  QWidget* plot = nullptr;
  for (QWidget* c : graph->findChildren<QWidget*>()) {
    // The plot is recognised by its context menu policy, not by a name. If several children had
    // that policy, the last one found would be used.
    if (c->contextMenuPolicy() == Qt::CustomContextMenu) plot = c;
  }
  ASSERT_NE(plot, nullptr);
  // The click as the window system delivers it: the press, then the
  // request for a context menu, whose menu is left again at once.
  bool menuShown = false;
  // Has to be scheduled before the request is sent: the menu holds up sendEvent() in its own event
  // loop, and this callback is what lets it return. Were no menu to open, the flag would stay
  // false.
  QTimer::singleShot(50, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menuShown = true;
      popup->close();
    }
  });
  QTest::mouseClick(plot, Qt::RightButton, {}, plot->rect().center());
  QContextMenuEvent request(QContextMenuEvent::Mouse, plot->rect().center(),
                            plot->mapToGlobal(plot->rect().center()));
  QApplication::sendEvent(plot, &request);
  QApplication::processEvents();
  // processEvents() by itself does not carry out a deleteLater(). Flushing those here makes sure
  // that a window wrongly closed by the click is really gone before the checks look for it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(w().toolWindows().isOpen(ToolWindow::Graph));
  // The same pointer is required, so closing the graph and opening it anew would not pass.
  EXPECT_EQ(w().toolWindows().window(ToolWindow::Graph), graph);

  // Anywhere else on the dialog a right click still closes it.
  QTest::mouseClick(graph, Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_FALSE(w().toolWindows().isOpen(ToolWindow::Graph));
}

// Opens the tool windows together and then inspects every visible widget of the application. A new
// control without a tool tip in any of them fails here, and the message names its window, class,
// object name and text.
TEST_F(MainWindowTest, EveryControlOfEveryOpenWindowCarriesItsOwnTip) {
  for (int id :
       {cmd::kEcologyDialog, cmd::kColoniesDialog, cmd::kIndividualsDialog, cmd::kGeneViewer,
        cmd::kScorebox, cmd::kGraph, cmd::kSound, cmd::kLineage, cmd::kColourKey}) {
    w().dispatch(id);
  }
  // Lets the windows finish showing, because the loop skips widgets that are not visible.
  QApplication::processEvents();
  int controls = 0;
  for (const QWidget* c : QApplication::allWidgets()) {
    // Names beginning with qt_ mark the parts Qt builds inside its own widgets, such as the line
    // edit within a spin box. Their tip belongs to the outer control, which is checked itself.
    if (!c->isVisible() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
    // Keeps the kinds a user operates: buttons, combo boxes, sliders, spin boxes and line edits.
    // QScrollBar is a QAbstractSlider, hence the exemption for the view's bars further down.
    if (!qobject_cast<const QAbstractButton*>(c) && !qobject_cast<const QComboBox*>(c) &&
        !qobject_cast<const QAbstractSlider*>(c) && !qobject_cast<const QAbstractSpinBox*>(c) &&
        !qobject_cast<const QLineEdit*>(c)) {
      continue;
    }
    // The view's own scroll bars belong to the world, not to a tool.
    if (c->window() == &w() && qobject_cast<const QScrollBar*>(c)) continue;
    ++controls;
    EXPECT_FALSE(c->toolTip().isEmpty())
        << c->window()->windowTitle().toStdString() << ": " << c->metaObject()->className() << " "
        << c->objectName().toStdString() << " \"" << c->property("text").toString().toStdString()
        << "\"";
  }
  // Guards against an empty success: if the windows failed to open or the filter dropped too much,
  // the loop would find nothing to complain about.
  EXPECT_GT(controls, 100);
}

TEST_F(MainWindowTest, EveryItemHasATipAndEveryKeyIsShownByItsItem) {
  for (int id : w().menu().ids()) {
    EXPECT_FALSE(w().menu().action(id)->toolTip().isEmpty()) << id;
  }
  // Every Ctrl key that does something, shown beside an item that does the same.
  const struct {
    // Most entries are found by the letter's distance from A: B is kCtrlKeyFirst + 1, L is + 11
    // and T is + 19. G, V and Z point at commands that have ids of their own.
    char letter;
    int item;
  } keys[] = {{'G', cmd::kRandomizeGenes},    {'V', cmd::kRandomizeEverything},
              {'Z', cmd::kClearScreen},       {'B', cmd::kCtrlKeyFirst + 1},
              {'D', cmd::kCtrlKeyFirst + 3},  {'L', cmd::kCtrlKeyFirst + 11},
              {'N', cmd::kCtrlKeyFirst + 13}, {'O', cmd::kCtrlKeyFirst + 14},
              {'S', cmd::kCtrlKeyFirst + 18}, {'T', cmd::kCtrlKeyFirst + 19}};
  // The key has to appear twice, as the item's shortcut text and in brackets at the end of its
  // tip.
  for (const auto& k : keys) {
    EXPECT_EQ(w().menu().keyText(k.item), QStringLiteral("Ctrl+%1").arg(QChar(k.letter)))
        << k.letter;
    EXPECT_TRUE(w().menu().action(k.item)->toolTip().endsWith(
        QStringLiteral("(Ctrl+%1)").arg(QChar(k.letter))))
        << k.letter;
  }
  // The item does what the key does: Trail Lines twice is Ctrl+L twice.
  w().menu().action(cmd::kCtrlKeyFirst + 11)->trigger();
  // The first choice gives 0 and not the step after the current value, so the second one, made
  // below by key, gives 1.
  EXPECT_EQ(w().lineSetting(), 0);
  // Neither click carries a modifier. The L counts as Ctrl+L solely because the window still
  // remembers the Control key before it.
  QTest::keyClick(&w(), Qt::Key_Control);
  QTest::keyClick(&w(), Qt::Key_L);
  EXPECT_EQ(w().lineSetting(), 1);
  for (int i = 0; i < m().world.population; ++i) EXPECT_EQ(m().atOrder(i).trailLines, 1);
  EXPECT_EQ(w().menu().text(cmd::kRandomizeEverything), "E&verything");
}

// The ampersand marks the underlined letter, so a changed mnemonic fails as surely as a changed
// word. "Standard" has none.
TEST_F(MainWindowTest, MenuTextsCarryTheirMnemonics) {
  EXPECT_EQ(w().menu().text(cmd::kSaveExperiment), "Save &Experiment (200 K)");
  EXPECT_EQ(w().menu().text(cmd::kStretchableCa), "Str&etchable CA");
  EXPECT_EQ(w().menu().text(cmd::kRuleLast), "R&anch");
  EXPECT_EQ(w().menu().text(cmd::kPaletteFirst), "Standard");
  EXPECT_EQ(w().menu().text(cmd::kLensOn), "Lens O&n");
  EXPECT_EQ(w().menu().text(cmd::kExit), "E&xit");
  EXPECT_NE(w().menu().popup("But &Don't Randomize:"), nullptr);
  // The id exists without an item; the menu reaches the Lambda rule through choices such as
  // kLowLambda.
  EXPECT_FALSE(w().menu().hasItem(cmd::kRuleLambda));
}

TEST_F(MainWindowTest, CheckMarksAtCreation) {
  MainMenu& menu = w().menu();
  EXPECT_TRUE(menu.isChecked(cmd::kBlackBackground));
  EXPECT_FALSE(menu.isChecked(cmd::kWhiteBackground));
  // No Keep item is marked because the mask starts at 31, with all five bits set, and a set bit
  // means that part is rolled.
  for (int id = cmd::kKeepBodyIcons; id <= cmd::kKeepWalls; ++id) EXPECT_FALSE(menu.isChecked(id));
  EXPECT_TRUE(menu.isChecked(cmd::kCaOff));
  EXPECT_FALSE(menu.isChecked(cmd::kCaOn));
  EXPECT_TRUE(menu.isChecked(cmd::kFast));
  EXPECT_TRUE(menu.isChecked(cmd::kToolPick));
  EXPECT_TRUE(menu.isChecked(cmd::kLensOff));
}

// A plain checkable action would switch itself off when chosen a second time. The exclusive group
// and the program's own update have to leave the mark on.
TEST_F(MainWindowTest, ChoosingAnItemNeverTogglesItsOwnMark) {
  // Fast is already on: choosing it again keeps exactly one mark.
  w().menu().action(cmd::kFast)->trigger();
  EXPECT_TRUE(w().menu().isChecked(cmd::kFast));
  EXPECT_FALSE(w().menu().isChecked(cmd::kSlow));
}

// Single Step comes twice in the table so that it is entered from Fast and from Slow; the second
// time proves that leaving Slow stops its timer. Single Step and Slow share timerMode 1, so
// slowTimerActive() is what tells them apart.
TEST_F(MainWindowTest, SpeedCommandsSwitchTimersAndMarks) {
  struct Case {
    int id;
    SpeedMode mode;
    int timerMode;
    bool slowTimer;
  };
  const Case cases[] = {{cmd::kSingleStep, SpeedMode::SingleStep, 1, false},
                        {cmd::kSlow, SpeedMode::Slow, 1, true},
                        {cmd::kSingleStep, SpeedMode::SingleStep, 1, false},
                        {cmd::kFast, SpeedMode::Fast, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    w().dispatch(c.id);
    EXPECT_EQ(w().run().mode(), c.mode);
    EXPECT_EQ(m().world.timerMode, c.timerMode);
    EXPECT_EQ(w().run().slowTimerActive(), c.slowTimer);
    // Checks every speed item each time, so a mark left behind on the previous speed is caught.
    for (int id = cmd::kSingleStep; id <= cmd::kFast; ++id) {
      EXPECT_EQ(w().menu().isChecked(id), id == c.id);
    }
  }
}

// Follows caMode through its values: 2 is the CA together with the Tumbits, 1 is the CA without
// them, and with the CA off the Tumbits' mark is on again. The order matters, since each step
// starts from the mode the one before it left.
TEST_F(MainWindowTest, CaChecksFollowTheAutomaton) {
  MainMenu& menu = w().menu();
  w().dispatch(cmd::kLowLambda);  // turns the CA on, Lambda, seeded
  EXPECT_EQ(m().world.caMode, 2);
  EXPECT_EQ(m().world.caRule, 7);
  EXPECT_TRUE(menu.isChecked(cmd::kCaOn));
  EXPECT_FALSE(menu.isChecked(cmd::kCaOff));
  EXPECT_TRUE(menu.isChecked(cmd::kLowLambda));
  EXPECT_FALSE(menu.isChecked(cmd::kMediumLambda));
  // Lambda is rule 7 but not one of the rule items, so choosing it must clear all of their marks.
  for (int id = cmd::kRuleFirst; id <= cmd::kRuleLast; ++id) EXPECT_FALSE(menu.isChecked(id));
  w().dispatch(cmd::kRuleFirst + 1);  // Life
  EXPECT_TRUE(menu.isChecked(cmd::kRuleFirst + 1));
  EXPECT_FALSE(menu.isChecked(cmd::kRuleFirst));
  // With both running this command takes the Tumbits away, so caMode goes from 2 to 1 and the item
  // loses its mark.
  w().dispatch(cmd::kTumbitsOn);
  EXPECT_EQ(m().world.caMode, 1);
  EXPECT_FALSE(menu.isChecked(cmd::kTumbitsOn));
  w().dispatch(cmd::kCaOff);
  EXPECT_TRUE(menu.isChecked(cmd::kCaOff));
  EXPECT_FALSE(menu.isChecked(cmd::kCaOn));
  // The Tumbits come back by switching the CA off; their own command is not needed a second time.
  EXPECT_TRUE(menu.isChecked(cmd::kTumbitsOn));
}

// The mark and the bit are opposites: choosing a Keep item clears its bit and sets the mark. From
// 31, Tumbit Type takes away 4 and leaves 27, Walls takes away 16 and leaves 11, and Tumbit Type
// again gives its 4 back for 15.
TEST_F(MainWindowTest, MaskItemsShowTheBitsTheRollLeavesAlone) {
  w().dispatch(cmd::kKeepTumbitType);
  EXPECT_EQ(m().world.randomizerMask, 31 - 4);
  EXPECT_TRUE(w().menu().isChecked(cmd::kKeepTumbitType));
  w().dispatch(cmd::kKeepWalls);
  EXPECT_EQ(m().world.randomizerMask, 31 - 4 - 16);
  w().dispatch(cmd::kKeepTumbitType);
  EXPECT_EQ(m().world.randomizerMask, 31 - 16);
  EXPECT_FALSE(w().menu().isChecked(cmd::kKeepTumbitType));
}

TEST_F(MainWindowTest, BackgroundCommandsSwapColoursAndMarks) {
  w().dispatch(cmd::kWhiteBackground);
  EXPECT_EQ(m().world.whiteBackground, 1);
  EXPECT_EQ(m().world.backgroundColour, kWhite);
  // The head colour must change along with the background, or heads would be white on white.
  EXPECT_EQ(m().world.headColour, kBlack);
  EXPECT_TRUE(w().menu().isChecked(cmd::kWhiteBackground));
  EXPECT_FALSE(w().menu().isChecked(cmd::kBlackBackground));
  // The cleared screen shows the new background.
  EXPECT_EQ(w().platform().picture().pixel(30, 30) & 0xFFFFFF, kWhite);
  w().dispatch(cmd::kBlackBackground);
  EXPECT_EQ(m().world.backgroundColour, kBlack);
  EXPECT_TRUE(w().menu().isChecked(cmd::kBlackBackground));
}

TEST_F(MainWindowTest, CursorToolsCarryOneMarkAndOnlyPickWhileStretched) {
  w().dispatch(cmd::kToolZap);
  EXPECT_EQ(w().currentTool(), cmd::kToolZap);
  EXPECT_TRUE(w().menu().isChecked(cmd::kToolZap));
  EXPECT_FALSE(w().menu().isChecked(cmd::kToolPick));
  // Set directly and not by command, so the refusal of the Copy tool must come from the command
  // handler rather than from a greyed item.
  m().world.caStretched = 1;
  w().dispatch(cmd::kToolCopy);
  EXPECT_EQ(w().currentTool(), cmd::kToolZap);
  w().dispatch(cmd::kToolPick);
  EXPECT_EQ(w().currentTool(), cmd::kToolPick);
  m().world.caStretched = 0;
}

// In Single Step every key sent through key() runs one step. Ctrl+V is two keys, Control and V, so
// two steps run while the roll is dispatched once.
TEST_F(MainWindowTest, CtrlVInSingleStepRunsTwoStepsBesidesTheRoll) {
  w().dispatch(cmd::kSingleStep);
  const uint64_t steps = w().run().stepsRun();
  const int rolls = w().commands().dispatchCount(cmd::kRandomizeEverything);
  ctrl(Qt::Key_V);
  EXPECT_EQ(w().run().stepsRun(), steps + 2);
  EXPECT_EQ(w().commands().dispatchCount(cmd::kRandomizeEverything), rolls + 1);
  EXPECT_EQ(w().windowTitle(), "TUMBITS!   Last File: RANDOM PARAMETERS");
  // A plain key is one step and no command.
  key(Qt::Key_V);
  EXPECT_EQ(w().run().stepsRun(), steps + 3);
  EXPECT_EQ(w().commands().dispatchCount(cmd::kRandomizeEverything), rolls + 1);
}

// No events are processed between the two readings, so the slow timer cannot add a step of its own
// and the key is the one possible cause of a difference.
TEST_F(MainWindowTest, KeysRunNoStepOutsideSingleStep) {
  w().dispatch(cmd::kSlow);
  const uint64_t steps = w().run().stepsRun();
  key(Qt::Key_A);
  EXPECT_EQ(w().run().stepsRun(), steps);
}

// Each key has its own counter, which starts at 0 whatever the Tumbits currently show. Four
// presses are enough to see each cycle wrap: after 0, 1, 2 the nodes return to 0, while bodies and
// lines alternate between 0 and 1.
TEST_F(MainWindowTest, CtrlKeyCyclesStartFromZeroAndSkipTheLastKinds) {
  std::vector<int> nodes, bodies, lines;
  for (int i = 0; i < 4; ++i) {
    ctrl(Qt::Key_N);
    nodes.push_back(m().atOrder(0).trailNodes);
    ctrl(Qt::Key_B);
    bodies.push_back(m().atOrder(0).bodyIcon);
    ctrl(Qt::Key_L);
    lines.push_back(m().atOrder(0).trailLines);
  }
  EXPECT_EQ(nodes, (std::vector<int>{0, 1, 2, 0}));   // never Large Squares
  EXPECT_EQ(bodies, (std::vector<int>{0, 1, 0, 1}));  // never Body Trail
  EXPECT_EQ(lines, (std::vector<int>{0, 1, 0, 1}));   // 2D: no lines or thin
  // The lists follow the first Tumbit alone; this shows that the last value went to all the others
  // as well.
  for (int i = 1; i < m().world.population; ++i) EXPECT_EQ(m().atOrder(i).trailNodes, 0);
}

TEST_F(MainWindowTest, AnotherKeyClearsCtrlPending) {
  key(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(w().ctrlPending());
  // A key that is no command still uses up the pending Control, so the N after it is a plain key
  // and changes nothing.
  key(Qt::Key_5);
  EXPECT_FALSE(w().ctrlPending());
  const uint8_t nodes = m().atOrder(0).trailNodes;
  key(Qt::Key_N);
  EXPECT_EQ(m().atOrder(0).trailNodes, nodes);
}

TEST_F(MainWindowTest, CtrlSAlternatesTheSoundFlagFromZero) {
  // A value outside the pair the key switches between. The first press gives 0 regardless, which
  // shows that the key does not work from the current flag.
  m().world.soundFlag = 8;
  ctrl(Qt::Key_S);
  EXPECT_EQ(m().world.soundFlag, 0);
  ctrl(Qt::Key_S);
  EXPECT_EQ(m().world.soundFlag, 3);
  ctrl(Qt::Key_S);
  EXPECT_EQ(m().world.soundFlag, 0);
}

// Two presses are needed because the first gives type 0. The second must set boidLike along with
// the type, as the two fields have to agree.
TEST_F(MainWindowTest, CtrlTGivesEveryActiveTumbitTheNextType) {
  ctrl(Qt::Key_T);  // 0 Turmite
  ctrl(Qt::Key_T);  // 1 Boid
  for (int i = 0; i < m().world.population; ++i) {
    EXPECT_EQ(m().atOrder(i).tumbitType, 1);
    EXPECT_EQ(m().atOrder(i).boidLike, 1);
  }
}

// The fixture's world is 2D, so the key must leave both the stereo view and the wrapping as they
// were.
TEST_F(MainWindowTest, CtrlOOnlyActsIn3d) {
  ctrl(Qt::Key_O);
  EXPECT_EQ(m().world.stereoView, 0);
  EXPECT_EQ(m().world.wrapped, 1);
}

// --- Exit ------------------------------------------------------------------

TEST_F(MainWindowTest, ExitCancelKeepsRunningAndWritesNothing) {
  ModalAnswerer answer(QMessageBox::Cancel);
  // close() asks its question in a modal box and returns when the answerer has pressed a button.
  // False means the window refused to close.
  EXPECT_FALSE(w().close());
  EXPECT_EQ(answer.lastText(), "Save Current Parameters And Genes?");
  EXPECT_EQ(answer.lastCaption(), "Ready To Exit Tumbits");
  EXPECT_FALSE(w().exited());
  EXPECT_TRUE(w().isVisible());
  EXPECT_FALSE(QFile::exists("ACTIVE.KEX"));
  std::string mask;
  // The settings are stored on the way out, so after a cancelled exit the profile must not hold
  // the mask key at all.
  EXPECT_FALSE(profile_.lookup(kRandomizerMaskKey, mask));
}

TEST_F(MainWindowTest, ExitNoLeavesActiveKexAsItWas) {
  {
    // The inner block closes the file before the window gets to it, which also flushes the text to
    // disk.
    QFile f("ACTIVE.KEX");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  ModalAnswerer answer(QMessageBox::No);
  // Leaves by the command where the neighbouring tests call close(); the question and its outcome
  // must be the same either way.
  w().dispatch(cmd::kExit);
  EXPECT_TRUE(w().exited());
  QFile f("ACTIVE.KEX");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep me"));
  std::string mask, white;
  EXPECT_TRUE(profile_.lookup(kRandomizerMaskKey, mask));
  // No declines the parameters and genes, but the settings are stored all the same. 31 is the
  // untouched mask, written as decimal text.
  EXPECT_EQ(mask, "31");
  EXPECT_TRUE(profile_.lookup(kWhiteBackgroundKey, white));
}

TEST_F(MainWindowTest, ExitYesWritesActiveKex) {
  ModalAnswerer answer(QMessageBox::Yes);
  EXPECT_TRUE(w().close());
  EXPECT_TRUE(w().exited());
  QFile f("ACTIVE.KEX");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The expected text is made after the window has closed, so the comparison also needs closing to
  // leave the model as it was saved.
  EXPECT_EQ(f.readAll().toStdString(), experimentText(m()));
}

TEST_F(MainWindowTest, ExitYesThatCannotSaveSaysSoAndStaysOpen) {
  // A directory in the way: the experiment cannot be written.
  ASSERT_TRUE(QDir().mkdir("ACTIVE.KEX"));
  ModalAnswerer answer(QMessageBox::Yes);
  // A failed save turns the Yes into a refusal to close, so that the run is not lost.
  EXPECT_FALSE(w().close());
  EXPECT_FALSE(w().exited());
  EXPECT_EQ(answer.answered(), 2);  // the question, then the warning
  EXPECT_TRUE(answer.lastText().startsWith("ACTIVE.KEX could not be written"));
  EXPECT_TRUE(QFileInfo("ACTIVE.KEX").isDir());
}

TEST_F(MainWindowTest, ActiveKexIsLoadedAtStart) {
  // A run saved at exit comes back at the next start.
  ModalAnswerer answer(QMessageBox::Yes);
  // A marker value that shows the second model got its Tumbit from the file and not from its own
  // creation.
  m().atOrder(0).iq = 17;
  ASSERT_TRUE(w().close());
  auto model = std::make_unique<Model>();
  MainWindowOptions o;
  o.screen = ScreenMetrics{630, 460};
  o.profile = &profile_;
  // A second window over a model of its own. It shares the current directory, where it finds
  // ACTIVE.KEX, and the profile with the first.
  MainWindow again(*model, o);
  again.startRunning();
  EXPECT_EQ(model->atOrder(0).iq, 17);
  EXPECT_TRUE(again.windowTitle().endsWith("ACTIVE.KEX"));
}

// The last run comes back with its walls, but its food and poison are left
// to the first cycle, as for any cleared world: that cycle finds the counts
// at 0 and places fresh patches with its own draws.
int pixelsOf(const Model& m, uint32_t colour) {
  // The comparison yields 0 or 1, so the sum is the number of matching pixels.
  int n = 0;
  for (uint32_t p : m.behaviour.surface.pixels) n += p == colour;
  return n;
}

// Saves the run and starts a second window on a new model from it. The model is returned and the
// window comes back through the reference. The window works on the model without owning it, so
// callers must reset the window before the model goes.
std::unique_ptr<Model> startFromSavedRun(Model& saved, MemoryProfile& profile,
                                         std::unique_ptr<MainWindow>& window) {
  EXPECT_TRUE(saveExperiment(saved, "ACTIVE.KEX"));
  auto model = std::make_unique<Model>();
  MainWindowOptions o;
  o.screen = ScreenMetrics{630, 460};
  // Differs from the fixture's seed, so a model that ends up with the saved seed can only have
  // taken it from the file.
  o.seed = 999;
  o.profile = &profile;
  window = std::make_unique<MainWindow>(*model, o);
  window->startRunning();
  return model;
}

// Compares the restored world at two moments: after the start, with walls but no patches, and
// after one cycle, with the patches a twin generator predicts. Any extra draw in between would
// shift the prediction.
TEST_F(MainWindowTest, TheLastRunComesBackWithItsWallsAndItsPatchesComeFromTheFirstCycle) {
  World& w0 = m().world;
  w0.wrapped = 0;
  // The bounds are worked out anew after wrapped changes, since the border is drawn from them.
  setWallBounds(m());
  w0.foodPatch = w0.poisonPatch = 1;
  w0.maze = 0;
  std::unique_ptr<MainWindow> again;
  auto model = startFromSavedRun(m(), profile_, again);
  const World& w = model->world;
  ASSERT_EQ(w.wrapped, 0);
  ASSERT_EQ(w.seed, m().world.seed);
  // The border is drawn; no patch is laid yet.
  const int bx = w.wallLow.x - 5;
  const int by = w.wallLow.y - 5;
  // The border lies 5 pixels outside the low wall bounds. Pixels are stored row by row, so the
  // index is y times the world width plus x.
  EXPECT_EQ(model->behaviour.surface.pixels[by * w.worldWidth + bx], w.wallColour);
  EXPECT_EQ(pixelsOf(*model, w.foodColour), 0);
  EXPECT_EQ(pixelsOf(*model, w.poisonColour), 0);
  EXPECT_EQ(w.foodCount, 0);
  EXPECT_EQ(w.poisonCount, 0);
  // Nothing drew since the load reseeded the generator.
  ASSERT_EQ(model->rng.state(), w.seed);
  ASSERT_EQ(model->rng.counter(), 0);

  // The first cycle renews both patches with the draws of placeFoodPatch
  // and placePoisonPatch, from the reseeded generator.
  Rng twin;
  // The twin repeats the cycle's draws from the same seed. Food has to come before poison: both
  // use one stream of numbers, and the other order would predict different places.
  twin.setSeed(w.seed);
  const testing::Patch food = testing::twinPatch(twin, w.worldWidth, w.worldHeight);
  const testing::Patch poison = testing::twinPatch(twin, w.worldWidth, w.worldHeight);
  runCycle(*model);
  EXPECT_EQ(testing::foodPatchOf(w), food);
  EXPECT_EQ(testing::poisonPatchOf(w), poison);
  EXPECT_GT(pixelsOf(*model, w.foodColour), 0);
  EXPECT_GT(w.foodCount, 0);
  EXPECT_GT(w.poisonCount, 0);
  // `again` was declared before `model`, so left alone it would be destroyed after it, and the
  // window would outlive the model it refers to.
  again.reset();
}

TEST_F(MainWindowTest, TheLastRunsMazeComesBackAtStart) {
  World& w0 = m().world;
  w0.maze = 1;
  // The maze is placed before saving, because its position is part of what the second start must
  // bring back.
  placeMaze(m());
  std::unique_ptr<MainWindow> again;
  auto model = startFromSavedRun(m(), profile_, again);
  const World& w = model->world;
  ASSERT_EQ(w.maze, 1);
  EXPECT_EQ(w.mazeX, m().world.mazeX);
  // The spiral's walls are on the surface (a wrapped world has no border),
  // and the food patch in its centre.
  EXPECT_GT(pixelsOf(*model, w.wallColour), 4 * w.mazeStep);
  EXPECT_EQ(w.foodPatchX, w.mazeX);
  EXPECT_GT(w.foodCount, 0);
  // The window goes before its model here too.
  again.reset();
}

// The World dialog, like a load or a roll, rebuilds a running CA with the
// palette chosen before the rule's own went in.
TEST_F(MainWindowTest, TheWorldDialogKeepsThePaletteChoice) {
  w().dispatch(cmd::kRuleFirst + kFaders);
  // Without a running CA nothing would be rebuilt, and the palette check at the end would prove
  // nothing.
  ASSERT_NE(m().world.caMode, 0);
  w().dispatch(cmd::kPaletteFirst + kMeltPalette);
  ASSERT_EQ(m().ca.automaton.palette, kMeltPalette);
  ModalAnswerer answer;
  w().dispatch(cmd::kWorldDialog);
  // Shows that the World dialog really came up and was closed at the first attempt.
  EXPECT_EQ(answer.answered(), 1);
  EXPECT_EQ(m().ca.automaton.palette, kMeltPalette);
}

// A damaged file has to fall back to the ordinary start: one warning, the population unchanged,
// and the title naming START.KL rather than the file that was refused.
TEST_F(MainWindowTest, ADamagedActiveKexIsReportedAndLeftAlone) {
  {
    QFile f("ACTIVE.KEX");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("7\n");
  }
  const uint8_t population = m().world.population;
  ModalAnswerer answer(QMessageBox::Ok);
  w().startRunning();
  EXPECT_EQ(answer.answered(), 1);
  EXPECT_TRUE(answer.lastText().startsWith("ACTIVE.KEX was not loaded"));
  EXPECT_EQ(m().world.population, population);
  EXPECT_EQ(w().windowTitle(), "TUMBITS!   Last File: START.KL");
}

// --- Modal means paused --------------------------------------------------

TEST_F(MainWindowTest, NoCycleRunsWhileAModalWindowIsOpen) {
  w().startRunning();
  // qWait() runs the event loop, which the timers behind the cycles need; a plain sleep would let
  // none run.
  QTest::qWait(50);
  const uint64_t running = w().run().cyclesRun();
  EXPECT_GT(running, 0u);
  uint64_t atOpen = 0, atClose = 0;
  // Starts as true so that the test fails if the callbacks below are not reached; the two counts
  // would both be 0 and agree.
  bool spinning = true;
  QMessageBox box(QMessageBox::Information, "x", "modal", QMessageBox::Ok, &w());
  // Both timers fire inside box.exec(). The count is taken 20 ms after this line and again 100 ms
  // later, and then done() lets exec() return. The captured locals are still alive because exec()
  // cannot return before the inner callback has run.
  QTimer::singleShot(20, [&] {
    atOpen = w().run().cyclesRun();
    QTimer::singleShot(100, [&] {
      atClose = w().run().cyclesRun();
      spinning = w().run().fastTimerActive();
      box.done(0);
    });
  });
  box.exec();
  EXPECT_EQ(atOpen, atClose);
  EXPECT_FALSE(spinning);  // the idle work does not spin behind the box
  QTest::qWait(50);
  // Closing the box is enough to resume the run; no command is needed.
  EXPECT_GT(w().run().cyclesRun(), atClose);
}

// --- View ------------------------------------------------------------------

TEST_F(MainWindowTest, ScrollBarsWrapTheTorus) {
  QScrollBar* h = w().view().scrollBar(WorldView::Horizontal);
  w().view().scrollView(WorldView::Horizontal, ScrollRequest::ThumbRelease, 620);
  EXPECT_EQ(m().world.viewOriginX, 620);
  // A world pixel at column 60 is on the window at 60 + 648 - 620 = 88 ...
  const Colour red = 0xFF0000;
  writePixel(m(), 60, 10, red);
  w().view().paintView();
  EXPECT_EQ(w().platform().picture().pixel(88, 10) & 0xFFFFFF, red);
  // One line is 40 pixels across: 620 + 40 = 660, and 660 - 648 = 12.
  h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(m().world.viewOriginX, 12);
  EXPECT_EQ(h->value(), 12);
  // ... and 40 pixels further left after one line right.
  EXPECT_EQ(w().platform().picture().pixel(48, 10) & 0xFFFFFF, red);

  w().view().scrollView(WorldView::Horizontal, ScrollRequest::ThumbRelease, 0);
  EXPECT_EQ(m().world.viewOriginX, 0);
  // One page is 162 pixels, a quarter of the world: 0 - 162 + 648 = 486.
  h->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(m().world.viewOriginX, 486);
  EXPECT_EQ(h->value(), 486);
  QScrollBar* v = w().view().scrollBar(WorldView::Vertical);
  // One line vertically is 30 pixels, so stepping up from 0 lands at 480 - 30 = 450.
  v->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(m().world.viewOriginY, 480 - 30);
}

TEST_F(MainWindowTest, FourPiecePaintFromOrigin600) {
  w().view().scrollTo(600, 0);
  ASSERT_EQ(m().world.viewOriginX, 600);
  // With the origin at 600 and a picture 500 wide, world columns 600 to 647 fill window columns 0
  // to 47, and columns 0 to 451 fill 48 to 499. The pixels written below sit on both sides of each
  // seam.
  w().platform().resizePicture(QSize(500, 300));
  const int y = 5;
  writePixel(m(), 600, y, 0xFF0000);
  writePixel(m(), 647, y, 0x00FF00);
  writePixel(m(), 0, y, 0x0000FF);
  writePixel(m(), 451, y, 0xFFFF00);
  // Column 452 would be at 452 + 48 = 500, one past the right edge. It would show up at 499 if the
  // second piece were shifted by one.
  writePixel(m(), 452, y, 0xFFFFFF);
  w().view().paintView();
  const QImage& pic = w().platform().picture();
  EXPECT_EQ(pic.pixel(0, y) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pic.pixel(47, y) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(pic.pixel(48, y) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(pic.pixel(499, y) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(MainWindowTest, ClearScreenRepaintsTheWholeWindow) {
  for (int x = 0; x < 40; ++x) writePixel(m(), x, 20, 0x00FF00);
  // There is no paintView() before this: writePixel() itself carries the pixel over to the window
  // picture.
  EXPECT_EQ(w().platform().picture().pixel(10, 20) & 0xFFFFFF, 0x00FF00u);
  w().dispatch(cmd::kClearScreen);
  EXPECT_EQ(readPixel(m(), 10, 20), m().world.backgroundColour);
  EXPECT_EQ(w().platform().picture().pixel(10, 20) & 0xFFFFFF, m().world.backgroundColour);
}

// --- Tool windows ----------------------------------------------------------

TEST(ToolWindowPlacementTest, OffScreenPositionsComeBack) {
  // The last argument is the x to use when the stored one is too far right; a y too far down
  // becomes 25. Each coordinate is judged on its own, so {100, 5000} keeps its 100.
  const QSize screen(1024, 768);
  EXPECT_EQ(ToolWindows::placement({5000, 100}, screen, 75), QPoint(75, 100));
  EXPECT_EQ(ToolWindows::placement({5000, 100}, screen, 25), QPoint(25, 100));
  EXPECT_EQ(ToolWindows::placement({100, 5000}, screen, 75), QPoint(100, 25));
  // Up to 10 pixels beyond the edge is still taken.
  EXPECT_EQ(ToolWindows::placement({1034, 778}, screen, 75), QPoint(1034, 778));
  // With the allowance of 10 the limits are 1034 and 778, and both values here are one past them.
  EXPECT_EQ(ToolWindows::placement({1035, 779}, screen, 75), QPoint(75, 25));
}

// Just the x was stored, so y keeps its default of 100 while 5000 is replaced by 25, the value for
// Ecology. Individuals has nothing stored and stays at its own default place.
TEST_F(MainWindowTest, EcologyStoredFarRightOpensAt25) {
  writeSetting(profile_, "EcologyX", "5000");
  w().toolWindows().setScreenSize(QSize(1024, 768));
  EXPECT_EQ(w().toolWindows().storedPosition(ToolWindow::Ecology), QPoint(25, 100));
  EXPECT_EQ(w().toolWindows().storedPosition(ToolWindow::Individuals), QPoint(400, 200));
}

// Three records of an open window have to agree: the manager's, the model's and the menu's check
// mark. They are compared after opening and after closing, because each could go stale on its own.
TEST_F(MainWindowTest, ToolWindowsToggleReopenAndReportTheirState) {
  ToolWindows& tools = w().toolWindows();
  w().dispatch(cmd::kColoniesDialog);
  ASSERT_TRUE(tools.isOpen(ToolWindow::Colonies));
  EXPECT_TRUE(m().toolWindows.isOpen(ToolWindow::Colonies));
  EXPECT_TRUE(w().menu().isChecked(cmd::kColoniesDialog));
  QWidget* first = tools.window(ToolWindow::Colonies);
  tools.reopen(ToolWindow::Colonies);
  ASSERT_TRUE(tools.isOpen(ToolWindow::Colonies));
  // Reopening builds a new widget, so pointers taken before a reopen must not be used afterwards.
  EXPECT_NE(tools.window(ToolWindow::Colonies), first);
  w().dispatch(cmd::kColoniesDialog);
  EXPECT_FALSE(tools.isOpen(ToolWindow::Colonies));
  EXPECT_FALSE(m().toolWindows.isOpen(ToolWindow::Colonies));
  EXPECT_FALSE(w().menu().isChecked(cmd::kColoniesDialog));
  // A closed window stays closed when reopened.
  tools.reopen(ToolWindow::Colonies);
  EXPECT_FALSE(tools.isOpen(ToolWindow::Colonies));
  // A window that closes itself is forgotten.
  w().dispatch(cmd::kEcologyDialog);
  ASSERT_TRUE(tools.isOpen(ToolWindow::Ecology));
  // Closes the widget itself, as the user would, without passing through the command. The manager
  // has to notice and clear the mark.
  tools.window(ToolWindow::Ecology)->close();
  EXPECT_FALSE(tools.isOpen(ToolWindow::Ecology));
  EXPECT_FALSE(w().menu().isChecked(cmd::kEcologyDialog));
}

// A tool window that changes what another shows has the window's manager
// reopen that one; nothing of it goes through the simulation's seam.
TEST_F(MainWindowTest, ToolWindowsReopenEachOtherThroughTheManager) {
  ToolWindows& tools = w().toolWindows();
  w().dispatch(cmd::kIndividualsDialog);
  auto* individuals = qobject_cast<IndividualsDialog*>(tools.window(ToolWindow::Individuals));
  ASSERT_NE(individuals, nullptr);
  // A closed Gene Viewer stays closed.
  emit individuals->genesRegenerated();
  EXPECT_FALSE(tools.isOpen(ToolWindow::GeneViewer));
  w().dispatch(cmd::kGeneViewer);
  QWidget* viewer = tools.window(ToolWindow::GeneViewer);
  ASSERT_NE(viewer, nullptr);
  emit individuals->genesRegenerated();
  EXPECT_TRUE(tools.isOpen(ToolWindow::GeneViewer));
  EXPECT_NE(tools.window(ToolWindow::GeneViewer), viewer);
}

TEST_F(MainWindowTest, ARegisteredToolWindowGetsTheCycleNotifications) {
  std::vector<int> received;
  // The registered function builds the window anew at each opening and hands back the widget
  // together with its notify callback. The callback refers to the local `received`, so the window
  // must be closed again before the test ends.
  w().registerToolWindow(ToolWindow::Scorebox, [&](QWidget* parent) {
    ToolWindowInstance inst;
    inst.widget = new QWidget(parent);
    inst.notify = [&](int c) { received.push_back(c); };
    return inst;
  });
  EXPECT_FALSE(w().commands().isPending(cmd::kScorebox));
  w().dispatch(cmd::kScorebox);
  ASSERT_TRUE(w().toolWindows().isOpen(ToolWindow::Scorebox));
  EXPECT_TRUE(w().menu().isChecked(cmd::kScorebox));
  runStep(m());
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front(), 105);
  w().dispatch(cmd::kScorebox);
  EXPECT_FALSE(w().toolWindows().isOpen(ToolWindow::Scorebox));
  // Cleared after the window closed, so that anything found later must have come from a
  // notification to a closed window.
  received.clear();
  runStep(m());
  EXPECT_TRUE(received.empty());
}

TEST_F(MainWindowTest, ToolWindowsAtTheSameDefaultPlaceCascade) {
  // Ecology, Colonies and the Scorebox share one default place, the other
  // four another: opened together, no two lie over one another, and each
  // later one sits below and right of the one it would have covered.
  ToolWindows& tools = w().toolWindows();
  // Large enough that no default or cascaded place counts as off screen and gets moved.
  tools.setScreenSize(QSize(1600, 1000));
  const ToolWindow order[] = {ToolWindow::Scorebox,    ToolWindow::Ecology,    ToolWindow::Colonies,
                              ToolWindow::Individuals, ToolWindow::GeneViewer, ToolWindow::Sound,
                              ToolWindow::Graph};
  std::vector<QPoint> at;
  for (ToolWindow k : order) {
    w().dispatch(toolWindowSpec(k).command);
    ASSERT_TRUE(tools.isOpen(k));
    at.push_back(tools.window(k)->frameGeometry().topLeft());
  }
  for (size_t i = 0; i < at.size(); ++i) {
    for (size_t j = i + 1; j < at.size(); ++j) {
      const QPoint d = at[j] - at[i];
      // A distance of 32 along one axis is enough for two windows not to cover each other's
      // corner. Every pair is compared, not just neighbours in the opening order.
      EXPECT_TRUE(std::abs(d.x()) >= 32 || std::abs(d.y()) >= 32) << i << " and " << j;
    }
  }
  EXPECT_EQ(at[0], QPoint(100, 100));
  // Each step moves 32 right and 32 down from the place already taken: 100, 132, 164 for the first
  // group and 400, 432 for the second.
  EXPECT_EQ(at[1], QPoint(132, 132));
  EXPECT_EQ(at[2], QPoint(164, 164));
  EXPECT_EQ(at[3], QPoint(400, 200));
  EXPECT_EQ(at[4], QPoint(432, 232));
  // Closed, a window's place is free again for the next one.
  w().dispatch(cmd::kScorebox);
  // The first dispatch closed the Scorebox and this one opens it. It gets 100, 100 back although
  // Ecology and Colonies are still open further along the cascade.
  w().dispatch(cmd::kScorebox);
  EXPECT_EQ(tools.window(ToolWindow::Scorebox)->frameGeometry().topLeft(), QPoint(100, 100));
}

TEST_F(MainWindowTest, RollsReopenTheWindowsThatShowWhatChanged) {
  ToolWindows& tools = w().toolWindows();
  w().dispatch(cmd::kColoniesDialog);
  w().dispatch(cmd::kEcologyDialog);
  QWidget* colonies = tools.window(ToolWindow::Colonies);
  QWidget* ecology = tools.window(ToolWindow::Ecology);
  w().dispatch(cmd::kRandomizeColonies);
  EXPECT_NE(tools.window(ToolWindow::Colonies), colonies);
  // The same widget as before: a roll of the colonies must not disturb a window whose contents did
  // not change.
  EXPECT_EQ(tools.window(ToolWindow::Ecology), ecology);
  EXPECT_EQ(w().windowTitle(), "TUMBITS!   Last File: RANDOM PARAMETERS");
  // Tumbit Genes keeps the seed and the title.
  w().showLastFile("x.kl");
  const uint16_t seed = m().world.seed;
  w().dispatch(cmd::kRandomizeGenes);
  EXPECT_EQ(m().world.seed, seed);
  EXPECT_EQ(w().windowTitle(), "TUMBITS!   Last File: x.kl");
}

// Clearing and reopening do not depend on a file having been chosen, so the drawn pixel disappears
// and the dialog is a new widget even though nothing was loaded.
TEST_F(MainWindowTest, OpenCancelledStillClearsAndReopens) {
  w().dispatch(cmd::kIndividualsDialog);
  QWidget* before = w().toolWindows().window(ToolWindow::Individuals);
  writePixel(m(), 5, 5, 0x00FF00);
  w().dispatch(cmd::kOpenParams);  // the test's path chooser cancels
  EXPECT_EQ(readPixel(m(), 5, 5), m().world.backgroundColour);
  EXPECT_TRUE(w().toolWindows().isOpen(ToolWindow::Individuals));
  EXPECT_NE(w().toolWindows().window(ToolWindow::Individuals), before);
}

TEST_F(MainWindowTest, SaveAndOpenParamsThroughTheCommands) {
  const QString path = QDir::current().filePath("run.kl");
  w().choosePath = [&](const QString& kind, bool) {
    EXPECT_EQ(kind, "kl");
    return path;
  };
  m().colonies[1].cyclesBetweenBreeding = 1234;
  w().dispatch(cmd::kSaveParams);
  ASSERT_TRUE(QFile::exists(path));
  // Changed after saving, so the 1234 found at the end can only have come out of the file.
  m().colonies[1].cyclesBetweenBreeding = 800;
  w().dispatch(cmd::kOpenParams);
  EXPECT_EQ(m().colonies[1].cyclesBetweenBreeding, 1234);
  EXPECT_EQ(w().windowTitle(), MainWindow::titleFor(path));
}

TEST_F(MainWindowTest, ARefusedFileLeavesTheWorldAndSaysWhy) {
  const QString path = QDir::current().filePath("bad.kl");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line is a valid number and the second is not. The refusal therefore comes with
    // part of the file already read, and none of that part may reach the model.
    f.write("12\nnot a number\n");
  }
  w().choosePath = [&](const QString&, bool) { return path; };
  m().colonies[2].cyclesBetweenBreeding = 999;
  ModalAnswerer answer(QMessageBox::Ok);
  w().dispatch(cmd::kOpenParams);
  EXPECT_EQ(m().colonies[2].cyclesBetweenBreeding, 999);
  EXPECT_EQ(answer.answered(), 1);
  EXPECT_TRUE(answer.lastText().startsWith("bad.kl was not loaded"));
}

TEST_F(MainWindowTest, ARefusedFileKeepsTheTrailsAndTheCaCells) {
  // A good experiment cut short, and a params file with a line of text.
  ASSERT_TRUE(saveExperiment(m(), QDir::current().filePath("good.kex").toStdString()));
  QFile good(QDir::current().filePath("good.kex"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray whole = good.readAll();
  const QString shortPath = QDir::current().filePath("short.kex");
  const QString textPath = QDir::current().filePath("text.kl");
  {
    QFile f(shortPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first half of a valid experiment: what is there reads well, and the fault is that it
    // ends too early.
    f.write(whole.left(whole.size() / 2));
    QFile g(textPath);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("12\nnot a number\n");
  }
  w().dispatch(cmd::kCaOn);
  w().dispatch(cmd::kSeedCa);
  const World& wd = m().world;
  const size_t cells = static_cast<size_t>(wd.caWidth) * static_cast<size_t>(wd.caHeight);
  // A copy of the cells, not a pointer to them, since the automaton's own memory is what a bad
  // load might overwrite.
  const std::vector<uint8_t> before(caInput(m()), caInput(m()) + cells);
  // A trail pixel outside the CA's corner.
  const int x = wd.caWidth + 20, y = wd.caHeight + 20;
  const Colour red = m().behaviour.baseColors[5];
  writePixel(m(), x, y, red);

  struct Case {
    int command;
    QString path;
  };
  for (const Case& c : {Case{cmd::kOpenExperiment, shortPath}, Case{cmd::kOpenParams, textPath}}) {
    SCOPED_TRACE(c.path.toStdString());
    w().choosePath = [&](const QString&, bool) { return c.path; };
    // A new answerer for each case, so its count starts at 0 and exactly one warning is expected
    // per file.
    ModalAnswerer answer(QMessageBox::Ok);
    w().dispatch(c.command);
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_EQ(readPixel(m(), x, y), red);
    // `wd` is a reference to the live world, so this reads the mode after the refused load.
    EXPECT_EQ(wd.caMode, 2);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), caInput(m())));
  }
}

// Stretching moves the view to the origin and selects Pick, and switching it off has to restore
// the earlier scroll position of 100, 50.
TEST_F(MainWindowTest, StretchedCaPaintsItselfOverTheWindow) {
  w().view().scrollTo(100, 50);
  w().dispatch(cmd::kCaOn);
  w().dispatch(cmd::kStretchableCa);
  ASSERT_EQ(m().world.caStretched, 1);
  EXPECT_EQ(m().world.viewOriginX, 0);
  EXPECT_EQ(w().currentTool(), cmd::kToolPick);
  EXPECT_TRUE(w().menu().isChecked(cmd::kStretchableCa));
  w().dispatch(cmd::kSeedCa);
  w().view().paintView();
  const QImage& pic = w().platform().picture();
  int lit = 0;
  for (int y = 0; y < pic.height(); ++y) {
    for (int x = 0; x < pic.width(); ++x) lit += (pic.pixel(x, y) & 0xFFFFFF) != 0;
  }
  // A CA drawn at its normal size or left unpainted would light too little; more than a quarter of
  // the window must differ from black.
  EXPECT_GT(lit, pic.width() * pic.height() / 4);
  w().dispatch(cmd::kStretchableCa);
  EXPECT_EQ(m().world.caStretched, 0);
  EXPECT_EQ(m().world.viewOriginX, 100);
  EXPECT_EQ(m().world.viewOriginY, 50);
}

// --- Mouse tools, lens, help ---------------------------------------------

TEST_F(MainWindowTest, ALeftClickWithPickSelectsTheTumbitUnderTheMouse) {
  Tumbit& t = m().atOrder(3);
  for (int i = 0; i < m().world.population; ++i) m().atOrder(i).position = {500, 400, 0};
  // Set after the loop, which moved this Tumbit away with the others. The click at 70, 55 falls 10
  // pixels right of and 5 below this position.
  t.position = {60, 50, 0};
  QTest::mouseClick(w().view().canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 55));
  EXPECT_EQ(m().world.selectedTumbit, t.slot);
  // Scrolled, the same window point is another world point: nothing there.
  m().world.selectedTumbit = m().atOrder(0).slot;
  w().view().scrollTo(300, 0);
  QTest::mouseClick(w().view().canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 55));
  EXPECT_EQ(m().world.selectedTumbit, m().atOrder(0).slot);
}

TEST_F(MainWindowTest, LensOnChoosesTheLensToolAndKeepsTheMarks) {
  w().dispatch(cmd::kLensOn);
  EXPECT_TRUE(m().platform->lensOn());
  EXPECT_TRUE(w().menu().isChecked(cmd::kLensOn));
  EXPECT_FALSE(w().menu().isChecked(cmd::kLensOff));
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);
  EXPECT_TRUE(w().menu().isChecked(cmd::kToolLens));
  int l = 0, t = 0, r = 0, b = 0;
  EXPECT_TRUE(m().platform->lensRectangle(l, t, r, b));
  // The lens opens 200 pixels wide.
  EXPECT_EQ(r - l, 200);
  w().dispatch(cmd::kLensOff);
  EXPECT_FALSE(m().platform->lensOn());
  EXPECT_TRUE(w().menu().isChecked(cmd::kLensOff));
  // Without a lens there is no rectangle, and the false result is how a caller learns that the
  // four values mean nothing.
  EXPECT_FALSE(m().platform->lensRectangle(l, t, r, b));
}

TEST_F(MainWindowTest, HelpCommandsOpenTheViewer) {
  w().dispatch(cmd::kHelpOnTumbits);
  QWidget* viewer = nullptr;
  for (QWidget* c : w().findChildren<QWidget*>()) {
    // The viewer is a child of the main window and yet a window of its own, so it is found among
    // the children by its class name, with the namespace included.
    if (c->isWindow() && c->isVisible() && c->inherits("tumbits::HelpViewer")) viewer = c;
  }
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(w().run().paused());  // the viewer is not modal
}

TEST_F(MainWindowTest, TheAboutBoxPausesTheRun) {
  bool pausedInside = false;
  // Scheduled first, because the dispatch below does not return while the box is open. The
  // callback reads the paused state from inside and then closes the box.
  QTimer::singleShot(30, [&] {
    pausedInside = w().run().paused();
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  w().dispatch(cmd::kAbout);
  EXPECT_TRUE(pausedInside);
  EXPECT_FALSE(w().run().paused());
}

TEST_F(MainWindowTest, EveryCommandOfTheMenuHasARealHandler) {
  // A route that exists but is still marked as pending would satisfy hasRoute(); this check rules
  // that out for the whole table.
  EXPECT_TRUE(w().commands().pendingRoutes().empty());
}

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

// The window's creation and a headless start draw the same numbers in the
// same order: a seed replays the same world in the window and in a batch run.
TEST_F(MainWindowTest, CreationDrawsAsAHeadlessStartFromTheSameSeed) {
  Model headless;
  // The same metrics and seed as the fixture's window, so any difference comes from how the two
  // starts draw.
  startUp(headless, ScreenMetrics{630, 460}, 7);
  EXPECT_EQ(m().rng.state(), headless.rng.state());
  // The counter is compared along with the state, so the number of draws has to match too.
  EXPECT_EQ(m().rng.counter(), headless.rng.counter());
  EXPECT_TRUE(std::equal(std::begin(m().behaviour.baseColors), std::end(m().behaviour.baseColors),
                         std::begin(headless.behaviour.baseColors)));
  EXPECT_EQ(m().world.foodPatchX, headless.world.foodPatchX);
  EXPECT_EQ(m().behaviour.surface.pixels, headless.behaviour.surface.pixels);
}

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

// How many pixels of the window picture differ from the surface they show
// (the view at the origin, so window and world coordinates agree).
int differingPixels(MainWindow& w, Model& m) {
  const QImage& pic = w.platform().picture();
  const WorldSurface& s = m.behaviour.surface;
  int differ = 0;
  // Picture and surface may differ in size, so only the part they share is compared. The alpha
  // byte is masked off, as surface colours have none.
  for (int y = 0; y < std::min(pic.height(), s.height); ++y)
    for (int x = 0; x < std::min(pic.width(), s.width); ++x)
      if ((pic.pixel(x, y) & 0xFFFFFF) != s.pixels[y * s.width + x]) ++differ;
  return differ;
}

// In Fast speed whole batches of cycles run between two frames; the window
// picture is then rebuilt from the surface at the frame instead of pixel by
// pixel, and shows the same world.
TEST_F(MainWindowTest, FastSpeedFramesShowTheWorldAsDrawn) {
  w().startRunning();
  QTest::qWait(200);
  ASSERT_GT(w().run().cyclesRun(), 100u);
  // Stops the cycles, so that the surface stands still while the last frame is made and the pixels
  // are compared.
  w().dispatch(cmd::kSingleStep);
  QTest::qWait(40);  // a last frame after the final batch
  w().view().present();
  // Everything but the selected Tumbit's body (at most 20 x 16) agrees.
  EXPECT_LE(differingPixels(w(), m()), 20 * 16);
  // A hold left on would keep later pixels from reaching the picture directly.
  EXPECT_FALSE(w().platform().directWindow()->hold);
}

TEST_F(MainWindowTest, ABodyTrailKeepsEveryPixelMirrored) {
  // Kind 2 is the Body Trail, which the Ctrl+B cycle of 0 and 1 skips, so it is set here by hand
  // on every Tumbit.
  for (int i = 0; i < m().world.population; ++i) m().atOrder(i).bodyIcon = 2;
  bool everHeld = false;
  // The window's own function is kept and called first, then the flag is read. The run behaves as
  // usual while the test sees the result of every request to hold.
  auto hold = w().run().holdWindow;
  w().run().holdWindow = [&](bool on) {
    hold(on);
    everHeld |= w().platform().directWindow()->hold;
  };
  w().startRunning();
  QTest::qWait(120);
  // Makes sure the run really got going; without cycles there would have been no occasion to hold
  // the window.
  ASSERT_GT(w().run().cyclesRun(), 10u);
  EXPECT_FALSE(everHeld);
}

}  // namespace
}  // namespace tumbits
