/*
 * Creates the Qt application that drawing text needs, choosing the offscreen platform when the
 * environment names none.
 */
#include "offscreen_gui.h"

#include <cstdio>
#include <cstdlib>

namespace tumbits {
namespace {

void quietQt(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

std::unique_ptr<QGuiApplication> offscreenGui(const char* programName) {
  if (QGuiApplication::instance()) return nullptr;
  qInstallMessageHandler(quietQt);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication goes on using argc and argv after its constructor, so they must outlive this
  // call.
  static int argc = 1;
  static char name[64];
  std::snprintf(name, sizeof name, "%s", programName);
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace tumbits
