#include "ui/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include "behaviour/furniture.h"
#include "behaviour/stereo.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "ca/ca_display.h"
#include "ca/ca_palette.h"
#include "ca/cellular_automaton.h"
#include "commands/ca_commands.h"
#include "commands/command_ids.h"
#include "commands/start_up.h"
#include "commands/undo_history.h"
#include "dialogs/artwork.h"
#include "genetics/lineage.h"
#include "genetics/lineage_history.h"
#include "persist/file_formats.h"
#include "persist/profile.h"
#include "persist/settings.h"
#include "ui/main_menu.h"
#include "ui/mouse_tools.h"
#include "ui/qt_platform.h"
#include "ui/status_panel.h"
#include "ui/tool_windows.h"
#include "ui/world_view.h"

namespace tumbits {

namespace {

constexpr const char* kCaption = "TUMBITS!";

}  // namespace

ScreenMetrics screenMetricsFor(QSize screen, int titleBarHeight, int menuBarHeight,
                               int scrollBarExtent) {
  // A full-screen window's client area is the screen less its caption; the
  // world fills what is left inside the scroll bars and the menu bar.
  ScreenMetrics s;
  s.clientWidth = screen.width() + 1 - scrollBarExtent;
  s.clientHeight = screen.height() - titleBarHeight + 1 - scrollBarExtent - menuBarHeight;
  if (s.clientWidth < 24) s.clientWidth = 24;
  if (s.clientHeight < 24) s.clientHeight = 24;
  return s;
}

QString MainWindow::titleFor(const QString& lastFile) {
  return QStringLiteral("%1   Last File: %2").arg(QString::fromLatin1(kCaption), lastFile);
}

MainWindow::MainWindow(Model& m, MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), m_(m), options_(std::move(options)) {
  setWindowTitle(kCaption);
  setWindowIcon(artwork::programIcon());
  setObjectName("Tumbits");

  platform_ = std::make_unique<QtPlatform>(QSize(640, 480));
  m_.platform = platform_.get();
  menu_ = new MainMenu(menuBar(), [this](int id) { dispatch(id); });
  view_ = new WorldView(m_, *platform_, this);
  setCentralWidget(view_);
  run_ = new RunControl(m_, this);
  run_->presentFrame = [this] {
    // After a held batch the picture is brought up to the surface (with the
    // bodies where they are now) before it is shown, half of its tile rows
    // at a time: the compare reads the surface and the picture whole, and
    // waits on memory. The first frame without a held batch before it
    // (paused, another speed, a modal window) brings the rest up.
    if (platform_->takeHeld()) {
      view_->refreshView(WorldView::Refresh::Half);
    } else if (view_->pictureBehind()) {
      view_->refreshView();
    }
    view_->present();
    graphRecorder_.poll(m_.graph);
  };
  run_->holdWindow = [this](bool on) {
    // A Body Trail leaves its old bodies on the window only; a rebuild from
    // the surface would lose them, so such a world mirrors every pixel.
    bool bodyTrail = false;
    for (int i = 0; i < m_.world.population; ++i) bodyTrail |= m_.atOrder(i).bodyIcon == kBodyTrail;
    platform_->setHold(on && !bodyTrail);
  };

  status_ = new StatusPanel(statusBar(), m_, *run_);
  status_->wantsFast = [this] { dispatch(cmd::kFast); };

  ProfileAccess access;
  access.readInt = [this](const char* key, int fallback) {
    return options_.profile ? readSetting(*options_.profile, key, fallback) : fallback;
  };
  access.writeInt = [this](const char* key, int value) {
    if (options_.profile) writeSetting(*options_.profile, key, std::to_string(value));
  };
  tools_ = new ToolWindows(this, access);
  connect(tools_, &ToolWindows::openChanged, this, [this](ToolWindow k, bool open) {
    m_.toolWindows.set(k, open);
    menu_->setChecked(toolWindowSpec(k).command, open);
    if (open) watchDoIt(k);
    // A closing tool window leaves its place on the world to be repainted.
    if (!open) update();
  });

  choosePath = [this](const QString& kind, bool save) { return filePath(kind, save); };

  registerCommands();
  registerToolWindows();
  installToolWindowContents();
  installSound();
  installHelp();
  installMouseTools();
  installPlatformHooks();
  create();
  installLineage();
  installMovie();

  const QSize avail = screen() ? screen()->availableGeometry().size() : QSize(1024, 768);
  resize(std::min(avail.width() * 3 / 4, int(m_.world.worldWidth)),
         std::min(avail.height() * 3 / 4, int(m_.world.worldHeight)));
}

MainWindow::~MainWindow() {
  run_->stop();
  if (m_.platform == platform_.get()) m_.platform = &m_.headless;
  // The tool windows go with the window.
  m_.toolWindows = {};
}

void MainWindow::installPlatformHooks() {
  QtPlatform::Hooks& h = platform_->hooks();
  h.notifyTool = [this](ToolWindow w, int command) { tools_->notify(w, command); };
  h.showLastFile = [this](const char* name) { showLastFile(QString::fromLocal8Bit(name)); };
  h.repaintWindow = [this] {
    view_->paintView();
    view_->present();
  };
  h.scrollViewTo = [this](int x, int y) { view_->scrollTo(x, y); };
  // Stretched over the window the CA paints itself: its current generation.
  // What the stretched cells leave uncovered at the right and bottom is black.
  view_->paintStretchedCa = [this] {
    // Filled as plain words: with QImage::fill on the whole picture every
    // frame, the CA's steps between the frames ran about three times slower
    // (measured, 38,000 against 108,000 generations a second; why is not
    // known). The picture is never shared, so its bits are ours to write.
    QImage& picture = platform_->picture();
    uint32_t* bits = reinterpret_cast<uint32_t*>(picture.bits());
    std::fill_n(bits, static_cast<size_t>(picture.bytesPerLine() / 4) * picture.height(),
                0xFF000000u);
    showGeneration(m_, caInput(m_));
  };
  h.bodyPicture = [](int picture, bool threeD) -> const QImage* {
    if (threeD) {
      return picture >= 0 && picture < artwork::kBodyPictures3d ? &artwork::bodyPicture3d(picture)
                                                                : nullptr;
    }
    return picture >= 0 && picture < artwork::kBodyPictures2d ? &artwork::bodyPicture2d(picture)
                                                              : nullptr;
  };
  h.cursorPosition = [this] {
    const QPoint p = view_->canvas()->mapFromGlobal(QCursor::pos());
    return CursorPoint{p.x(), p.y()};
  };
  h.setCursorPosition = [this](CursorPoint p) {
    QCursor::setPos(view_->canvas()->mapToGlobal(QPoint(p.x, p.y)));
  };
}

void MainWindow::create() {
  World& w = m_.world;
  // 1. The world is sized from the screen, not from the window.
  ScreenMetrics screenSize;
  if (options_.screen) {
    screenSize = *options_.screen;
  } else {
    QScreen* s = QGuiApplication::primaryScreen();
    const QSize avail = s ? s->availableGeometry().size() : QSize(1024, 768);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    screenSize = screenMetricsFor(avail, title, menuBar()->sizeHint().height(),
                                  WorldView::scrollBarExtent());
  }
  // 2. to 11., the model's part: the start-up order of the command layer,
  // with what only the window knows (the profile's background, whether the
  // last run follows, the body pictures' sizes).
  StartUpSettings settings;
  settings.seed = options_.seed;
  settings.whiteBackground =
      options_.profile && (readSetting(*options_.profile, kWhiteBackgroundKey, 0) & 0xFF) != 0;
  settings.experimentFollows = QFileInfo::exists(kActiveExperimentFile);
  int bw = 0, bh = 0;
  for (int i = 0; i < artwork::kBodyPictures2d; ++i) {
    bw = std::max(bw, artwork::bodySize2d(i).width());
    bh = std::max(bh, artwork::bodySize2d(i).height());
  }
  int side = 0;
  for (int i = 0; i < artwork::kBodyPictures3d; ++i) side = std::max(side, artwork::bodySide3d(i));
  settings.bodyWidth2d = bw;
  settings.bodyHeight2d = bh;
  settings.bodySide3d = side;
  startUp(m_, screenSize, settings);
  // 5. Scroll ranges; 7. the background's check marks.
  view_->setRanges();
  applyBackground(settings.whiteBackground);
  undo_ = std::make_unique<UndoHistory>(m_);
  // 12. The initial parameters, every start.
  saveParams(m_, kStartParamsFile);
  // 13. The mask and the sound groups.
  if (options_.profile) {
    const StartPreferences prefs = readStartPreferences(*options_.profile);
    w.randomizerMask = prefs.randomizerMask;
    w.soundFlag = prefs.soundFlag;
  }
  // 14. Check marks.
  static const int kMaskItems[] = {cmd::kKeepBodyIcons, cmd::kKeepDimensionality,
                                   cmd::kKeepTumbitType, cmd::kKeepCas, cmd::kKeepWalls};
  for (int i = 0; i < 5; ++i) menu_->setChecked(kMaskItems[i], (w.randomizerMask & (1 << i)) == 0);
  syncMenuChecks();
  menu_->setChecked(cmd::kLensOff, true);
  menu_->setChecked(cmd::kLensOn, false);
  syncRefusedItems();
  for (QMenu* popup : menuBar()->findChildren<QMenu*>()) {
    connect(popup, &QMenu::aboutToShow, this, [this] { syncRefusedItems(); });
  }
  showStatusBar(!options_.profile || readSetting(*options_.profile, kStatusBarKey, 1) != 0);
  setWindowTitle(kCaption);
}

void MainWindow::showStatusBar(bool on) {
  statusBar()->setVisible(on);
  status_->setActive(on);
  menu_->setChecked(cmd::kStatusBar, on);
}

void MainWindow::startRunning() {
  std::string why;
  if (!startFromLastRun(m_, kActiveExperimentFile, &why)) {
    showLastFile("START.KL");
    if (QFileInfo::exists(kActiveExperimentFile)) {
      // A last run that is there but damaged: say why it was not taken
      // (an answer of Yes at the next exit writes the current run over it).
      QMessageBox box(QMessageBox::Warning, kCaption,
                      QStringLiteral("%1 was not loaded: %2")
                          .arg(kActiveExperimentFile, QString::fromStdString(why)),
                      QMessageBox::Ok, this);
      whilePaused([&] { return box.exec(); });
    }
  }
  syncMenuChecks();
  view_->paintView();
  view_->present();
  run_->start();
}

namespace {

// The commands that change the world wholesale and can be taken back.
bool undoable(int id) {
  switch (id) {
    case cmd::kRandomizeEverything:
    case cmd::kRandomizeWorld:
    case cmd::kRandomizeEcology:
    case cmd::kRandomizeColonies:
    case cmd::kRandomizeTumbits:
    case cmd::kRandomizeGenes:
    case cmd::kRandomizePositions:
    case cmd::kClearScreen:
    case cmd::kLineUpTumbits:
    case cmd::kOpenExperiment:
    case cmd::kOpenParams:
    case cmd::kOpenIndividual:
    case cmd::kWorldDialog:
      return true;
    default:
      return false;
  }
}

}  // namespace

void MainWindow::dispatch(int id) {
  if (undoable(id) && dispatcher_.hasRoute(id)) rememberForUndo();
  dispatcher_.dispatch(id);
  syncRefusedItems();
}

void MainWindow::rememberForUndo() {
  undo_->take(m_);
  menu_->setEnabled(cmd::kUndo, true);
}

void MainWindow::undo() {
  if (!undo_->undo(m_)) return;
  // As after a load: the window shows the world as it was, and the tool
  // windows open again on its values.
  syncMenuChecks();
  view_->paintView();
  view_->present();
  for (ToolWindow k : {ToolWindow::Ecology, ToolWindow::Colonies, ToolWindow::Individuals,
                       ToolWindow::GeneViewer, ToolWindow::Scorebox}) {
    tools_->reopen(k);
  }
}

void MainWindow::watchDoIt(ToolWindow kind) {
  QWidget* w = tools_->window(kind);
  if (w == nullptr) return;
  for (const char* id : {"600", "500", "505", "400", "2"}) {
    // Only the window's own DO IT buttons: the Gene Viewer's is 2, the
    // Ecology's 600, the Colonies' 500 and 505, the Individuals' 400.
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(id));
    if (b == nullptr || !b->text().contains(QLatin1String("DO IT"))) continue;
    // Pressed comes before the click that runs the DO IT.
    connect(b, &QPushButton::pressed, this, [this] { rememberForUndo(); });
  }
}

void MainWindow::syncRefusedItems() {
  // Items whose command would be refused now are greyed, not left to do
  // nothing: the cursor tools over the stretched CA (all but Pick) and
  // under the fullscreen lens, the lens commands and Tumbits On over the
  // stretched CA.
  for (int id = cmd::kToolPick; id <= cmd::kToolDrag; ++id) {
    menu_->setEnabled(id, mouse_->toolAllowed(id) || id == currentTool_);
  }
  const bool stretched = m_.world.caStretched != 0;
  for (int id : {cmd::kLensOn, cmd::kLensOff, cmd::kSmallerLens, cmd::kBiggerLens,
                 cmd::kFullscreenLens, cmd::kCoarserLensPixels, cmd::kFinerLensPixels}) {
    menu_->setEnabled(id, !stretched);
  }
  menu_->setEnabled(cmd::kTumbitsOn, !stretched);
  menu_->setEnabled(cmd::kUndo, undo_->depth() > 0);
}

void MainWindow::showLastFile(const QString& name) {
  setWindowTitle(titleFor(name));
}

void MainWindow::applyBackground(bool white) {
  setWhiteBackground(m_, white);
  menu_->setChecked(cmd::kBlackBackground, !white);
  menu_->setChecked(cmd::kWhiteBackground, white);
}

void MainWindow::syncMenuChecks() {
  const CaMenuChecks c = caMenuChecks(m_);
  menu_->setChecked(cmd::kCaOn, c.caOn);
  menu_->setChecked(cmd::kCaOff, c.caOff);
  menu_->setChecked(cmd::kTumbitsOn, c.tumbitsOn);
  menu_->setChecked(cmd::kCaWrap, c.wrap);
  menu_->setChecked(cmd::kStretchableCa, c.stretched);
  menu_->checkOnly(cmd::kRuleFirst, cmd::kRuleLast, c.ruleCommand);
  menu_->checkOnly(cmd::kLowLambda, cmd::kHighLambda, c.lambdaCommand);
  menu_->checkOnly(cmd::kPaletteFirst, cmd::kPaletteLast, c.paletteCommand);
  menu_->checkOnly(cmd::kToolPick, cmd::kToolDrag, currentTool_);
  const SpeedMode s = run_->mode();
  menu_->setChecked(cmd::kSingleStep, s == SpeedMode::SingleStep);
  menu_->setChecked(cmd::kSlow, s == SpeedMode::Slow);
  menu_->setChecked(cmd::kFast, s == SpeedMode::Fast);
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Control) {
    ctrlPending_ = true;
  } else {
    const bool wasPending = ctrlPending_;
    ctrlPending_ = false;
    if (wasPending && key >= Qt::Key_A && key <= Qt::Key_Z) ctrlKey(key);
    // Keys no other command uses: Space holds or frees the run, "." steps
    // once (in Single Step every key is a step already).
    if (!wasPending && key == Qt::Key_Space) dispatch(cmd::kRunPause);
    if (!wasPending && key == Qt::Key_Period && run_->mode() != SpeedMode::SingleStep) {
      dispatch(cmd::kStepOnce);
    }
  }
  // Every key press, the Ctrl key too, is a step in Single Step.
  run_->keyStep();
  e->accept();
}

bool MainWindow::confirmExit() {
  if (exited_) return true;
  if (exiting_) return false;
  exiting_ = true;
  QMessageBox box(QMessageBox::Question, "Ready To Exit Tumbits",
                  "Save Current Parameters And Genes?",
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setObjectName("exitQuestion");
  const int answer = whilePaused([&] { return box.exec(); });
  if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
    exiting_ = false;
    return false;
  }
  if (answer == QMessageBox::Yes) {
    std::string why;
    if (!saveExperiment(m_, kActiveExperimentFile, &why)) {
      // The run would be lost without a word: say so and stay open.
      QMessageBox warn(QMessageBox::Warning, "Ready To Exit Tumbits",
                       QStringLiteral("%1 could not be written: %2\nTumbits goes on running.")
                           .arg(kActiveExperimentFile, QString::fromStdString(why)),
                       QMessageBox::Ok, this);
      whilePaused([&] { return warn.exec(); });
      exiting_ = false;
      return false;
    }
  }
  for (const auto& hook : exitHooks) hook();
  run_->stop();
  if (options_.profile) writeExitPreferences(*options_.profile, m_);
  tools_->closeAll({ToolWindow::Scorebox, ToolWindow::Individuals, ToolWindow::GeneViewer,
                    ToolWindow::Graph, ToolWindow::Sound, ToolWindow::Colonies, ToolWindow::Ecology,
                    ToolWindow::Lineage});
  exited_ = true;
  exiting_ = false;
  return true;
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (confirmExit()) {
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace tumbits
