/*
 * Paints the tool cursors in code and pairs each with its click point. A tool id selects a shape,
 * a function that twoColour runs twice over one transparent image; toolCursor then joins the
 * result and its hot spot into a QCursor. An id without a picture gives a null image, which
 * toolCursor answers with the standard arrow. Hot spots are coordinates in the pictures, so a
 * shape that moves must take its hot spot along.
 */
#include "ui/tool_cursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "commands/tool_actions.h"

namespace tumbits {
namespace {

// Draws the shape twice: a thick white body, then the black outline, so the
// cursor shows on both dark trails and light backgrounds.
template <typename Shape>
QImage twoColour(Shape shape) {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  // White has to come first: painted second, its 3-wide pen would cover the 1-wide black line.
  shape(p, QPen(Qt::white, 3.0), QBrush(Qt::white));
  shape(p, QPen(Qt::black, 1.0), QBrush(Qt::NoBrush));
  return img;
}

QImage lensImage() {
  return twoColour([](QPainter& p, QPen pen, QBrush) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(2, 2, 16, 16));
    QPen handle = pen;
    // Two wider than the rim in both passes, 5 for white and 3 for black, so white still shows on
    // either side of the black.
    handle.setWidthF(pen.widthF() + 2);
    p.setPen(handle);
    p.drawLine(16, 16, 28, 28);
  });
}

QImage copyImage() {
  return twoColour([](QPainter& p, QPen pen, QBrush) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(1, 8, 10, 10));
    p.drawEllipse(QRect(22, 8, 10, 10));
    p.drawPoint(4, 11);
    p.drawPoint(8, 11);
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 200 to
    // 340 degrees runs through the bottom, which makes a smile.
    p.drawArc(QRect(3, 11, 6, 5), 200 * 16, 140 * 16);
    p.drawPoint(25, 11);
    p.drawPoint(29, 11);
    p.drawArc(QRect(24, 11, 6, 5), 200 * 16, 140 * 16);
    p.drawLine(12, 14, 21, 14);
    p.drawLine(12, 14, 15, 11);
    p.drawLine(12, 14, 15, 17);
    p.drawLine(21, 14, 18, 11);
    p.drawLine(21, 14, 18, 17);
  });
}

QImage isolateImage() {
  return twoColour([](QPainter& p, QPen pen, QBrush) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(2, 2, 26, 26));
    p.drawRect(QRect(9, 9, 12, 12));
    p.drawRect(QRect(14, 14, 2, 2));
  });
}

QImage zapImage() {
  return twoColour([](QPainter& p, QPen pen, QBrush brush) {
    QPainterPath bolt;
    bolt.moveTo(20, 1);
    bolt.lineTo(9, 16);
    bolt.lineTo(16, 16);
    bolt.lineTo(11, 30);
    bolt.lineTo(16, 30);
    bolt.lineTo(25, 12);
    bolt.lineTo(18, 12);
    bolt.lineTo(24, 1);
    bolt.closeSubpath();
    p.setPen(pen);
    // The outline shapes above ignore the brush and stay see-through; here the first pass fills
    // the bolt white and the second, with NoBrush, leaves that fill in place.
    p.setBrush(brush);
    p.drawPath(bolt);
  });
}

QImage dragImage() {
  return twoColour([](QPainter& p, QPen pen, QBrush brush) {
    QPainterPath hand;
    hand.moveTo(5, 1);
    hand.lineTo(8, 1);
    hand.lineTo(8, 13);
    hand.lineTo(11, 12);
    hand.lineTo(14, 12);
    hand.lineTo(14, 14);
    hand.lineTo(17, 13);
    hand.lineTo(20, 14);
    hand.lineTo(20, 16);
    hand.lineTo(23, 15);
    hand.lineTo(25, 17);
    hand.lineTo(25, 24);
    hand.lineTo(21, 30);
    hand.lineTo(9, 30);
    hand.lineTo(3, 21);
    hand.lineTo(2, 17);
    hand.lineTo(5, 17);
    hand.closeSubpath();
    p.setPen(pen);
    p.setBrush(brush);
    p.drawPath(hand);
  });
}

}  // namespace

QImage toolCursorImage(int tool) {
  switch (tool) {
    case cmd::kToolLens:
      return lensImage();
    case cmd::kToolCopy:
      return copyImage();
    case cmd::kToolIsolate:
      return isolateImage();
    case cmd::kToolZap:
      return zapImage();
    case cmd::kToolDrag:
      return dragImage();
    default:
      return QImage();
  }
}

// The lens uses the centre of its circle, 2 + 16 / 2 = 10, and isolate the common centre of its
// squares, 2 + 26 / 2 = 15. Zap uses the bolt's lower tip, drag a point just above the fingertip.
QPoint toolCursorHotSpot(int tool) {
  switch (tool) {
    case cmd::kToolLens:
      return QPoint(10, 10);
    case cmd::kToolCopy:
      return QPoint(17, 14);
    case cmd::kToolIsolate:
      return QPoint(15, 15);
    case cmd::kToolZap:
      return QPoint(16, 30);
    case cmd::kToolDrag:
      return QPoint(6, 0);
    default:
      return QPoint(0, 0);
  }
}

QCursor toolCursor(int tool) {
  const QImage img = toolCursorImage(tool);
  if (img.isNull()) return QCursor(Qt::ArrowCursor);
  const QPoint hot = toolCursorHotSpot(tool);
  return QCursor(QPixmap::fromImage(img), hot.x(), hot.y());
}

}  // namespace tumbits
