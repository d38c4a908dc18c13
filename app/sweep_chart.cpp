// The charts of tumbits-sweep collect, drawn with Qt's painter offscreen:
// one panel per colony, one line per setting with its confidence band.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "offscreen_gui.h"
#include "core/safe_file.h"
#include "sweep_collect.h"

namespace tumbits {
namespace {

// A tick step of 1, 2 or 5 times a power of ten giving at most `most` ticks.
double tickStep(double span, int most) {
  // No span to divide: a fixed step will do, and log10 of zero is avoided.
  if (span <= 0) return 1;
  // The power of ten at or below span / most, then the smallest factor that fits. For a span of
  // 280 and most 6, 46.7 gives base 10; steps of 10 and 20 make 28 and 14 intervals, 50 makes 5.6,
  // so the step is 50.
  const double base = std::pow(10.0, std::floor(std::log10(span / most)));
  for (double f : {1.0, 2.0, 5.0, 10.0})
    if (span / (f * base) <= most) return f * base;
  return 10 * base;
}

// Six significant digits hide the rounding noise that repeated adding leaves in tick values, so
// 0.30000000000000004 reads 0.3.
QString number(double v) {
  return QString::number(v, 'g', 6);
}

}  // namespace

// Works in four stages: labels and picture size, the common scale, the three panels, then title
// and legend. The PNG is encoded in memory and only then handed to writeFileReplacing.
bool writeChart(const Chart& chart, const std::string& path, std::string* why) {
  const auto app = offscreenGui("tumbits-sweep");
  std::vector<std::string> labels;
  // One label per setting, in order of first appearance, though a setting may have a series for
  // each colony; the position picks its colour and its place in the legend.
  for (const ChartSeries& s : chart.series)
    if (std::find(labels.begin(), labels.end(), s.label) == labels.end()) labels.push_back(s.label);
  const int legendRows = static_cast<int>(labels.size() + 1) / 2;
  const int panelW = 420, panelH = 360, top = 60, left = 70;
  const int width = left + 3 * panelW + 20, height = top + panelH + 60 + legendRows * 20 + 10;
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);

  // One scale for all panels, so that the colonies compare at a glance.
  double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
  bool any = false;
  for (const ChartSeries& s : chart.series)
    for (const auto& [x, b] : s.points) {
      // The first point replaces the defaults, so 0 and 1 do not stretch the scale; they stand
      // when no series has points.
      if (!any) {
        xlo = xhi = static_cast<double>(x);
        ylo = b.low;
        yhi = b.high;
        any = true;
      }
      xlo = std::min(xlo, static_cast<double>(x));
      xhi = std::max(xhi, static_cast<double>(x));
      ylo = std::min(ylo, b.low);
      yhi = std::max(yhi, b.high);
    }
  // A single x or a flat y range is widened, since xOf and yOf divide by the span.
  if (xhi <= xlo) xhi = xlo + 1;
  if (yhi - ylo < 1e-9) {
    ylo -= 1;
    yhi += 1;
  }
  const double ystep = tickStep(yhi - ylo, 6);
  // The bounds move out to whole steps: -30..250 with step 50 becomes -50..250, so grid lines fall
  // on both edges.
  ylo = std::floor(ylo / ystep) * ystep;
  yhi = std::ceil(yhi / ystep) * ystep;
  const double xstep = tickStep(xhi - xlo, 4);

  const QColor palette[] = {QColor(31, 119, 180),  QColor(255, 127, 14),  QColor(44, 160, 44),
                            QColor(214, 39, 40),   QColor(148, 103, 189), QColor(140, 86, 75),
                            QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                            QColor(23, 190, 207)};
  // Looked up by label, so a setting has one colour in all panels and in the legend; the ten
  // colours repeat from the eleventh label.
  auto colourOf = [&](const std::string& label) {
    const size_t i = std::find(labels.begin(), labels.end(), label) - labels.begin();
    return palette[i % (sizeof palette / sizeof palette[0])];
  };
  const char* names[3] = {"Green", "Red", "Blue"};
  for (int c = 0; c < 3; ++c) {
    const QRectF area(left + c * panelW, top, panelW - 30, panelH);
    auto xOf = [&](double x) { return area.left() + area.width() * (x - xlo) / (xhi - xlo); };
    auto yOf = [&](double y) { return area.bottom() - area.height() * (y - ylo) / (yhi - ylo); };
    p.setPen(QPen(QColor(225, 225, 225), 1));
    // Half a step of slack keeps the top line when the repeated additions overshoot yhi slightly.
    for (double y = ylo; y <= yhi + ystep / 2; y += ystep) {
      p.setPen(QPen(QColor(225, 225, 225), 1));
      p.drawLine(QPointF(area.left(), yOf(y)), QPointF(area.right(), yOf(y)));
      if (c == 0) {
        p.setPen(QColor(80, 80, 80));
        p.drawText(QRectF(0, yOf(y) - 8, area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   number(y));
      }
    }
    p.setPen(QColor(80, 80, 80));
    for (double x = std::ceil(xlo / xstep) * xstep; x <= xhi + xstep / 2; x += xstep)
      p.drawText(QRectF(xOf(x) - 40, area.bottom() + 4, 80, 16), Qt::AlignCenter, number(x));
    p.drawText(QRectF(area.left(), area.bottom() + 20, area.width(), 16), Qt::AlignCenter,
               QString::fromStdString(chart.xLabel));
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), top - 20, area.width(), 18), Qt::AlignCenter, names[c]);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    for (const ChartSeries& s : chart.series) {
      if (s.colony != c || s.points.empty()) continue;
      const QColor colour = colourOf(s.label);
      QPolygonF band;
      QPainterPath line;
      // The outline runs along the upper bounds from left to right, then back along the lower
      // ones, closing into one band; the map keeps x ascending.
      for (const auto& [x, b] : s.points) band << QPointF(xOf(x), yOf(b.high));
      for (auto it = s.points.rbegin(); it != s.points.rend(); ++it)
        band << QPointF(xOf(it->first), yOf(it->second.low));
      bool first = true;
      for (const auto& [x, b] : s.points) {
        const QPointF pt(xOf(x), yOf(b.mean));
        if (first)
          line.moveTo(pt);
        else
          line.lineTo(pt);
        first = false;
      }
      QColor fill = colour;
      // Translucent, so that overlapping bands stay visible; the mean line is drawn afterwards, on
      // top.
      fill.setAlpha(50);
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawPolygon(band);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(colour, 2));
      p.drawPath(line);
    }
  }
  QFont title = f;
  title.setPixelSize(15);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::black);
  p.drawText(QRectF(left, 6, width - left, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(chart.title));
  p.setFont(f);
  for (size_t i = 0; i < labels.size(); ++i) {
    // Even entries go left, odd ones right: i = 3 is the second column of the second row.
    const int x = left + static_cast<int>(i % 2) * (width - left) / 2;
    const int y = top + panelH + 48 + static_cast<int>(i / 2) * 20;
    p.fillRect(QRect(x, y + 6, 18, 4), colourOf(labels[i]));
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 24, y + 12), QString::fromStdString(labels[i]));
  }
  p.end();

  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "PNG")) {
    if (why) *why = "the chart could not be encoded as PNG";
    return false;
  }
  return writeFileReplacing(path, std::string_view(png.constData(), png.size()), why);
}

}  // namespace tumbits
