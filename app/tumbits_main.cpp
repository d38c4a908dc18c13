// The desktop laboratory.
#include <QApplication>

#include <memory>

#include "core/model.h"
#include "ui/main_window.h"
#include "ui/qsettings_profile.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tumbits");
  // The model is large (trail rings, CA buffers): one instance on the heap
  // for the whole run.
  auto model = std::make_unique<tumbits::Model>();
  tumbits::QSettingsProfile profile;

  tumbits::MainWindowOptions options;
  options.profile = &profile;
  tumbits::MainWindow window(*model, options);
  window.show();
  window.startRunning();
  return app.exec();
}
