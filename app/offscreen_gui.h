#pragma once
// Text in a picture needs fonts, and fonts need a Qt application object; the
// headless programs make one only while they draw, with no display.

#include <QGuiApplication>
#include <memory>

namespace tumbits {

// A QGuiApplication on the offscreen platform (unless QT_QPA_PLATFORM says
// otherwise), or null when one exists already. Qt's own notices are
// silenced: the program's stderr stays its own.
std::unique_ptr<QGuiApplication> offscreenGui(const char* programName);

}  // namespace tumbits
