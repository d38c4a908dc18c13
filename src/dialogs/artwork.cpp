/*
 * Paints the program's pictures with QPainter: the 2D and 3D bodies, the colony icons, the
 * program's own icon and the frames of the About animation. The indexed functions at the end bring
 * the index into range and return a reference to a cached image, which the matching make function
 * paints on the first request. Bodies and the program's figure are laid out mostly as fractions of
 * a rectangle, so one drawing serves several sizes, while the colony icons use fixed coordinates.
 */
#include "dialogs/artwork.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace tumbits::artwork {
namespace {

// Width and height of each 2D body picture, in index order.
constexpr int kSizes2d[kBodyPictures2d][2] = {
    // Green
    {16, 16},
    {16, 8},
    {8, 16},
    {9, 9},
    {8, 16},
    {16, 8},
    {16, 8},
    {16, 16},
    {16, 8},
    // Red
    {20, 16},
    {20, 16},
    {20, 16},
    {20, 16},
    {8, 16},
    {16, 8},
    {16, 8},
    {9, 9},
    {9, 9},
    // Blue
    {16, 16},
    {20, 16},
    {20, 16},
    {20, 16},
    {20, 16},
    {20, 16},
    {20, 16},
    {9, 9},
    {16, 16},
    // the selection mark
    {16, 16}};

// In ascending order, so a larger index is a larger body and the fallback index 0 is the smallest.
constexpr int kSides3d[kBodyPictures3d] = {3, 5, 7, 9, 11, 13, 15, 20};

// Three shades per colony: dark, main, light; Blue's light shade is cyan.
struct Shades {
  QColor dark, main, light, accent;
};

Shades colonyShades(int colony) {
  switch (colony) {
    case 0:
      return {QColor(0, 100, 0), QColor(0, 190, 40), QColor(140, 255, 120), QColor(255, 240, 60)};
    case 1:
      return {QColor(120, 0, 0), QColor(220, 30, 30), QColor(255, 140, 120), QColor(255, 220, 80)};
    default:
      return {QColor(0, 30, 140), QColor(40, 90, 255), QColor(0, 230, 255), QColor(255, 255, 255)};
  }
}

QImage blank(int w, int h) {
  // A new QImage holds undefined pixels, so it has to be filled before painting. RGB32 has no
  // transparency, which suits pictures that bring their own background.
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::black);
  return img;
}

// A body is copied onto the world's picture pixel by pixel where it is
// drawn: around the creature the background, black or white, shows.
QImage clear(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// The nine creature kinds every colony has; each draws into the whole
// picture, whatever its proportions.
enum Kind { Beetle, Saucer, Rocket, Face, Jelly, Fish, Crab, Spider, Dart };

// Paints one kind into r in layers, later shapes covering earlier ones, so the order of calls
// within a case matters. Places are fractions of the width and height, but lines and dots keep
// their size in pixels and so still show in a picture 8 pixels high. Smoothing is left to the
// painter; makeBody2d does not turn it on for creatures, which keeps their edges hard.
void drawCreature(QPainter& p, QRectF r, Kind kind, const Shades& s) {
  const qreal w = r.width(), h = r.height();
  const qreal cx = r.center().x(), cy = r.center().y();
  p.setPen(Qt::NoPen);
  // Leaves the brush white or black, so a shape drawn after an eye must set its own, and counts on
  // the pen being off. At size 2 the pupil is the one pixel at the lower right; below 2 there is
  // none.
  auto eye = [&](qreal x, qreal y, qreal size) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x, y, size, size));
    if (size >= 2) {
      p.setBrush(Qt::black);
      p.drawRect(QRectF(x + size / 2, y + size / 2, size / 2, size / 2));
    }
  };
  switch (kind) {
    case Beetle: {
      p.setPen(QPen(s.dark, 1));
      // The legs are three lines right across, hidden in the middle by the body painted later. The
      // tilt comes from i - 1: the first line drops 2 pixels from left to right, the second is
      // level and the third rises 2.
      for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + h * (0.35 + 0.2 * i);
        p.drawLine(QPointF(r.left(), y + (i - 1)), QPointF(r.right(), y - (i - 1)));
      }
      p.drawLine(QPointF(cx - 1, r.top() + h * 0.25), QPointF(cx - w * 0.3, r.top()));
      p.drawLine(QPointF(cx + 1, r.top() + h * 0.25), QPointF(cx + w * 0.3, r.top()));
      p.setPen(Qt::NoPen);
      p.setBrush(s.main);
      p.drawEllipse(QRectF(cx - w * 0.3, r.top() + h * 0.2, w * 0.6, h * 0.75));
      p.setBrush(s.light);
      p.drawRect(QRectF(cx - 0.5, r.top() + h * 0.3, 1, h * 0.6));
      eye(cx - w * 0.2, r.top() + h * 0.22, std::max<qreal>(1, w / 8));
      eye(cx + w * 0.1, r.top() + h * 0.22, std::max<qreal>(1, w / 8));
      break;
    }
    case Saucer: {
      p.setBrush(s.light);
      p.drawEllipse(QRectF(cx - w * 0.2, r.top(), w * 0.4, h * 0.6));
      p.setBrush(s.main);
      p.drawEllipse(QRectF(r.left(), cy - h * 0.1, w, h * 0.5));
      p.setBrush(s.accent);
      for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(r.left() + w * (0.15 + 0.22 * i), cy + 0.5, 1, 1));
      break;
    }
    case Rocket: {
      QPainterPath body;
      body.moveTo(cx, r.top());
      body.lineTo(r.right() - w * 0.15, r.top() + h * 0.35);
      body.lineTo(r.right() - w * 0.15, r.bottom() - h * 0.2);
      body.lineTo(r.left() + w * 0.15, r.bottom() - h * 0.2);
      body.lineTo(r.left() + w * 0.15, r.top() + h * 0.35);
      body.closeSubpath();
      p.setBrush(s.main);
      p.drawPath(body);
      p.setBrush(s.dark);
      p.drawRect(QRectF(r.left(), r.bottom() - h * 0.3, w * 0.25, h * 0.3));
      p.drawRect(QRectF(r.right() - w * 0.25, r.bottom() - h * 0.3, w * 0.25, h * 0.3));
      p.setBrush(s.accent);
      p.drawRect(QRectF(cx - 1, r.bottom() - h * 0.2, 2, h * 0.2));
      eye(cx - 1, r.top() + h * 0.35, 2);
      break;
    }
    case Face: {
      p.setBrush(s.main);
      p.drawEllipse(r.adjusted(0, 0, -0.5, -0.5));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(r.left() + w * 0.25, r.top() + h * 0.3, 1, 1));
      p.drawRect(QRectF(r.left() + w * 0.65, r.top() + h * 0.3, 1, 1));
      p.setBrush(s.dark);
      p.drawRect(QRectF(r.left() + w * 0.3, r.top() + h * 0.65, w * 0.45, 1));
      break;
    }
    case Jelly: {
      p.setBrush(s.light);
      // Angles are in sixteenths of a degree, anticlockwise from three o'clock, so this is the
      // upper half of an ellipse 0.8 h tall. Its flat edge lies at 0.4 h, where the three lines
      // below begin.
      p.drawChord(QRectF(r.left(), r.top(), w, h * 0.8), 0, 180 * 16);
      p.setPen(QPen(s.main, 1));
      for (int i = 0; i < 3; ++i) {
        const qreal x = r.left() + w * (0.2 + 0.3 * i);
        p.drawLine(QPointF(x, r.top() + h * 0.4), QPointF(x + (i - 1), r.bottom()));
      }
      p.setPen(Qt::NoPen);
      eye(cx - 1, r.top() + h * 0.2, 1);
      break;
    }
    case Fish: {
      p.setBrush(s.main);
      p.drawEllipse(QRectF(r.left() + w * 0.2, r.top() + h * 0.1, w * 0.7, h * 0.8));
      QPainterPath tail;
      tail.moveTo(r.left() + w * 0.3, cy);
      tail.lineTo(r.left(), r.top());
      tail.lineTo(r.left(), r.bottom());
      tail.closeSubpath();
      p.setBrush(s.dark);
      p.drawPath(tail);
      p.setBrush(s.light);
      p.drawRect(QRectF(r.left() + w * 0.45, r.top() + h * 0.2, w * 0.08, h * 0.6));
      eye(r.left() + w * 0.7, r.top() + h * 0.25, 2);
      break;
    }
    case Crab: {
      p.setBrush(s.dark);
      p.drawRect(QRectF(r.left(), r.top(), w * 0.2, h * 0.35));
      p.drawRect(QRectF(r.right() - w * 0.2, r.top(), w * 0.2, h * 0.35));
      p.setBrush(s.main);
      p.drawEllipse(QRectF(r.left() + w * 0.15, r.top() + h * 0.3, w * 0.7, h * 0.55));
      p.setPen(QPen(s.dark, 1));
      for (int i = 0; i < 3; ++i) {
        const qreal x = r.left() + w * (0.25 + 0.25 * i);
        p.drawLine(QPointF(x, r.top() + h * 0.8), QPointF(x - 1, r.bottom()));
      }
      p.setPen(Qt::NoPen);
      eye(cx - w * 0.18, r.top() + h * 0.35, 2);
      eye(cx + w * 0.08, r.top() + h * 0.35, 2);
      break;
    }
    case Spider: {
      p.setPen(QPen(s.dark, 1));
      p.drawLine(r.topLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomLeft());
      p.drawLine(QPointF(r.left(), cy), QPointF(r.right(), cy));
      p.setPen(Qt::NoPen);
      p.setBrush(s.main);
      p.drawEllipse(QRectF(cx - w * 0.3, cy - h * 0.3, w * 0.6, h * 0.6));
      p.setBrush(s.accent);
      p.drawRect(QRectF(cx - 1, cy - 1, 2, 2));
      break;
    }
    case Dart: {
      QPainterPath ship;
      ship.moveTo(r.right(), cy);
      ship.lineTo(r.left(), r.top());
      ship.lineTo(r.left() + w * 0.3, cy);
      ship.lineTo(r.left(), r.bottom());
      ship.closeSubpath();
      p.setBrush(s.main);
      p.drawPath(ship);
      p.setBrush(s.light);
      p.drawRect(QRectF(r.left() + w * 0.5, cy - 1, w * 0.25, 2));
      p.setBrush(s.accent);
      p.drawRect(QRectF(r.left(), cy - 0.5, 2, 1));
      break;
    }
  }
}

QImage makeBody2d(int index) {
  const QSize size = bodySize2d(index);
  QImage img = clear(size.width(), size.height());
  QPainter p(&img);
  if (index == kSelectionMark) {
    // A round red and yellow target.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QColor rings[] = {QColor(230, 20, 20), QColor(255, 230, 0), QColor(230, 20, 20),
                            QColor(255, 230, 0)};
    // Painted from the outside in, each disc covering the middle of the one before: the diameters
    // are 16, 12, 8 and 4.
    for (int i = 0; i < 4; ++i) {
      p.setBrush(rings[i]);
      const qreal inset = i * 2.0;
      p.drawEllipse(QRectF(inset, inset, 16 - 2 * inset, 16 - 2 * inset));
    }
    return img;
  }
  // Each colony has nine pictures in the order of Kind: index 13 is colony 1 and kind 4, a red
  // Jelly, in the 8 by 16 picture that kSizes2d gives it. Reordering the enum or the size rows
  // alone would put creatures into the wrong proportions.
  const int colony = index / 9;
  const auto kind = static_cast<Kind>(index % 9);
  drawCreature(p, QRectF(0, 0, size.width(), size.height()), kind, colonyShades(colony));
  return img;
}

// One green creature with red antennae and white eyes, at eight sizes.
QImage makeBody3d(int index) {
  const int side = bodySide3d(index);
  QImage img = clear(side, side);
  QPainter p(&img);
  // Detail follows the size: smoothing starts at 9 pixels, antennae at 5 and thicker ones at 13.
  // The 3 pixel body is just an ellipse with eyes.
  p.setRenderHint(QPainter::Antialiasing, side >= 9);
  p.setPen(Qt::NoPen);
  const qreal s = side;
  p.setBrush(QColor(0, 200, 60));
  p.drawEllipse(QRectF(s * 0.1, s * 0.25, s * 0.8, s * 0.72));
  if (side >= 5) {
    p.setPen(QPen(QColor(240, 30, 30), side >= 13 ? 2 : 1));
    p.drawLine(QPointF(s * 0.35, s * 0.3), QPointF(s * 0.15, 0));
    p.drawLine(QPointF(s * 0.65, s * 0.3), QPointF(s * 0.85, 0));
    p.setPen(Qt::NoPen);
  }
  // At sides 3 and 5 the fraction falls below a pixel (0.54 and 0.9), so the eye is held at 1; at
  // side 20 it is 3.6.
  const qreal eye = std::max<qreal>(1, s * 0.18);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(s * 0.28, s * 0.42, eye, eye));
  p.drawEllipse(QRectF(s * 0.56, s * 0.42, eye, eye));
  return img;
}

// Paints the blue box figure into r, with its pose in three numbers: eyeOpen scales the height of
// the eyes, armLift raises the hands above the shoulders by that fraction of h, and grin scales
// the depth of the mouth. It turns smoothing on itself and leaves the pen and brush changed.
void drawKib(QPainter& p, QRectF r, qreal eyeOpen, qreal armLift, qreal grin) {
  const qreal w = r.width(), h = r.height();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Arms.
  p.setPen(QPen(QColor(30, 60, 200), std::max<qreal>(1.5, w * 0.06), Qt::SolidLine, Qt::RoundCap));
  // Each arm starts just inside the body's edge (0.15 against 0.14 of the width), and the body
  // painted later hides the joint. At a lift of 0.45 the hands are at 0.1 of the height.
  p.drawLine(QPointF(r.left() + w * 0.15, r.top() + h * 0.55),
             QPointF(r.left() + w * 0.02, r.top() + h * (0.55 - armLift)));
  p.drawLine(QPointF(r.right() - w * 0.15, r.top() + h * 0.55),
             QPointF(r.right() - w * 0.02, r.top() + h * (0.55 - armLift)));
  // Feet.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 40, 150));
  p.drawRect(QRectF(r.left() + w * 0.25, r.bottom() - h * 0.1, w * 0.15, h * 0.1));
  p.drawRect(QRectF(r.right() - w * 0.4, r.bottom() - h * 0.1, w * 0.15, h * 0.1));
  // The box body with a lighter top face.
  const QRectF body(r.left() + w * 0.14, r.top() + h * 0.16, w * 0.72, h * 0.74);
  p.setBrush(QColor(40, 90, 235));
  p.drawRoundedRect(body, w * 0.06, w * 0.06);
  p.setBrush(QColor(110, 160, 255));
  p.drawRect(
      QRectF(body.left() + w * 0.04, body.top() + h * 0.02, body.width() - w * 0.08, h * 0.08));
  // Big yellow eyes.
  const qreal eyeW = w * 0.24, eyeH = h * 0.24 * eyeOpen;
  // Adds half of the height lost, so the eye closes towards its middle. With h = 60 and eyeOpen =
  // 0.8 the height goes from 14.4 to 11.52 and the top moves down by 1.44.
  const qreal eyeY = body.top() + h * 0.14 + (h * 0.24 - eyeH) / 2;
  p.setBrush(QColor(255, 225, 0));
  p.drawEllipse(QRectF(body.left() + w * 0.07, eyeY, eyeW, std::max<qreal>(1, eyeH)));
  p.drawEllipse(QRectF(body.right() - w * 0.07 - eyeW, eyeY, eyeW, std::max<qreal>(1, eyeH)));
  if (eyeOpen > 0.3) {
    p.setBrush(Qt::black);
    const qreal pupil = w * 0.09;
    p.drawEllipse(QRectF(body.left() + w * 0.14, eyeY + eyeH * 0.35, pupil, pupil * eyeOpen));
    p.drawEllipse(
        QRectF(body.right() - w * 0.14 - pupil, eyeY + eyeH * 0.35, pupil, pupil * eyeOpen));
  }
  // The grin.
  p.setPen(QPen(Qt::white, std::max<qreal>(1.2, w * 0.04), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QRectF mouth(body.left() + w * 0.16, body.top() + h * 0.32, body.width() - w * 0.32,
                     h * 0.3 * grin);
  // Starts at 200 degrees and runs 140 further, along the bottom of the ellipse, which reads as a
  // smile. A larger grin makes the ellipse taller and the curve deeper.
  p.drawArc(mouth, 200 * 16, 140 * 16);
}

QImage makeProgramImage() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  drawKib(p, QRectF(0, 0, 32, 32), 1.0, 0.1, 1.0);
  return img;
}

QImage makeColonyIcon(int colony) {
  QImage img = blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  if (colony == 0) {
    // A green plant with yellow flowers.
    p.setPen(QPen(QColor(0, 160, 30), 2));
    p.drawLine(QPointF(16, 31), QPointF(16, 10));
    p.drawLine(QPointF(16, 20), QPointF(8, 12));
    p.drawLine(QPointF(16, 17), QPointF(25, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 50));
    p.drawEllipse(QRectF(8, 22, 8, 4));
    p.drawEllipse(QRectF(17, 24, 8, 4));
    const QPointF flowers[] = {{16, 8}, {7, 10}, {26, 7}};
    for (const QPointF& f : flowers) {
      p.setBrush(QColor(255, 220, 0));
      for (int k = 0; k < 5; ++k) {
        const qreal a = k * 2 * M_PI / 5;
        p.drawEllipse(QPointF(f.x() + 2.5 * std::cos(a), f.y() + 2.5 * std::sin(a)), 2, 2);
      }
      p.setBrush(QColor(255, 140, 0));
      p.drawEllipse(f, 1.5, 1.5);
    }
  } else if (colony == 1) {
    // A red four-legged creature with a large eye.
    p.setPen(QPen(QColor(170, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    const qreal legs[] = {7, 12, 20, 25};
    // The feet splay outwards: the leg at 7 ends at 5 and the one at 25 ends at 27. The body hides
    // their tops at y = 20.
    for (qreal x : legs) p.drawLine(QPointF(x, 20), QPointF(x + (x < 16 ? -2 : 2), 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 30, 30));
    p.drawEllipse(QRectF(3, 8, 26, 16));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10, 9, 12, 12));
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QRectF(14, 12, 5, 6));
  } else {
    // A blue whirl with a small face.
    p.setPen(QPen(QColor(40, 120, 255), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath whirl;
    // A spiral of 121 points: the angle reaches 14.4 radians, about 2.3 turns, while the radius
    // grows from 1.5 to 15.9, just within the icon's half width of 16.
    for (int i = 0; i <= 120; ++i) {
      const qreal a = i * 0.12;
      const qreal rad = 1.5 + i * 0.12;
      const QPointF pt(16 + rad * std::cos(a), 16 + rad * std::sin(a));
      if (i == 0)
        whirl.moveTo(pt);
      else
        whirl.lineTo(pt);
    }
    p.drawPath(whirl);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 230, 255));
    p.drawEllipse(QRectF(11, 11, 10, 10));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(13, 14, 2, 2));
    p.drawEllipse(QRectF(17, 14, 2, 2));
    p.setPen(QPen(Qt::black, 1));
    p.drawArc(QRectF(13, 14, 6, 5), 200 * 16, 140 * 16);
  }
  return img;
}

QImage makeAboutFrame(int frame) {
  QImage img = blank(72, 72);
  QPainter p(&img);
  // A small starry sky behind.
  const QPoint stars[] = {{5, 6}, {60, 10}, {12, 40}, {66, 50}, {34, 4}, {50, 30}};
  for (const QPoint& s : stars) img.setPixel(s, qRgb(200, 200, 255));
  // frame indexes all three arrays and must stay below 3. From frame to frame the arms rise, the
  // grin deepens from 0.7 to 1 and the figure hops, its top edge going from 6 to 4 to 1.
  const qreal lift[] = {0.0, 0.2, 0.45};
  const qreal eyes[] = {1.0, 0.8, 1.0};
  const qreal hop[] = {0.0, 2.0, 5.0};
  drawKib(p, QRectF(6, 6 - hop[frame], 60, 60), eyes[frame], lift[frame], 0.7 + 0.15 * frame);
  return img;
}

// One slot, not the whole array: GCC folds the per-size copies of an
// array-taking template into one and then warns about the smaller arrays.
template <typename Make>
const QImage& cached(QImage& slot, int index, Make make) {
  // A null image means not painted yet. The returned reference stays valid because the callers
  // keep their slots in static arrays; these are filled without a lock, so calls belong on one
  // thread.
  if (slot.isNull()) slot = make(index);
  return slot;
}

}  // namespace

QSize bodySize2d(int index) {
  if (index < 0 || index >= kBodyPictures2d) index = kSelectionMark;
  return QSize(kSizes2d[index][0], kSizes2d[index][1]);
}

int bodySide3d(int index) {
  if (index < 0 || index >= kBodyPictures3d) index = 0;
  return kSides3d[index];
}

const QImage& bodyPicture2d(int index) {
  static std::array<QImage, kBodyPictures2d> cache;
  // Needed here too, because the index picks the cache slot before makeBody2d sees it. bodySize2d
  // has the same fallback, so size and picture agree.
  if (index < 0 || index >= kBodyPictures2d) index = kSelectionMark;
  return cached(cache[index], index, makeBody2d);
}

const QImage& bodyPicture3d(int index) {
  static std::array<QImage, kBodyPictures3d> cache;
  if (index < 0 || index >= kBodyPictures3d) index = 0;
  return cached(cache[index], index, makeBody3d);
}

const QImage& programImage() {
  static const QImage image = makeProgramImage();
  return image;
}

QImage programImageAt(int side) {
  // Paints afresh on each call instead of enlarging the 32 pixel image, so the lines stay sharp;
  // nothing is cached.
  QImage img(side, side, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  drawKib(p, QRectF(0, 0, side, side), 1.0, 0.1, 1.0);
  return img;
}

QIcon programIcon() {
  // QPixmap needs a QGuiApplication, so this cannot run before one exists. Given three sizes,
  // QIcon can choose among them for the size asked for.
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(programImage()));
  icon.addPixmap(QPixmap::fromImage(programImageAt(64)));
  icon.addPixmap(QPixmap::fromImage(programImageAt(128)));
  return icon;
}

const QImage& colonyIcon(int colony) {
  static std::array<QImage, 3> cache;
  if (colony < 0 || colony > 2) colony = 0;
  return cached(cache[colony], colony, makeColonyIcon);
}

const QImage& aboutFrame(int frame) {
  static std::array<QImage, kAboutFrames> cache;
  if (frame < 0 || frame >= kAboutFrames) frame = 0;
  return cached(cache[frame], frame, makeAboutFrame);
}

}  // namespace tumbits::artwork
