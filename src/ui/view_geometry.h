#pragma once
// The arithmetic of the world view, apart from any widget: where a scroll
// request leads on the torus, how far the picture moves, and which pieces
// of the world surface fill the client area from a view origin.

#include <array>

namespace tumbits {

enum class ScrollRequest {
  LineBack,     // line left / up
  LineForward,  // line right / down
  PageBack,
  PageForward,
  ThumbRelease,  // the thumb was let go at a position
  Other,         // tracking, top, bottom, end of scrolling: no change
};

// The new scroll position on an axis of the given extent.
int scrollTarget(int old, int extent, ScrollRequest request, int thumb = 0);
// How far the contents move (positive: right or down), the short way round.
int scrollShift(int old, int target, int extent);

// One block copy from the world surface to the client area.
struct ViewPiece {
  int sourceX, sourceY;  // world point
  int destX, destY;      // client point
  int width, height;     // zero or positive; zero draws nothing
};

struct ViewPieces {
  std::array<ViewPiece, 4> pieces{};
  int count = 0;  // 1 at the origin (0, 0), else 4
};

ViewPieces viewPieces(int originX, int originY, int worldWidth, int worldHeight, int viewWidth,
                      int viewHeight);

}  // namespace tumbits
