// The desktop laboratory.
#include <QApplication>
#include <QMessageBox>

#include <memory>

#include "core/memory_problems.h"
#include "core/model.h"
#include "ui/main_window.h"
#include "ui/qsettings_profile.h"

namespace {

// A block that cannot be created ends the program with the warning box.
int memoryProblems(const tumbits::BlockCreationFailed& e) {
  QMessageBox::warning(nullptr, QString::fromLatin1(tumbits::BlockCreationFailed::title()),
                       QString::fromLatin1(e.what()));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tumbits");
  tumbits::QSettingsProfile profile;
  tumbits::MainWindowOptions options;
  options.profile = &profile;
  // The model is large (trail rings, CA buffers): one instance on the heap
  // for the whole run, created with its blocks before the window.
  std::unique_ptr<tumbits::Model> model;
  std::unique_ptr<tumbits::MainWindow> window;
  try {
    model = tumbits::createModel();
    window = std::make_unique<tumbits::MainWindow>(*model, options);
  } catch (const tumbits::BlockCreationFailed& e) {
    return memoryProblems(e);
  }
  window->show();
  window->startRunning();
  return app.exec();
}
