#include "ui/bitmap_drawing.h"

#include <QPainter>

namespace tumbits {

QSize drawBitmap(QPaintDevice& target, const QImage& picture, int x, int y) {
  QPainter p(&target);
  // A plain copy: no blending with what is underneath, no smoothing.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  const qreal scale = target.devicePixelRatioF();
  const QSize logical(qRound(picture.width() / scale * picture.devicePixelRatioF()),
                      qRound(picture.height() / scale * picture.devicePixelRatioF()));
  p.drawImage(QRect(QPoint(x, y), logical), picture);
  return logical;
}

}  // namespace tumbits
