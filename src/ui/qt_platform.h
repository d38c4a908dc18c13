#pragma once
// The GUI side of the simulation's platform seam: the window picture the
// simulation draws into, which the world view presents at display rate.

#include <QImage>

#include "core/platform.h"

namespace tumbits {

class QtPlatform : public Platform {
 public:
  explicit QtPlatform(QSize clientSize);

  void windowPixel(int wx, int wy, uint32_t rgb) override;
  void windowChanged() override { dirty_ = true; }

  QImage& picture() { return picture_; }
  const QImage& picture() const { return picture_; }
  void resizePicture(QSize clientSize);
  // True once since the last call if anything was drawn.
  bool takeDirty() {
    const bool d = dirty_;
    dirty_ = false;
    return d;
  }

 private:
  QImage picture_;
  bool dirty_ = true;
};

}  // namespace tumbits
