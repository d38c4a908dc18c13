#pragma once
// The mouse cursors of the tools: 32 x 32 two-colour pictures of our own.

#include <QCursor>
#include <QImage>
#include <QPoint>

namespace tumbits {

// The cursor of a tool id (120 Pick .. 125 Drag); Pick is the standard arrow.
QCursor toolCursor(int tool);
// The picture (black outline on white, transparent elsewhere) and hot spot.
QImage toolCursorImage(int tool);
QPoint toolCursorHotSpot(int tool);

}  // namespace tumbits
