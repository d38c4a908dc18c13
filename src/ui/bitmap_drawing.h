#pragma once
// Draws a whole picture unscaled at a point: a plain copy of its pixels.

#include <QImage>
#include <QPaintDevice>
#include <QSize>

namespace tumbits {

// Returns the picture's size in the target's logical units.
QSize drawBitmap(QPaintDevice& target, const QImage& picture, int x, int y);

}  // namespace tumbits
