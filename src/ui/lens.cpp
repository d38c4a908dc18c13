#include "ui/lens.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "behaviour/behaviour_state.h"

namespace tumbits {
namespace {

constexpr int kMinimumSide = 140;
constexpr int kStep = 60;

// Nearest-pixel stretch of a surface rectangle onto a window rectangle,
// clipped to the window picture. It runs after every cycle, so no division
// per pixel: a source pixel fills its whole run of window columns, and a
// window row that shows the same source row as the one above is a copy.
void stretch(QImage& window, const WorldSurface& s, const QRect& src, const QRect& dst) {
  if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) return;
  const int y0 = std::max(0, dst.top());
  const int y1 = std::min(window.height() - 1, dst.bottom());
  const int x0 = std::max(0, dst.left());
  const int x1 = std::min(window.width() - 1, dst.right());
  if (x0 > x1 || y0 > y1) return;
  const int sw = src.width(), dw = dst.width();
  const int q0 = static_cast<int>(static_cast<int64_t>(x0 - dst.left()) * sw / dw);
  const size_t span = static_cast<size_t>(x1 - x0 + 1);
  // One detach check for the whole copy, not one per row.
  uchar* bits = window.bits();
  const qsizetype line = window.bytesPerLine();
  int shownRow = -1;
  const uint32_t* shownLine = nullptr;
  for (int y = y0; y <= y1; ++y) {
    const int sy = src.top() + static_cast<int>(static_cast<int64_t>(y - dst.top()) * src.height() /
                                                dst.height());
    if (sy < 0 || sy >= s.height) continue;
    auto* out = reinterpret_cast<uint32_t*>(bits + y * line);
    if (sy == shownRow) {
      std::memcpy(out + x0, shownLine + x0, span * sizeof(uint32_t));
      continue;
    }
    const uint32_t* row = s.pixels.data() + static_cast<size_t>(sy) * s.width;
    bool whole = true;
    // Each source column fills the run of window columns that show it.
    int i = x0 - dst.left();
    const int iEnd = x1 - dst.left() + 1;
    for (int k = q0; i < iEnd; ++k) {
      const int next = static_cast<int>((static_cast<int64_t>(k + 1) * dw + sw - 1) / sw);
      const int end = std::min(next, iEnd);
      const int sx = src.left() + k;
      if (sx >= 0 && sx < s.width) {
        std::fill(out + dst.left() + i, out + dst.left() + end, 0xFF000000u | row[sx]);
      } else {
        whole = false;
      }
      i = end;
    }
    // Only a row written in full may be copied to the rows below.
    shownRow = whole ? sy : -1;
    shownLine = out;
  }
}

}  // namespace

Lens::Lens(Host host) : host_(std::move(host)) {}

void Lens::computeRectangle() {
  // Right and bottom lie just past the lens, as the strictly-inside tests of
  // the trail and body drawing expect; fullscreen, that is the client area.
  if (fullscreen_) {
    rect_ = QRect(QPoint(0, 0), QPoint(width_, height_));
  } else {
    rect_ = QRect(QPoint(centre_.x() - width_ / 2, centre_.y() - height_ / 2),
                  QPoint(centre_.x() + width_ / 2, centre_.y() + height_ / 2));
  }
  const int ww = host_.worldWidth ? host_.worldWidth() : 1;
  const int wh = host_.worldHeight ? host_.worldHeight() : 1;
  int wx = centre_.x() + (host_.originX ? host_.originX() : 0);
  int wy = centre_.y() + (host_.originY ? host_.originY() : 0);
  if (wx < 0) wx += ww;
  if (wx > ww - 1) wx -= ww;
  if (wy < 0) wy += wh;
  if (wy > wh - 1) wy -= wh;
  worldCentre_ = QPoint(wx, wy);
}

void Lens::place() {
  const int vw = host_.viewWidth();
  const int vh = host_.viewHeight();
  int cx = centre_.x(), cy = centre_.y();
  if (cx < width_ / 2) {
    host_.scrollLine(0, false);
    cx = width_ / 2;
  }
  if (cy < height_ / 2) {
    host_.scrollLine(1, false);
    cy = height_ / 2;
  }
  if (cx > vw - width_ / 2) {
    host_.scrollLine(0, true);
    cx = vw - width_ / 2;
  }
  if (cy > vh - height_ / 2) {
    host_.scrollLine(1, true);
    cy = vh - height_ / 2;
  }
  centre_ = QPoint(cx, cy);
  computeRectangle();
  if (on_) host_.repaintWindow();
}

void Lens::turnOn() {
  place();
  on_ = true;
}

void Lens::turnOff() {
  if (!on_) return;
  on_ = false;
  host_.repaintWindow();
}

void Lens::smaller() {
  width_ = std::max(kMinimumSide, width_ - kStep);
  height_ = std::max(kMinimumSide, height_ - kStep);
  width_ = height_ = std::min(width_, height_);
  computeRectangle();
  if (on_) host_.repaintWindow();
}

void Lens::bigger() {
  width_ = std::min(host_.viewWidth(), width_ + kStep);
  height_ = std::min(host_.viewHeight(), height_ + kStep);
  computeRectangle();
  if (on_) host_.repaintWindow();
}

void Lens::coarser() {
  if (pixel_ == 2) {
    pixel_ = 3;
  } else if (pixel_ == 3) {
    pixel_ = 4;
  } else if (pixel_ < 16) {
    pixel_ *= 2;
  }
}

void Lens::finer() {
  if (pixel_ == 3) {
    pixel_ = 2;
  } else if (pixel_ == 4) {
    pixel_ = 3;
  } else if (pixel_ > 4) {
    pixel_ /= 2;
  }
}

void Lens::fullscreenOn() {
  saved_ = QSize(width_, height_);
  width_ = host_.viewWidth();
  height_ = host_.viewHeight();
  centre_ = QPoint(width_ / 2, height_ / 2);
  fullscreen_ = true;
  computeRectangle();
  on_ = true;
}

void Lens::fullscreenOff() {
  width_ = saved_.width();
  height_ = saved_.height();
  fullscreen_ = false;
  computeRectangle();
  if (on_) host_.repaintWindow();
}

void Lens::clickAt(QPoint p) {
  if (!fullscreen_) {
    centre_ = p;
    place();
  }
  on_ = true;
}

void Lens::viewResized() {
  const int vw = host_.viewWidth();
  const int vh = host_.viewHeight();
  if (fullscreen_) {
    width_ = saved_.width();
    height_ = saved_.height();
    fullscreen_ = false;
  }
  if (width_ < 200) width_ = height_ = 200;
  if (width_ > vw || height_ > vh) width_ = height_ = 2 * std::min(vw, vh) / 3;
  centre_ = QPoint(vw / 2, vh / 2);
  computeRectangle();
  if (on_) host_.repaintWindow();
}

LensPieces Lens::pieces() const {
  LensPieces out;
  const int p = pixel_;
  const int ww = host_.worldWidth();
  const int wh = host_.worldHeight();
  const int sw = width_ / p;
  const int sh = height_ / p;
  const int wx = worldCentre_.x(), wy = worldCentre_.y();
  int sx = wx - sw / 2;
  if (wx < sw / 2) sx += ww;
  int sy = wy - sh / 2;
  if (wy < sh / 2) sy += wh;
  const bool splitX = sx + sw > ww - 1;
  const bool splitY = sy + sh > wh - 1;
  const int a = ww - sx, b = sx + sw - ww;
  const int c = wh - sy, d = sy + sh - wh;
  const int left = centre_.x() - width_ / 2;
  const int top = centre_.y() - height_ / 2;
  // A source that ends exactly at the world's edge needs no second piece.
  const bool twoX = splitX && b > 0;
  const bool twoY = splitY && d > 0;
  // The second piece of a split runs to the lens's far side: when W or H is
  // not a multiple of p the few columns or rows left over would otherwise
  // keep whatever the window showed there before.
  const int firstW = twoX ? p * a : width_;
  const int firstH = twoY ? p * c : height_;
  const int restW = width_ - firstW;
  const int restH = height_ - firstH;
  const int srcW = twoX ? a : sw;
  const int srcH = twoY ? c : sh;
  auto add = [&](QRect s, QRect dst) { out.pieces[out.count++] = {s, dst}; };
  add(QRect(sx, sy, srcW, srcH), QRect(left, top, firstW, firstH));
  if (twoX) add(QRect(0, sy, b, srcH), QRect(left + firstW, top, restW, firstH));
  if (twoY) add(QRect(sx, 0, srcW, d), QRect(left, top + firstH, firstW, restH));
  if (twoX && twoY) add(QRect(0, 0, b, d), QRect(left + firstW, top + firstH, restW, restH));
  return out;
}

void Lens::draw(QImage& window, const WorldSurface& surface, QRgb frameColour) const {
  if (!on_ || surface.pixels.empty()) return;
  const LensPieces ps = pieces();
  for (int i = 0; i < ps.count; ++i)
    stretch(window, surface, ps.pieces[i].source, ps.pieces[i].dest);
  const int left = centre_.x() - width_ / 2;
  const int top = centre_.y() - height_ / 2;
  const QRgb frame = 0xFF000000u | frameColour;
  uchar* bits = window.bits();
  const qsizetype line = window.bytesPerLine();
  auto put = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < window.width() && y < window.height())
      reinterpret_cast<QRgb*>(bits + y * line)[x] = frame;
  };
  for (int x = left - 1; x <= left + width_; ++x) {
    put(x, top - 1);
    put(x, top + height_);
  }
  for (int y = top - 1; y <= top + height_; ++y) {
    put(left - 1, y);
    put(left + width_, y);
  }
}

}  // namespace tumbits
