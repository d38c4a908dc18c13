// The desktop laboratory.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "core/cycle.h"
#include "core/model.h"
#include "ui/qt_platform.h"

namespace {

// Shows the window picture; repaints at display rate, not per pixel.
class WorldView : public QWidget {
 public:
  explicit WorldView(tumbits::QtPlatform& platform) : platform_(platform) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, platform_.picture());
  }

 private:
  tumbits::QtPlatform& platform_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  auto model = std::make_unique<tumbits::Model>();
  tumbits::QtPlatform platform(screen.size());
  model->platform = &platform;
  tumbits::startUp(*model, {screen.width(), screen.height()});

  QMainWindow window;
  window.setWindowTitle("TUMBITS!");
  auto* view = new WorldView(platform);
  window.setCentralWidget(view);
  window.resize(900, 640);
  window.show();

  // Fast speed: as many cycles as fit in a slice of the frame, then present.
  QTimer cycles;
  QObject::connect(&cycles, &QTimer::timeout, [&] {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 12) tumbits::runIdleStep(*model);
  });
  cycles.start(0);
  QTimer frames;
  QObject::connect(&frames, &QTimer::timeout, [&] {
    if (platform.takeDirty()) view->update();
  });
  frames.start(16);
  return app.exec();
}
