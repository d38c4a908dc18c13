/*
 * Integer arithmetic for scrolling and drawing a world whose edges join. scrollTarget gives the
 * new origin, scrollShift turns old and new origin into the shorter move, and viewPieces splits
 * the view where it crosses the world's edges.
 */
#include "ui/view_geometry.h"

#include <algorithm>

namespace tumbits {

int scrollTarget(int old, int extent, ScrollRequest request, int thumb) {
  int p = old;
  switch (request) {
    case ScrollRequest::LineBack:
      p = old - extent / 16;
      break;
    case ScrollRequest::LineForward:
      p = old + extent / 16;
      break;
    case ScrollRequest::PageBack:
      p = old - extent / 4;
      break;
    case ScrollRequest::PageForward:
      p = old + extent / 4;
      break;
    case ScrollRequest::ThumbRelease:
      p = thumb;
      break;
    case ScrollRequest::Other:
      break;
  }
  // A single wrap, for positions less than one extent out of range: with extent 1600, LineBack
  // from 50 gives 50 - 100 = -50, wrapped to 1550.
  if (p < 0) p += extent;
  if (p > extent - 1) p -= extent;
  return p;
}

int scrollShift(int old, int target, int extent) {
  int d = old - target;
  // From 50 to 1550, d is -1500, below -800, so it becomes 100: right by 100 instead of left by
  // 1500.
  if (d > extent / 2) d -= extent;
  if (d < -extent / 2) d += extent;
  return d;
}

ViewPieces viewPieces(int ox, int oy, int worldWidth, int worldHeight, int viewWidth,
                      int viewHeight) {
  ViewPieces out;
  if (ox == 0 && oy == 0) {
    out.pieces[0] = {0, 0, 0, 0, std::max(viewWidth, 0), std::max(viewHeight, 0)};
    out.count = 1;
    return out;
  }
  const int rx = worldWidth - ox;
  const int ry = worldHeight - oy;
  // In a world 1600 wide with ox 1500 and a view of 800, rx is 100: 100 columns come from x = 1500
  // and 700 from x = 0.
  const int leftW = std::max(std::min(viewWidth, rx), 0);
  const int topH = std::max(std::min(viewHeight, ry), 0);
  const int rightW = std::max(viewWidth - rx, 0);
  const int bottomH = std::max(viewHeight - ry, 0);
  out.pieces[0] = {ox, oy, 0, 0, leftW, topH};
  out.pieces[1] = {0, oy, rx, 0, rightW, topH};
  out.pieces[2] = {ox, 0, 0, ry, leftW, bottomH};
  out.pieces[3] = {0, 0, rx, ry, rightW, bottomH};
  out.count = 4;
  return out;
}

}  // namespace tumbits
