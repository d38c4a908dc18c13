// The parts the main window carries but does not make: the mouse tools and
// the lens, sound, the About box, help, and the Scorebox, Graph, Gene
// Viewer and Sound tool windows. Each is plugged in here through the
// dispatcher, the tool-window registry and the platform hooks.

#include <QMouseEvent>

#include <memory>

#include "behaviour/world_surface.h"
#include "commands/command_ids.h"
#include "commands/tool_actions.h"
#include "dialogs/gene_viewer_dialog.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/scorebox_dialog.h"
#include "persist/settings.h"
#include "ui/about_dialog.h"
#include "ui/colour_key.h"
#include "ui/help_viewer.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/mouse_tools.h"
#include "ui/qt_platform.h"
#include "ui/sound_dialog.h"
#include "ui/sound_engine.h"
#include "ui/tool_windows.h"
#include "ui/world_view.h"

namespace tumbits {

void MainWindow::installSound() {
  sounds_ = new SoundEngine(this);
  if (options_.profile) {
    for (int i = 0; i < SoundEngine::kEvents; ++i) {
      sounds_->setSoundName(i, QString::fromStdString(readSettingText(
                                   *options_.profile, soundKey(i), defaultSoundName(i))));
    }
  }
  QtPlatform::Hooks& h = platform_->hooks();
  h.playEventSound = [this](int event) {
    // Bit 16, "Allow WAV Stutter": a new sound cuts off the one playing.
    sounds_->playEventSound(event, (m_.world.soundFlag & sound_flag::kStutter) != 0);
  };
  h.playVoiceNote = [this](int note) { sounds_->playVoiceNote(note); };
  h.clickNoise = [this] { sounds_->clickNoise(); };
  exitHooks.push_back([this] { sounds_->stopSound(); });

  registerToolWindow(ToolWindow::Sound, [this](QWidget* parent) {
    ToolWindowInstance inst;
    inst.widget =
        new SoundDialog(m_, *sounds_, parent, [this](const QString& key, const QString& v) {
          if (options_.profile) writeSetting(*options_.profile, key.toStdString(), v.toStdString());
        });
    return inst;
  });
  dispatcher_.route(cmd::kAbout, [this] {
    AboutDialog about(sounds_, this);
    whilePaused([&] { return about.exec(); });
  });
}

void MainWindow::installHelp() {
  for (int id :
       {cmd::kHelpOnTumbits, cmd::kHelpPaper, cmd::kHelpContact, cmd::kHelpKib, cmd::kHelpOnHelp}) {
    dispatcher_.route(id, [this, id] {
      HelpRequest r{};
      if (!helpRequestFor(id, r)) return;
      if (help_ == nullptr) help_ = new HelpViewer(this);
      help_->showRequest(r);
      help_->show();
      help_->raise();
    });
  }
  dispatcher_.route(cmd::kColourKey, [this] {
    if (colourKey_ == nullptr) colourKey_ = new ColourKey(m_, this);
    colourKey_->refill();
    colourKey_->show();
    colourKey_->raise();
  });
  // The viewer is told to quit with the program.
  exitHooks.push_back([this] {
    if (help_) help_->close();
  });
}

void MainWindow::installToolWindowContents() {
  registerToolWindow(ToolWindow::Scorebox, [this](QWidget* parent) {
    auto* d = new ScoreboxDialog(m_, parent);
    ToolWindowInstance inst;
    inst.widget = d;
    inst.notify = [d](int command) { d->notify(command); };
    return inst;
  });
  registerToolWindow(ToolWindow::Graph, [this](QWidget* parent) {
    auto* d = new GraphDialog(m_, parent);
    d->setRecorder(&graphRecorder_);
    ToolWindowInstance inst;
    inst.widget = d;
    inst.notify = [d](int command) { d->notify(command); };
    return inst;
  });
  registerToolWindow(ToolWindow::GeneViewer, [this](QWidget* parent) {
    ToolWindowInstance inst;
    inst.widget = new GeneViewerDialog(m_, parent);
    return inst;
  });
}

void MainWindow::installMouseTools() {
  MouseTools::Host host;
  host.setCursor = [this](const QCursor& c) { view_->canvas()->setCursor(c); };
  host.checkTool = [this](int tool) { setCurrentTool(tool); };
  host.checkLens = [this](bool on) {
    menu_->setChecked(cmd::kLensOn, on);
    menu_->setChecked(cmd::kLensOff, !on);
  };
  host.checkFullscreen = [this](bool on) { menu_->setChecked(cmd::kFullscreenLens, on); };
  host.caStretched = [this] { return m_.world.caStretched != 0; };
  host.lens.viewWidth = [this] { return view_->viewWidth(); };
  host.lens.viewHeight = [this] { return view_->viewHeight(); };
  host.lens.originX = [this] { return view_->originX(); };
  host.lens.originY = [this] { return view_->originY(); };
  host.lens.worldWidth = [this] { return int(m_.world.worldWidth); };
  host.lens.worldHeight = [this] { return int(m_.world.worldHeight); };
  host.lens.scrollLine = [this](int axis, bool forward) {
    view_->scrollView(axis == 0 ? WorldView::Horizontal : WorldView::Vertical,
                      forward ? ScrollRequest::LineForward : ScrollRequest::LineBack);
  };
  host.lens.repaintWindow = [this] {
    // The trails and bodies painted now keep out of the lens where it is now.
    syncLens();
    view_->paintView();
    view_->present();
  };
  mouse_ = std::make_unique<MouseTools>(m_, std::move(host));

  for (int id = cmd::kToolPick; id <= cmd::kToolDrag; ++id) {
    dispatcher_.route(id, [this, id] { mouse_->chooseTool(id); });
  }
  for (int id : {cmd::kLensOn, cmd::kLensOff, cmd::kSmallerLens, cmd::kBiggerLens,
                 cmd::kFullscreenLens, cmd::kCoarserLensPixels, cmd::kFinerLensPixels}) {
    dispatcher_.route(id, [this, id] {
      mouse_->lensCommand(id);
      syncLens();
      view_->paintView();
      view_->present();
    });
  }
  view_->clicked = [this](int x, int y, Qt::MouseButton b) {
    // Zap and Copy rewrite genes: a click with them can be taken back.
    const int tool = mouse_->currentTool();
    if ((tool == cmd::kToolZap || tool == cmd::kToolCopy) &&
        (b == Qt::LeftButton || b == Qt::RightButton)) {
      rememberForUndo();
    }
    if (b == Qt::LeftButton) mouse_->leftClick(x, y);
    if (b == Qt::RightButton) mouse_->rightClick(x, y);
    syncLens();
    view_->present();
  };
  view_->lensResized = [this] {
    mouse_->viewResized();
    syncLens();
  };
  view_->lensOriginMoved = [this] {
    mouse_->lens().originMoved();
    syncLens();
  };

  // The lens is redrawn once per shown frame, not at every request: in Fast
  // speed hundreds of cycles run between two frames and only the last one is
  // ever seen, while one stretched copy of the lens costs more than a cycle
  // (the run went ten times slower with a 200 x 200 lens, a hundred times
  // with the fullscreen one). Every cycle, CA step and paint still asks.
  auto lensStale = std::make_shared<bool>(false);
  QtPlatform::Hooks& h = platform_->hooks();
  h.refreshLens = [this, lensStale] {
    *lensStale = true;
    platform_->windowChanged();
  };
  view_->beforePresent = [this, lensStale] {
    if (!*lensStale) return;
    *lensStale = false;
    mouse_->lens().draw(platform_->picture(), m_.behaviour.surface, m_.world.wallColour);
  };
}

void MainWindow::syncLens() {
  const Lens& lens = mouse_->lens();
  const QRect r = lens.rectangle();
  platform_->setLens(lens.on(), r.left(), r.top(), r.right(), r.bottom());
}

}  // namespace tumbits
