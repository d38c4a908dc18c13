/*
 * Turns run data into two PNG pictures. One entry point copies the world surface pixel by pixel;
 * the other paints a chart of colony mean scores, settling the score range and tick step first
 * because grid, labels and curves are all placed by them. Both end in savePng, and a failure comes
 * back as false with a reason in why.
 */
#include "batch_plot.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/model.h"
#include "offscreen_gui.h"
#include "core/safe_file.h"

namespace tumbits {
namespace {

bool savePng(const QImage& img, const std::string& path, std::string* why) {
  // Encoded in memory, then written as every other file is: Qt's own
  // writers do not report every failed write (a full disk left an empty
  // picture), the program's writer checks each one before the rename.
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "PNG")) {
    if (why) *why = "the picture cannot be encoded as PNG";
    return false;
  }
  return writeFileReplacing(path, std::string_view(png.constData(), png.size()), why);
}

}  // namespace

bool writeSnapshot(const Model& m, const std::string& path, std::string* why) {
  const WorldSurface& s = m.behaviour.surface;
  if (s.width <= 0 || s.height <= 0 || s.pixels.empty()) {
    if (why) *why = "the world has no surface";
    return false;
  }
  QImage img(s.width, s.height, QImage::Format_RGB32);
  for (int y = 0; y < s.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    // Rows are written through scanLine, while the source is one row-major array; Format_RGB32
    // wants its top byte set to 0xFF.
    for (int x = 0; x < s.width; ++x) row[x] = 0xFF000000u | s.pixels[y * s.width + x];
  }
  return savePng(img, path, why);
}

bool writePlot(const std::vector<std::array<int16_t, 3>>& ranked, const std::string& path,
               std::string* why) {
  // Declared before the image and the painter, so it is destroyed after them; null means an
  // application exists already.
  const auto app = offscreenGui("tumbits-batch");
  const int width = 960, height = 540;
  const QRect area(80, 50, width - 110, height - 110);
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);

  // Score range: the data's, padded, always including 0.
  int lo = 0, hi = 0;
  for (const auto& r : ranked)
    for (int16_t v : r)
      if (v > -32001) {
        lo = std::min<int>(lo, v);
        hi = std::max<int>(hi, v);
      }
  // A flat or narrow range is widened: with no scores at all, 0..0 becomes -5..5, which keeps yOf
  // from dividing by zero.
  if (hi - lo < 10) {
    hi += 5;
    lo -= 5;
  }
  // Round the range out to a tidy tick step of 1, 2 or 5 times a power of ten.
  int step = 1;
  // The range may span at most 8 steps. For -30..250, a span of 280, base 1 reaches only 5 * 8 =
  // 40; at base 10, step 20 covers 160 and step 50 covers 400, so the step is 50.
  for (int base = 1; step * 8 < hi - lo; base *= 10) {
    for (int f : {1, 2, 5}) {
      step = f * base;
      if (step * 8 >= hi - lo) break;
    }
  }
  // Integer division truncates towards zero, so a negative lo needs the extra term to round
  // outwards: with step 50, -30 becomes -79 / 50 = -1, hence -50, and a hi of 250 stays.
  lo = (lo >= 0 ? lo / step : (lo - step + 1) / step) * step;
  hi = (hi <= 0 ? hi / step : (hi + step - 1) / step) * step;
  if (lo == hi) hi = lo + step;
  // At least 1, so that an empty list still draws its axes; xOf centres a single ranking rather
  // than divide by n - 1 = 0.
  const int n = std::max<int>(1, static_cast<int>(ranked.size()));
  auto xOf = [&](int i) {
    return area.left() + (n == 1 ? area.width() / 2.0 : area.width() * double(i) / (n - 1));
  };
  auto yOf = [&](double v) { return area.bottom() - area.height() * (v - lo) / double(hi - lo); };

  QFont f = p.font();
  f.setPixelSize(13);
  p.setFont(f);
  // Grid and labels.
  p.setPen(QPen(QColor(225, 225, 225), 1));
  for (int v = lo; v <= hi; v += step) {
    const double y = yOf(v);
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.setPen(QColor(80, 80, 80));
    p.drawText(QRectF(0, y - 8, area.left() - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(v));
    p.setPen(QPen(QColor(225, 225, 225), 1));
  }
  p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
  p.drawLine(QPointF(area.left(), yOf(0)), QPointF(area.right(), yOf(0)));
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(area);
  p.setPen(QColor(80, 80, 80));
  for (int k = 0; k <= 5; ++k) {
    // Six labels spread by integer division: 26 rankings give the indices 0, 5, 10 up to 25, shown
    // as 1, 6, 11 up to 26.
    const int i = (n - 1) * k / 5;
    p.drawText(QRectF(xOf(i) - 40, area.bottom() + 6, 80, 16), Qt::AlignCenter,
               QString::number(i + 1));
  }
  p.drawText(QRectF(area.left(), height - 28, area.width(), 20), Qt::AlignCenter, "breeding");
  p.save();
  p.translate(18, area.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-100, -10, 200, 20), Qt::AlignCenter, "mean score");
  p.restore();
  QFont title = f;
  title.setPixelSize(17);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::black);
  p.drawText(QRectF(area.left(), 12, area.width(), 24), Qt::AlignLeft | Qt::AlignVCenter,
             QString("Tumbits: colony mean scores over %1 rankings").arg(ranked.size()));
  p.setFont(f);

  const QColor colours[3] = {QColor(0, 160, 0), QColor(210, 0, 0), QColor(0, 60, 230)};
  const char* names[3] = {"Green", "Red", "Blue"};
  for (int c = 0; c < 3; ++c) {
    QPainterPath path;
    bool started = false;
    for (size_t i = 0; i < ranked.size(); ++i) {
      const int16_t v = ranked[i][c];
      if (v <= -32001) {  // an empty colony: no point
        // Lifts the pen, so the next scored ranking starts a new stretch instead of being joined
        // across the gap.
        started = false;
        continue;
      }
      const QPointF pt(xOf(static_cast<int>(i)), yOf(v));
      if (!started) {
        path.moveTo(pt);
        started = true;
      } else {
        path.lineTo(pt);
      }
    }
    p.setPen(QPen(colours[c], 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Legend.
    const int lx = area.right() - 220 + c * 75;
    p.fillRect(QRect(lx, 22, 14, 4), colours[c]);
    p.setPen(Qt::black);
    p.drawText(QPointF(lx + 18, 28), names[c]);
  }
  p.end();
  return savePng(img, path, why);
}

}  // namespace tumbits
