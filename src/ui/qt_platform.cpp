#include "ui/qt_platform.h"

#include <QApplication>

#include <algorithm>

namespace tumbits {

QtPlatform::QtPlatform(QSize clientSize) : picture_(clientSize, QImage::Format_RGB32) {
  picture_.fill(Qt::black);
}

void QtPlatform::windowPixel(int wx, int wy, uint32_t rgb) {
  if (wx < 0 || wy < 0 || wx >= picture_.width() || wy >= picture_.height()) return;
  // Format_RGB32 stores 0xffRRGGBB per pixel: write the scan line directly.
  reinterpret_cast<uint32_t*>(picture_.scanLine(wy))[wx] = 0xFF000000u | rgb;
  dirty_ = true;
}

void QtPlatform::windowBlock(int wx, int wy, int w, int h, const uint32_t* src, int srcStride) {
  if (src == nullptr || w <= 0 || h <= 0) return;
  // Clip against the picture, moving the source start along with it.
  int x0 = wx, y0 = wy, sx = 0, sy = 0;
  if (x0 < 0) {
    sx = -x0;
    w += x0;
    x0 = 0;
  }
  if (y0 < 0) {
    sy = -y0;
    h += y0;
    y0 = 0;
  }
  w = std::min(w, picture_.width() - x0);
  h = std::min(h, picture_.height() - y0);
  if (w <= 0 || h <= 0) return;
  for (int r = 0; r < h; ++r) {
    const uint32_t* from = src + static_cast<size_t>(sy + r) * srcStride + sx;
    auto* to = reinterpret_cast<uint32_t*>(picture_.scanLine(y0 + r)) + x0;
    for (int c = 0; c < w; ++c) to[c] = 0xFF000000u | from[c];
  }
  dirty_ = true;
}

void QtPlatform::windowBody(int picture, bool threeD, int wx, int wy) {
  if (!hooks_.bodyPicture) return;
  const QImage* img = hooks_.bodyPicture(picture, threeD);
  if (img == nullptr || img->isNull()) return;
  // Body pictures are ARGB32 with transparent corners: copy opaque pixels.
  const int w = img->width(), h = img->height();
  for (int r = 0; r < h; ++r) {
    const int y = wy + r;
    if (y < 0 || y >= picture_.height()) continue;
    const auto* from = reinterpret_cast<const uint32_t*>(img->constScanLine(r));
    auto* to = reinterpret_cast<uint32_t*>(picture_.scanLine(y));
    for (int c = 0; c < w; ++c) {
      const int x = wx + c;
      if (x < 0 || x >= picture_.width()) continue;
      if ((from[c] >> 24) != 0) to[x] = 0xFF000000u | from[c];
    }
  }
  dirty_ = true;
}

void QtPlatform::repaintWindow() {
  if (hooks_.repaintWindow) hooks_.repaintWindow();
}

void QtPlatform::scrollViewTo(int x, int y) {
  if (hooks_.scrollViewTo) hooks_.scrollViewTo(x, y);
}

bool QtPlatform::lensRectangle(int& left, int& top, int& right, int& bottom) const {
  return hooks_.lensRectangle ? hooks_.lensRectangle(left, top, right, bottom) : false;
}

bool QtPlatform::isToolOpen(ToolWindow w) const {
  return hooks_.isToolOpen ? hooks_.isToolOpen(w) : false;
}

void QtPlatform::notifyTool(ToolWindow w, int command) {
  if (hooks_.notifyTool) hooks_.notifyTool(w, command);
}

void QtPlatform::mainWindowCommand(int command) {
  if (hooks_.mainWindowCommand) hooks_.mainWindowCommand(command);
}

void QtPlatform::showLastFile(const char* name) {
  if (hooks_.showLastFile) hooks_.showLastFile(name);
}

void QtPlatform::refreshLens() {
  if (hooks_.refreshLens) hooks_.refreshLens();
}

bool QtPlatform::lensOn() const {
  return hooks_.lensOn ? hooks_.lensOn() : false;
}

void QtPlatform::playEventSound(int index) {
  if (hooks_.playEventSound) hooks_.playEventSound(index);
}

void QtPlatform::playVoiceNote(int note) {
  if (hooks_.playVoiceNote) hooks_.playVoiceNote(note);
}

void QtPlatform::beep() {
  if (hooks_.beep) {
    hooks_.beep();
  } else {
    QApplication::beep();
  }
}

CursorPoint QtPlatform::cursorPosition() const {
  return hooks_.cursorPosition ? hooks_.cursorPosition() : CursorPoint{};
}

void QtPlatform::setCursorPosition(CursorPoint p) {
  if (hooks_.setCursorPosition) hooks_.setCursorPosition(p);
}

void QtPlatform::resizePicture(QSize clientSize) {
  QImage next(clientSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  next.fill(Qt::black);
  picture_ = next;
  dirty_ = true;
}

}  // namespace tumbits
