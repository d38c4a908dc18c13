// The main window's command handlers: files, randomize, clear screen, the
// World dialog and tool windows, CAs, speed, backgrounds, cursor tools and
// the Ctrl keys. The parts the window plugs in (tools, lens, sound, help,
// tool windows) route their own ids in main_window_tools.cpp.

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "ca/ca_palette.h"
#include "ca/cellular_automaton.h"
#include "commands/ca_commands.h"
#include "commands/command_ids.h"
#include "commands/file_commands.h"
#include "commands/key_commands.h"
#include "core/genome.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "cycle/placement.h"
#include "dialogs/colonies_dialog.h"
#include "dialogs/ecology_dialog.h"
#include "dialogs/individuals_dialog.h"
#include "dialogs/world_dialog.h"
#include "persist/after_load.h"
#include "persist/file_formats.h"
#include "persist/settings.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"
#include "ui/status_panel.h"
#include "ui/tool_windows.h"
#include "ui/world_view.h"

namespace tumbits {

// Lambdas copy their id because the loop variable is gone by the time a command arrives; a
// reference would dangle. They also hold this, so the routes are only good while the window lives.
void MainWindow::registerCommands() {
  CommandDispatcher& d = dispatcher_;

  for (int id : {cmd::kOpenExperiment, cmd::kOpenParams, cmd::kOpenIndividual}) {
    d.route(id, [this, id] { openFile(id); });
  }
  for (int id : {cmd::kSaveExperiment, cmd::kSaveParams, cmd::kSaveIndividual}) {
    d.route(id, [this, id] { saveFile(id); });
  }
  // Counting from the first to the last constant needs the ids between them to be consecutive
  // commands of one kind; a new id placed inside such a range is routed here without further code.
  for (int id = cmd::kRandomizeEverything; id <= cmd::kRandomizePositions; ++id) {
    d.route(id, [this, id] { rollWorld(id); });
  }
  for (int id = cmd::kKeepBodyIcons; id <= cmd::kKeepWalls; ++id) {
    d.route(id, [this, id] { toggleMaskBit(id); });
  }
  d.route(cmd::kClearScreen, [this] { clearScreen(); });
  d.route(cmd::kLineUpTumbits, [this] {
    lineUpTumbits(m_);
    view_->present();
  });
  d.route(cmd::kExit, [this] { close(); });

  d.route(cmd::kWorldDialog, [this] { worldDialog(); });

  for (int id = cmd::kCaOff; id <= cmd::kCaOn; ++id) d.route(id, [this, id] { caCommand(id); });
  for (int id = cmd::kTumbitsOn; id <= cmd::kPaletteLast; ++id) {
    // Id 1626 gets no route from this loop, so it does not reach caCommand() this way.
    if (id == 1626) continue;
    d.route(id, [this, id] { caCommand(id); });
  }
  for (int id = cmd::kRuleFirst; id <= cmd::kHighLambda; ++id)
    d.route(id, [this, id] { caCommand(id); });

  for (int id = cmd::kSingleStep; id <= cmd::kFast; ++id) d.route(id, [this, id] { setSpeed(id); });

  for (char letter : {'B', 'L', 'N', 'T', 'O', 'S', 'D'}) {
    // The letter's distance from A picks both the command id and the Qt key: B gives kCtrlKeyFirst
    // + 1 and Qt::Key_A + 1, which ctrlKey() turns back into 'B'. U is absent from the list
    // because its work has its own route, kUndo.
    d.route(cmd::kCtrlKeyFirst + (letter - 'A'),
            [this, letter] { ctrlKey(Qt::Key_A + (letter - 'A')); });
  }
  d.route(cmd::kUndo, [this] { undo(); });
  // The check mark is read back from the run control after the toggle, so the menu shows the state
  // actually reached instead of keeping a count of its own.
  d.route(cmd::kRunPause, [this] {
    run_->togglePause();
    menu_->setChecked(cmd::kRunPause, run_->userPaused());
    status_->refresh();
  });
  d.route(cmd::kStepOnce, [this] {
    run_->stepOnce();
    view_->present();
  });
  d.route(cmd::kStatusBar, [this] {
    // The menu's check mark is the state being flipped, so it must be read before showStatusBar()
    // runs.
    const bool on = !menu_->isChecked(cmd::kStatusBar);
    showStatusBar(on);
    if (options_.profile) writeSetting(*options_.profile, kStatusBarKey, on ? "1" : "0");
  });

  // The background is applied first, so that the clear already runs with the new one in force.
  d.route(cmd::kBlackBackground, [this] {
    applyBackground(false);
    clearScreen();
  });
  d.route(cmd::kWhiteBackground, [this] {
    applyBackground(true);
    clearScreen();
  });
}

void MainWindow::registerToolWindows() {
  // Turns a plain "make a widget" function into a tool window factory. make is copied into the
  // returned lambda, since the local one is gone when the window is first opened; the model is
  // passed in at that moment.
  auto factory = [this](auto make) {
    return [this, make](QWidget* parent) {
      ToolWindowInstance inst;
      inst.widget = make(m_, parent);
      return inst;
    };
  };
  tools_->registerFactory(ToolWindow::Ecology, factory([](Model& m, QWidget* p) -> QWidget* {
                            return new EcologyDialog(m, p);
                          }));
  tools_->registerFactory(ToolWindow::Colonies, factory([](Model& m, QWidget* p) -> QWidget* {
                            return new ColoniesDialog(m, p);
                          }));
  tools_->registerFactory(ToolWindow::Individuals,
                          factory([this](Model& m, QWidget* p) -> QWidget* {
                            auto* d = new IndividualsDialog(m, p);
                            // New genes would leave an open Gene Viewer showing the old ones, so
                            // it is reopened. The connection ends when either the dialog or the
                            // main window is destroyed.
                            connect(d, &IndividualsDialog::genesRegenerated, this,
                                    [this] { tools_->reopen(ToolWindow::GeneViewer); });
                            return d;
                          }));
  // A window's command toggles it once its factory exists.
  for (ToolWindow kind : {ToolWindow::Ecology, ToolWindow::Colonies, ToolWindow::Individuals}) {
    dispatcher_.route(toolWindowSpec(kind).command, [this, kind] { tools_->toggle(kind); });
  }
}

void MainWindow::registerToolWindow(ToolWindow kind, ToolWindowFactory factory) {
  // The factory goes in before the route, so the command cannot ask for a window that nothing can
  // build yet.
  tools_->registerFactory(kind, std::move(factory));
  dispatcher_.route(toolWindowSpec(kind).command, [this, kind] { tools_->toggle(kind); });
}

// Returns an empty string on cancel, which the callers take as "no file".
QString MainWindow::filePath(const QString& kind, bool save) {
  const QString upper = kind.toUpper();
  // What the dialog shows is "Kib Files (*.KEX)"; it lists either case.
  const QString label = kind == "csv" ? "Lineage Files" : "Kib Files";
  // For "kex" this gives "Kib Files (*.KEX) (*.kex *.KEX)": Qt matches files against the last
  // brackets, and the first pair stays as part of the visible label.
  const QString filters =
      QStringLiteral("%3 (*.%1) (*.%2 *.%1);;All Files (*.*) (*)").arg(upper, kind, label);
  QFileDialog dialog(this);
  dialog.setNameFilters(filters.split(";;"));
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // A name typed without an extension gets the upper-case one: "run" becomes "run.KEX".
  dialog.setDefaultSuffix(upper);
  // The file-name box starts as the pattern, "*.kex" and so on.
  dialog.selectFile("*." + kind);
  dialog.resize(760, 480);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const int r = whilePaused([&] { return dialog.exec(); });
  if (r != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

// Three outcomes are kept apart: a file taken, a file refused, and no choice. An empty path never
// sets refused, so a cancelled world load still reaches the refresh below, while a refused one
// skips it and ends in the message box.
void MainWindow::openFile(int id) {
  const bool individual = id == cmd::kOpenIndividual;
  const QString kind = id == cmd::kOpenParams ? "kl" : id == cmd::kOpenExperiment ? "kex" : "tum";
  const QString path = choosePath ? choosePath(kind, false) : QString();
  std::string why;
  bool refused = false;
  if (individual) {
    if (!path.isEmpty()) refused = !openIndividualFile(m_, path.toStdString(), &why);
    // These two are reopened whatever happened to the file, also after a cancel or a refusal.
    tools_->reopen(ToolWindow::Individuals);
    tools_->reopen(ToolWindow::GeneViewer);
  } else {
    if (!path.isEmpty()) {
      const WorldFileKind kindOf =
          id == cmd::kOpenParams ? WorldFileKind::Params : WorldFileKind::Experiment;
      refused = !openWorldFile(m_, path.toStdString(), kindOf, &why);
    } else {
      // A cancelled choice still clears and refreshes, as an accepted one.
      clearScreen();
    }
    // A refused file leaves everything as it was: the trails on the screen
    // and the CA's cells too, which a rebuild would seed or blank.
    if (!refused) {
      for (ToolWindow k : {ToolWindow::Ecology, ToolWindow::Colonies, ToolWindow::Individuals,
                           ToolWindow::GeneViewer}) {
        tools_->reopen(k);
      }
      syncMenuChecks();
    }
  }
  if (refused) {
    // The world is as it was; tell the user why the file was not taken.
    QMessageBox box(QMessageBox::Warning, "TUMBITS!",
                    QStringLiteral("%1 was not loaded: %2")
                        .arg(QFileInfo(path).fileName(), QString::fromStdString(why)),
                    QMessageBox::Ok, this);
    whilePaused([&] { return box.exec(); });
  }
}

void MainWindow::saveFile(int id) {
  const QString kind = id == cmd::kSaveParams ? "kl" : id == cmd::kSaveExperiment ? "kex" : "tum";
  const QString path = choosePath ? choosePath(kind, true) : QString();
  // Unlike openFile(), a cancelled save does nothing at all.
  if (path.isEmpty()) return;
  std::string why;
  bool ok = false;
  if (id == cmd::kSaveIndividual) {
    ok = saveIndividualFile(m_, path.toStdString(), &why);
  } else {
    ok = saveWorldFile(m_, path.toStdString(),
                       id == cmd::kSaveParams ? WorldFileKind::Params : WorldFileKind::Experiment,
                       &why);
  }
  if (!ok) {
    QMessageBox box(QMessageBox::Warning, "TUMBITS!",
                    QStringLiteral("%1 was not saved: %2")
                        .arg(QFileInfo(path).fileName(), QString::fromStdString(why)),
                    QMessageBox::Ok, this);
    whilePaused([&] { return box.exec(); });
  }
}

// The tumbits:: prefix is needed: inside the class the plain name finds this member, which takes
// no model. After the roll only the windows whose values changed are reopened:
// kRandomizeEverything reopens all four, kRandomizeGenes just the Gene Viewer, and
// kRandomizePositions none.
void MainWindow::rollWorld(int id) {
  // The model's side (title, roll, rebuild, clear) is shared with
  // tumbits-batch; the window then shows the new world and values.
  tumbits::rollWorld(m_, id);
  view_->paintView();
  view_->present();
  const bool traits =
      id == cmd::kRandomizeEverything || id == cmd::kRandomizeWorld || id == cmd::kRandomizeTumbits;
  if (traits) tools_->reopen(ToolWindow::Individuals);
  if (traits || id == cmd::kRandomizeGenes) tools_->reopen(ToolWindow::GeneViewer);
  if (id == cmd::kRandomizeEverything || id == cmd::kRandomizeColonies) {
    tools_->reopen(ToolWindow::Colonies);
  }
  if (id == cmd::kRandomizeEverything || id == cmd::kRandomizeEcology) {
    tools_->reopen(ToolWindow::Ecology);
  }
  // Genes and positions are the two rolls that leave the check marks alone.
  if (id != cmd::kRandomizeGenes && id != cmd::kRandomizePositions) syncMenuChecks();
}

void MainWindow::toggleMaskBit(int id) {
  // The mark is set from what the toggle returns, so the menu follows the model's mask and keeps
  // no copy.
  menu_->setChecked(id, toggleRandomizerMaskBit(m_, id));
}

void MainWindow::clearScreen() {
  // The model clears; the platform's repaint shows it.
  tumbits::clearScreen(m_);
}

void MainWindow::worldDialog() {
  WorldDialog dialog(m_, this);
  connect(&dialog, &WorldDialog::dimensionalityChanged, this,
          [this] { tools_->reopen(ToolWindow::Individuals); });
  whilePaused([&] { return dialog.exec(); });
  // The result of exec() is ignored, so this runs however the dialog was closed; changed() has to
  // be read while the local dialog still exists.
  closeWorldDialog(m_, dialog.changed());
  syncMenuChecks();
}

void MainWindow::caCommand(int id) {
  // The window's own part of stretching: tool and lens go first, since
  // neither can be changed once stretched.
  if (id == cmd::kStretchableCa && !m_.world.caStretched) {
    // Both go through dispatch(), so they run just as if chosen from the menu. The test above
    // skips them when the CA is already stretched.
    dispatch(cmd::kToolPick);
    dispatch(cmd::kLensOff);
  }
  runCaCommand(m_, id, view_->viewWidth(), view_->viewHeight());
  syncMenuChecks();
}

void MainWindow::setSpeed(int id) {
  // Any id other than the first two means Fast; the routes pass only kSingleStep to kFast.
  run_->setMode(id == cmd::kSingleStep ? SpeedMode::SingleStep
                : id == cmd::kSlow     ? SpeedMode::Slow
                                       : SpeedMode::Fast);
  menu_->checkOnly(cmd::kSingleStep, cmd::kFast, id);
}

void MainWindow::setCurrentTool(int tool) {
  // The field and the check mark change together here, so currentTool() and the menu agree.
  currentTool_ = tool;
  menu_->checkOnly(cmd::kToolPick, cmd::kToolDrag, tool);
}

void MainWindow::ctrlKey(int key) {
  // U is a letter no other key uses: Undo, beside the keys that change.
  if (key == Qt::Key_U) {
    dispatch(cmd::kUndo);
    return;
  }
  const char letter = static_cast<char>('A' + (key - Qt::Key_A));
  // The world must be kept before ctrlKeyCommand() runs, or Undo would bring back the state after
  // the change. Letters that leave the world alone do not use up an undo.
  if (ctrlKeyChangesWorld(m_, letter)) rememberForUndo();
  const int then = ctrlKeyCommand(m_, keys_, letter);
  // A key may answer with a follow-up command id, which then runs like any menu command; 0 means
  // there is none.
  if (then != 0) dispatch(then);
}

}  // namespace tumbits
