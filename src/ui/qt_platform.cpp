#include "ui/qt_platform.h"

namespace tumbits {

QtPlatform::QtPlatform(QSize clientSize)
    : picture_(clientSize, QImage::Format_RGB32) {
  picture_.fill(Qt::black);
}

void QtPlatform::windowPixel(int wx, int wy, uint32_t rgb) {
  if (wx < 0 || wy < 0 || wx >= picture_.width() || wy >= picture_.height()) return;
  // Format_RGB32 stores 0xffRRGGBB per pixel: write the scan line directly.
  reinterpret_cast<uint32_t*>(picture_.scanLine(wy))[wx] = 0xFF000000u | rgb;
  dirty_ = true;
}

void QtPlatform::resizePicture(QSize clientSize) {
  QImage next(clientSize, QImage::Format_RGB32);
  next.fill(Qt::black);
  picture_ = next;
  dirty_ = true;
}

}  // namespace tumbits
