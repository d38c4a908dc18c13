// Frames presented and cycles run per second by the real main window in the
// Fast speed. Run it on a display (or under Xvfb) and compare the cycle rate
// with tumbits-batch on the same world:
//   measure_fast_mode [seconds] [experiment.kex]
//   tumbits-batch --seed 7 --screen 1024x768 --cycles N
// Without an experiment it measures the start world of seed 7 on a
// 1024 x 768 screen, as tumbits-batch --seed 7 builds it.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "commands/start_up.h"
#include "core/model.h"
#include "persist/profile.h"
#include "ui/main_window.h"
#include "ui/run_control.h"
#include "ui/world_view.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const QString experiment = argc > 2 ? QFileInfo(argv[2]).absoluteFilePath() : QString();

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
  options.screen = tumbits::ScreenMetrics{1024, 768};
  options.seed = 7;
  options.profile = &profile;
  tumbits::MainWindow window(*model, options);
  window.resize(1000, 720);
  window.show();
  window.startRunning();
  // "nopaint": cycles alone, for seeing what presenting costs.
  if (argc > 3 && QString(argv[3]) == "nopaint") window.run().presentFrame = nullptr;

  uint64_t cycles0 = 0;
  int frames0 = 0;
  QElapsedTimer clock;
  // Let the window settle for half a second, then count.
  QTimer::singleShot(500, [&] {
    cycles0 = window.run().cyclesRun();
    frames0 = window.view().canvas()->framesPainted();
    clock.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
      const double s = clock.nsecsElapsed() / 1e9;
      const double cps = (window.run().cyclesRun() - cycles0) / s;
      const double fps = (window.view().canvas()->framesPainted() - frames0) / s;
      std::printf("seconds=%.2f frames_per_second=%.1f cycles_per_second=%.0f\n", s, fps, cps);
      window.run().stop();
      app.exit(0);
    });
  });
  const int rc = app.exec();
  window.hide();
  return rc;
}
