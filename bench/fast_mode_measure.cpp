// Frames presented and cycles run per second by the real main window in the
// Fast speed. Run it on a display (or under Xvfb) and compare the cycle rate
// with tumbits-batch on the same world:
//   measure_fast_mode [seconds] [experiment.kex] [WxH] [nopaint] [tools] [nostatus] [frametime]
//                     [paired]
//   tumbits-batch --seed 7 --screen WxH --cycles N
// Without an experiment it measures the start world of seed 7, as
// tumbits-batch --seed 7 builds it. WxH is the screen the world is sized from
// (default 1024x768); the window then fills that screen, so give Xvfb a
// screen of that size. "nopaint" runs the cycles alone, for seeing what
// presenting costs. "tools" opens the Scorebox and the Graph, "nostatus"
// hides the status bar, for seeing what they cost. "frametime" adds what a
// frame costs the loop that runs the cycles: the picture's rebuild (the
// frame tick) and the repaint with its flush to the display (the widgets'
// update requests), in milliseconds a frame, with the Fast batches a frame
// and the share of the time they had. "paired" measures the share of
// the headless rate in one process, against a machine whose speed drifts
// from second to second: half-second turns of the window's Fast speed and
// of a twin of the start world stepped headless (as tumbits-batch steps it),
// one after the other, each summed; the window stands still during the
// twin's turns. "paired nopaint" does the same with no frame presented, for
// seeing what the frames cost the batches' own cycle rate.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "commands/command_ids.h"
#include "commands/start_up.h"
#include "core/memory_problems.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "persist/profile.h"
#include "ui/main_window.h"
#include "ui/run_control.h"
#include "ui/world_view.h"

namespace {

// Times the widgets' update requests: the paint events they send and the
// backing store's flush to the display all run inside them.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* e) override {
    if (e->type() != QEvent::UpdateRequest) return QApplication::notify(receiver, e);
    QElapsedTimer t;
    t.start();
    const bool done = QApplication::notify(receiver, e);
    repaintNs += t.nsecsElapsed();
    return done;
  }
  qint64 repaintNs = 0;
};

}  // namespace

int main(int argc, char** argv) {
  TimedApplication app(argc, argv);
  double seconds = 5.0;
  QString experiment;
  int screenWidth = 1024;
  int screenHeight = 768;
  bool paint = true;
  bool tools = false;
  bool status = true;
  bool frameTime = false;
  bool paired = false;
  for (int i = 1; i < argc; ++i) {
    const QString a = argv[i];
    const QStringList wh = a.split('x');
    if (a == "nopaint") {
      paint = false;
    } else if (a == "tools") {
      tools = true;
    } else if (a == "nostatus") {
      status = false;
    } else if (a == "frametime") {
      frameTime = true;
    } else if (a == "paired") {
      paired = true;
    } else if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0) {
      screenWidth = wh[0].toInt();
      screenHeight = wh[1].toInt();
    } else if (a.toDouble() > 0) {
      seconds = a.toDouble();
    } else {
      experiment = QFileInfo(a).absoluteFilePath();
    }
  }
  const bool defaultScreen = screenWidth == 1024 && screenHeight == 768;

  // Work in a scratch directory: ACTIVE.KEX and start.kl stay out of the way.
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  if (!experiment.isEmpty() && !QFile::copy(experiment, "ACTIVE.KEX")) {
    std::fprintf(stderr, "measure_fast_mode: cannot read %s\n", qPrintable(experiment));
    return 2;
  }
  auto model = std::make_unique<tumbits::Model>();
  tumbits::MemoryProfile profile;
  tumbits::MainWindowOptions options;
  options.screen = tumbits::ScreenMetrics{screenWidth, screenHeight};
  options.seed = 7;
  options.profile = &profile;
  tumbits::MainWindow window(*model, options);
  // The usual window on the usual screen; on another, the whole screen.
  if (defaultScreen) {
    window.resize(1000, 720);
  } else {
    window.resize(screenWidth, screenHeight);
  }
  window.show();
  window.startRunning();
  if (tools) {
    window.dispatch(tumbits::cmd::kScorebox);
    window.dispatch(tumbits::cmd::kGraph);
  }
  if (!status) window.dispatch(tumbits::cmd::kStatusBar);
  if (!paint) window.run().presentFrame = nullptr;
  qint64 rebuildNs = 0;
  if (frameTime && paint) {
    window.run().presentFrame = [&rebuildNs, present = window.run().presentFrame] {
      QElapsedTimer t;
      t.start();
      present();
      rebuildNs += t.nsecsElapsed();
    };
  }

  if (paired) {
    if (!experiment.isEmpty()) {
      std::fprintf(stderr, "measure_fast_mode: paired measures the start world only\n");
      return 2;
    }
    auto twin = tumbits::createModel();
    tumbits::startUp(*twin, tumbits::ScreenMetrics{screenWidth, screenHeight}, 7);
    constexpr int kTurnMs = 500;
    const int turns = std::max(1, static_cast<int>(seconds * 1000 / kTurnMs / 2));
    int left = turns;
    qint64 windowNs = 0, twinNs = 0, batchNs = 0;
    uint64_t windowCycles = 0, twinCycles = 0, batches = 0, ticks = 0;
    int windowFrames = 0;
    std::function<void()> turn = [&] {
      const uint64_t c0 = window.run().cyclesRun();
      const int f0 = window.view().canvas()->framesPainted();
      const uint64_t b0 = window.run().batchesRun();
      const uint64_t t0 = window.run().framesPresented();
      const int64_t n0 = window.run().batchNanoseconds();
      auto clock = std::make_shared<QElapsedTimer>();
      clock->start();
      QTimer::singleShot(kTurnMs, [&, c0, f0, b0, t0, n0, clock] {
        windowNs += clock->nsecsElapsed();
        windowCycles += window.run().cyclesRun() - c0;
        windowFrames += window.view().canvas()->framesPainted() - f0;
        batches += window.run().batchesRun() - b0;
        ticks += window.run().framesPresented() - t0;
        batchNs += window.run().batchNanoseconds() - n0;
        window.run().stop();
        QElapsedTimer t;
        t.start();
        while (t.nsecsElapsed() < kTurnMs * 1000000LL) {
          for (int i = 0; i < 256; ++i) tumbits::runStep(*twin);
          twinCycles += 256;
        }
        twinNs += t.nsecsElapsed();
        if (--left == 0) {
          const double wcps = windowCycles / (windowNs / 1e9);
          const double hcps = twinCycles / (twinNs / 1e9);
          std::printf(
              "turns=%d window_cycles_per_second=%.0f headless_cycles_per_second=%.0f "
              "share=%.1f%% frames_per_second=%.1f\n",
              turns, wcps, hcps, 100.0 * wcps / hcps, windowFrames / (windowNs / 1e9));
          // The share is the time the batches had times their cycles' rate
          // against the twin's: which of the two falls short.
          std::printf("batches_per_frame=%.1f batch_time=%.1f%% batch_rate=%.1f%%\n",
                      ticks > 0 ? static_cast<double>(batches) / ticks : 0.0,
                      100.0 * batchNs / windowNs,
                      batchNs > 0 ? 100.0 * (windowCycles / (batchNs / 1e9)) / hcps : 0.0);
          app.exit(0);
          return;
        }
        // A few frames to pick up again before the next turn counts.
        window.run().start();
        QTimer::singleShot(50, turn);
      });
    };
    QTimer::singleShot(500, turn);
    const int rc = app.exec();
    window.hide();
    return rc;
  }

  uint64_t cycles0 = 0;
  uint32_t generations0 = 0;
  int frames0 = 0;
  QElapsedTimer clock;
  qint64 rebuild0 = 0;
  qint64 repaint0 = 0;
  uint64_t ticks0 = 0;
  uint64_t batches0 = 0;
  int64_t batchNs0 = 0;
  // Let the window settle for half a second, then count.
  QTimer::singleShot(500, [&] {
    rebuild0 = rebuildNs;
    repaint0 = app.repaintNs;
    ticks0 = window.run().framesPresented();
    batches0 = window.run().batchesRun();
    batchNs0 = window.run().batchNanoseconds();
    cycles0 = window.run().cyclesRun();
    generations0 = model->ca.automaton.generation;
    frames0 = window.view().canvas()->framesPainted();
    clock.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
      const double s = clock.nsecsElapsed() / 1e9;
      const double cps = (window.run().cyclesRun() - cycles0) / s;
      const double fps = (window.view().canvas()->framesPainted() - frames0) / s;
      // CA generations too: with the CA alone no simulation cycle runs.
      const double gps = (model->ca.automaton.generation - generations0) / s;
      std::printf(
          "seconds=%.2f frames_per_second=%.1f cycles_per_second=%.0f "
          "generations_per_second=%.0f ca=%dx%d\n",
          s, fps, cps, gps, model->ca.automaton.width, model->ca.automaton.height);
      if (frameTime) {
        const double ticks = static_cast<double>(window.run().framesPresented() - ticks0);
        const double shown = window.view().canvas()->framesPainted() - frames0;
        std::printf(
            "rebuild_ms_per_tick=%.3f repaint_ms_per_frame=%.3f batches_per_tick=%.1f "
            "batch_time=%.1f%%\n",
            ticks > 0 ? (rebuildNs - rebuild0) / 1e6 / ticks : 0.0,
            shown > 0 ? (app.repaintNs - repaint0) / 1e6 / shown : 0.0,
            ticks > 0 ? (window.run().batchesRun() - batches0) / ticks : 0.0,
            100.0 * (window.run().batchNanoseconds() - batchNs0) / 1e9 / s);
      }
      window.run().stop();
      app.exit(0);
    });
  });
  const int rc = app.exec();
  window.hide();
  return rc;
}
