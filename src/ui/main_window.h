#pragma once
// The main window: caption "TUMBITS!", the whole menu, the world view with
// its scroll bars, the speed modes and keys, start-up and exit. It is the
// only dispatcher of user commands: menu items, Ctrl keys, dialogs and the
// simulation all send command numbers to dispatch().
//
// Its pieces, each in its own file: MainMenu (the menu tree and check
// marks), CommandDispatcher (id -> handler; other GUI parts route their
// ids there), ToolWindows (the modeless tool windows), WorldView (view,
// scrolling, painting), RunControl (speeds and pacing), QtPlatform (the
// simulation's window picture and hooks). The command handlers live in
// main_window_commands.cpp.

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "commands/key_commands.h"
#include "commands/start_up.h"
#include "core/model.h"
#include "dialogs/graph_export.h"
#include "ui/command_dispatcher.h"
#include "ui/run_control.h"
#include "ui/tool_windows.h"

class QLabel;

namespace tumbits {

class LineageHistory;
class MovieRecorder;

class ColourKey;
class UndoHistory;
class HelpViewer;
class MainMenu;
class MouseTools;
class SoundEngine;
class StatusPanel;
class Profile;
class QtPlatform;
class ToolWindows;
class WorldView;

struct MainWindowOptions {
  // The screen the world is sized from; by default the real screen's.
  std::optional<ScreenMetrics> screen;
  // 0 seeds from the clock.
  uint16_t seed = 0;
  // Where the profile lives (never null in use; the window does not own it).
  Profile* profile = nullptr;
};

// The off-screen tool window rule and the world size from a screen: the
// client area of a full-screen window inside its scroll bars and menu.
ScreenMetrics screenMetricsFor(QSize availableScreen, int titleBarHeight, int menuBarHeight,
                               int scrollBarExtent);

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(Model& m, MainWindowOptions options, QWidget* parent = nullptr);
  ~MainWindow() override;

  // After show(): loads "ACTIVE.KEX", synchronises the check marks, paints
  // and starts the run.
  void startRunning();

  // Runs command id (menu, key, dialog or simulation); unknown ids are ignored.
  void dispatch(int id);

  // "TUMBITS!   Last File: <name>".
  void showLastFile(const QString& name);
  static QString titleFor(const QString& lastFile);

  // The check marks after loads, rolls and CA commands.
  void syncMenuChecks();
  // Greys the items whose commands would be refused now (after every
  // command, and whenever a menu opens).
  void syncRefusedItems();

  Model& model() { return m_; }
  MainMenu& menu() { return *menu_; }
  CommandDispatcher& commands() { return dispatcher_; }
  ToolWindows& toolWindows() { return *tools_; }
  WorldView& view() { return *view_; }
  RunControl& run() { return *run_; }
  MouseTools& mouseTools() { return *mouse_; }
  SoundEngine& sounds() { return *sounds_; }
  QtPlatform& platform() { return *platform_; }
  StatusPanel& status() { return *status_; }
  MovieRecorder& movie() { return *movie_; }
  GraphRecorder& graphRecorder() { return graphRecorder_; }
  UndoHistory& undoHistory() { return *undo_; }
  // Keeps the model for Edit, Undo (before a command that changes the world
  // wholesale).
  void rememberForUndo();
  // Help, Colours, once opened.
  ColourKey* colourKey() { return colourKey_; }
  Profile* profile() { return options_.profile; }

  int currentTool() const { return currentTool_; }
  bool ctrlPending() const { return ctrlPending_; }
  // The Ctrl+letter cycles (first use gives 0).
  int bodySetting() const { return keys_.body; }
  int lineSetting() const { return keys_.line; }
  int nodeSetting() const { return keys_.node; }
  int typeSetting() const { return keys_.type; }

  // The exit sequence (E&xit, the close button, shutdown). False when the
  // user chose Cancel; the program goes on.
  bool confirmExit();
  bool exited() const { return exited_; }

  // Runs a modal window's exec() with the run held.
  template <class F>
  auto whilePaused(F&& f) {
    ModalPause hold(*run_);
    return f();
  }

  // Where the file commands ask for a path; tests replace the dialogs.
  // kind is "kl", "kex" or "tum"; an empty result means cancelled.
  std::function<QString(const QString& kind, bool save)> choosePath;
  // Run in the exit sequence after the answer: the voice-note device is
  // closed, the help viewer told to quit (sound and help install these).
  std::vector<std::function<void()>> exitHooks;

  // Gives a tool window its content: its command (700, 210, ...) toggles it
  // from now on. The Scorebox, Graph, Gene Viewer and Sound come this way.
  void registerToolWindow(ToolWindow kind, ToolWindowFactory factory);

  // Marks tool 120..125 as current (chooseTool's bookkeeping).
  void setCurrentTool(int tool);

  // Everything the lineage record has made so far, taken from it now
  // (main_window_lineage.cpp).
  const LineageHistory& lineageHistory();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void create();
  void registerCommands();
  void installPlatformHooks();
  void registerToolWindows();
  // main_window_tools.cpp: the parts plugged in from elsewhere.
  void installToolWindowContents();
  void installSound();
  void installHelp();
  void installMouseTools();
  void installLineage();
  // main_window_movie.cpp: File, Record Movie... and Stop Recording.
  void installMovie();
  void recordMovie();
  void stopRecording();
  void saveLineage();
  // Hands the lens's state to the platform after anything that may move it.
  void syncLens();
  void applyBackground(bool white);
  void showStatusBar(bool on);
  void undo();
  // A DO IT of an open tool window is remembered before it runs.
  void watchDoIt(ToolWindow kind);

  // Command handlers (main_window_commands.cpp).
  void openFile(int id);
  void saveFile(int id);
  void afterWorldLoad(bool blankCa);
  void rollWorld(int id);
  void toggleMaskBit(int id);
  void clearScreen();
  void worldDialog();
  void caCommand(int id);
  void setSpeed(int id);
  void ctrlKey(int key);
  QString filePath(const QString& kind, bool save);

  Model& m_;
  MainWindowOptions options_;
  std::unique_ptr<QtPlatform> platform_;
  CommandDispatcher dispatcher_;
  MainMenu* menu_ = nullptr;
  ToolWindows* tools_ = nullptr;
  WorldView* view_ = nullptr;
  RunControl* run_ = nullptr;
  std::unique_ptr<MouseTools> mouse_;
  SoundEngine* sounds_ = nullptr;
  HelpViewer* help_ = nullptr;
  std::unique_ptr<LineageHistory> lineage_;
  StatusPanel* status_ = nullptr;
  MovieRecorder* movie_ = nullptr;
  QLabel* recordingIndicator_ = nullptr;
  ColourKey* colourKey_ = nullptr;
  // The Graph's whole-run history, read once per frame.
  GraphRecorder graphRecorder_;
  std::unique_ptr<UndoHistory> undo_;

  int currentTool_ = cmd::kToolPick;
  bool ctrlPending_ = false;
  CtrlKeySettings keys_;
  bool exited_ = false;
  bool exiting_ = false;
};

}  // namespace tumbits
