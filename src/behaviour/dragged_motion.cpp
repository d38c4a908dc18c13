#include "behaviour/dragged_motion.h"

#include "core/model.h"

namespace tumbits {
namespace {

// A view point plus the view origin, brought into 0 .. extent - 1. For a
// cursor inside the view one correction would do; the remainder also copes
// with a cursor far outside the window.
int wrapInto(int v, int extent) {
  if (extent <= 0) return v;
  v %= extent;
  return v < 0 ? v + extent : v;
}

// The short way from `from` to `to` on an axis of the given extent.
int shortWay(int to, int from, int extent, int half) {
  const int d = to - from;
  if (d < -half) return from + extent + d;
  if (d > half) return from + d - extent;
  return to;
}

template <bool kThreeD>
void draggedStep(Model& m, Tumbit& t) {
  const World& w = m.world;
  Platform& p = *m.platform;

  // In client coordinates of the world view: top is its first row, and
  // right and bottom are the first columns and rows under the scroll bars.
  CursorPoint c = p.cursorPosition();
  const int top = 0;
  if (c.y <= top) return;  // over the menu or caption: the candidate stays
  const int bottom = p.clientHeight();
  const int left = kDragLeftMargin;
  const int right = p.clientWidth();
  // No view to drag in (not laid out yet, or shrunk to nothing): wrapping the
  // cursor around it would only push it farther away on every cycle.
  if (right <= left + 1 || bottom <= top + 1) return;

  if (c.y >= bottom) {
    c.y = top + (c.y - bottom);
    p.setCursorPosition(c);
  }
  // Each sideways wrap lands one pixel inside the opposite edge: landing on
  // the edge itself would wrap the cursor straight back on the next cycle.
  if (c.x <= left) {
    c.x = right - 1 - (left - c.x);
    p.setCursorPosition(c);
  }
  if (c.x >= right) {
    c.x = left + 1 + (c.x - right);
    p.setCursorPosition(c);
  }

  int x = wrapInto(c.x + w.viewOriginX, w.worldWidth);
  int y = wrapInto(c.y - top + w.viewOriginY, w.worldHeight);
  x = shortWay(x, t.movePosition.x, w.worldWidth, w.halfWidth);
  y = shortWay(y, t.movePosition.y, w.worldHeight, w.halfHeight);
  t.candidatePosition.x = static_cast<int16_t>(x);
  t.candidatePosition.y = static_cast<int16_t>(y);
  if (kThreeD) t.candidatePosition.z = t.movePosition.z;

  Vector3 d(static_cast<float>(t.candidatePosition.x - t.movePosition.x),
            static_cast<float>(t.candidatePosition.y - t.movePosition.y), 0.0f);
  t.velocity = d.normalize();
}

}  // namespace

void draggedStep2d(Model& m, Tumbit& t) {
  draggedStep<false>(m, t);
}
void draggedStep3d(Model& m, Tumbit& t) {
  draggedStep<true>(m, t);
}

}  // namespace tumbits
