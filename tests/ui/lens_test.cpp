/*
 * Checks the lens's size, magnification, placing and drawing, then the tool cursors and the rules
 * for changing mouse tools. The lens knows its view only through the callbacks of Lens::Host, so a
 * test resizes or scrolls the view by assigning to FakeView's fields. The drawing tests fill a
 * world surface with colours made from each pixel's own coordinates, so a window pixel tells which
 * world pixel it was copied from.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "behaviour/behaviour_state.h"
#include "commands/tool_actions.h"
#include "ui/lens.h"
#include "ui/mouse_tools.h"
#include "ui/tool_cursors.h"

#include <memory>
#include <vector>

#include "commands/start_up.h"
#include "core/model.h"

namespace tumbits {
namespace {

// A view of the given size on a world, recording scrolls and repaints.
struct FakeView {
  int vw = 600, vh = 400, ox = 0, oy = 0, ww = 720, wh = 480;
  std::vector<std::pair<int, bool>> scrolls;
  int repaints = 0;
  // The callbacks hold this, so the FakeView must outlive the lens and stay where it is. They read
  // the fields when called, so later changes to the size or offset are seen. Their order is that
  // of the Host's members: view size, view offset, world size, scroll, repaint.
  Lens::Host host() {
    return {[this] { return vw; },
            [this] { return vh; },
            [this] { return ox; },
            [this] { return oy; },
            [this] { return ww; },
            [this] { return wh; },
            [this](int axis, bool fwd) { scrolls.emplace_back(axis, fwd); },
            [this] { ++repaints; }};
  }
};

TEST(Lens, SmallerAndBigger) {
  FakeView v;
  Lens lens(v.host());
  lens.smaller();
  // 140 is the smallest side: a second step changes nothing, and from 300 x 200 one step brings
  // both sides to it.
  EXPECT_EQ(lens.size(), QSize(140, 140));
  lens.smaller();
  EXPECT_EQ(lens.size(), QSize(140, 140));
  lens.setSize(300, 200);
  lens.smaller();
  EXPECT_EQ(lens.size(), QSize(140, 140));
  v.vw = 250;
  v.vh = 220;
  lens.setSize(200, 200);
  lens.bigger();
  // Growth stops at the view's size, for each side on its own.
  EXPECT_EQ(lens.size(), QSize(250, 220));
}

TEST(Lens, CoarserAndFinerSequences) {
  FakeView v;
  Lens lens(v.host());
  while (lens.pixelSize() != 2) lens.finer();
  std::vector<int> coarse;
  for (int i = 0; i < 5; ++i) {
    lens.coarser();
    coarse.push_back(lens.pixelSize());
  }
  // The steps are 2, 3, 4, 8 and 16. Both ends hold: coarser at 16 and finer at 2 change nothing.
  EXPECT_EQ(coarse, (std::vector<int>{3, 4, 8, 16, 16}));
  std::vector<int> fine;
  for (int i = 0; i < 5; ++i) {
    lens.finer();
    fine.push_back(lens.pixelSize());
  }
  EXPECT_EQ(fine, (std::vector<int>{8, 4, 3, 2, 2}));
}

TEST(Lens, PlacingNearTheLeftEdgeScrollsOneLine) {
  FakeView v;
  Lens lens(v.host());
  lens.clickAt(QPoint(10, 200));
  ASSERT_EQ(v.scrolls.size(), 1u);
  EXPECT_EQ(v.scrolls[0], std::make_pair(0, false));
  // Centred at x = 10, a lens 200 wide would begin at -90, so the centre moves to 100 and the left
  // edge to 0. The height needs no change.
  EXPECT_EQ(lens.centre(), QPoint(100, 200));
  EXPECT_TRUE(lens.on());
}

TEST(Lens, FullscreenEndsOnResize) {
  FakeView v;
  Lens lens(v.host());
  lens.fullscreenOn();
  EXPECT_TRUE(lens.fullscreen());
  EXPECT_EQ(lens.size(), QSize(600, 400));
  v.vw = 500;
  v.vh = 300;
  lens.viewResized();
  EXPECT_FALSE(lens.fullscreen());
  // The resize ends fullscreen and brings back a 200 x 200 lens in the middle of the new view, at
  // 500 / 2 and 300 / 2.
  EXPECT_EQ(lens.size(), QSize(200, 200));
  EXPECT_EQ(lens.centre(), QPoint(250, 150));
  // Too big for a small view: two thirds of its smaller side.
  v.vw = 180;
  v.vh = 150;
  lens.viewResized();
  EXPECT_EQ(lens.size(), QSize(100, 100));
}

TEST(Lens, FourPiecesAtTheWorldCornerMeetWithoutAGap) {
  FakeView v;
  v.vw = 400;
  v.vh = 300;
  v.ww = 240;
  v.wh = 192;
  Lens lens(v.host());
  lens.setSize(200, 200);
  // Look at the world's bottom-right corner: the source crosses both edges.
  v.ox = 240 - 100;
  v.oy = 192 - 100;
  // The view's offset (140, 92) plus this centre gives (240, 192), the world's corner, so the
  // source is cut once across and once down into four pieces.
  lens.setCentre(QPoint(100, 100));
  lens.turnOn();
  const LensPieces ps = lens.pieces();
  ASSERT_EQ(ps.count, 4);
  // Each world pixel gets a colour from its coordinates.
  WorldSurface s;
  s.width = v.ww;
  s.height = v.wh;
  s.pixels.resize(s.width * s.height);
  // The row takes the low 8 bits and the column the next 8, which is enough because both sides are
  // below 256.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.pixels[y * s.width + x] = (x << 8) | y;
  QImage window(v.vw, v.vh, QImage::Format_RGB32);
  window.fill(Qt::black);
  lens.draw(window, s, 0x808080);
  const QRect r(QPoint(0, 0), QSize(200, 200));
  const int p = lens.pixelSize();
  // Inside the lens every pixel shows the world pixel it magnifies, wrapping
  // from the last column and row to the first: no gap, no seam.
  const QPoint wc = lens.worldCentre();
  const int sx0 = wc.x() - (200 / p) / 2, sy0 = wc.y() - (200 / p) / 2;
  for (int y = r.top(); y <= r.bottom(); y += 3) {
    for (int x = r.left(); x <= r.right(); x += 3) {
      // C++ keeps the sign of the dividend in %, so the width is added before the second %. A
      // column of -25 becomes 215 in a world 240 wide.
      const int wx = ((sx0 + x / p) % v.ww + v.ww) % v.ww;
      const int wy = ((sy0 + y / p) % v.wh + v.wh) % v.wh;
      ASSERT_EQ(window.pixel(x, y) & 0xFFFFFF, static_cast<QRgb>((wx << 8) | wy)) << x << "," << y;
    }
  }
  // The grey frame runs just outside.
  EXPECT_EQ(window.pixel(200, 50) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(window.pixel(50, 200) & 0xFFFFFF, 0x808080u);
}

TEST(Lens, UnsplitCopyIsTheNearestPixelStretchForEverySizeAndPixel) {
  FakeView v;
  v.vw = 420;
  v.vh = 330;
  v.ww = 480;
  v.wh = 360;
  WorldSurface s;
  s.width = v.ww;
  s.height = v.wh;
  s.pixels.resize(s.width * s.height);
  // Rows reach 359 here, more than 8 bits hold, so the column is shifted by 12. Both still fit in
  // the 24 colour bits.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.pixels[y * s.width + x] = (x << 12) | y;
  Lens lens(v.host());
  lens.turnOn();
  // finer counts the steps from pixel size 4; a negative count goes coarser.
  struct Case {
    int w, h, finer;
  };
  // Pixel sizes 4, 3, 2 and 16; sides that p divides and sides it does not.
  for (Case c : {Case{200, 200, 0}, Case{140, 140, 1}, Case{257, 199, 2}, Case{330, 330, -2},
                 Case{201, 143, 1}}) {
    while (lens.pixelSize() != 4) lens.pixelSize() < 4 ? lens.coarser() : lens.finer();
    // From 4, one finer step gives 3 and two give 2, while two coarser steps give 8 and then 16.
    for (int i = 0; i < c.finer; ++i) lens.finer();
    for (int i = 0; i < -c.finer; ++i) lens.coarser();
    lens.setSize(c.w, c.h);
    lens.setCentre(QPoint(210, 165));
    // One piece, because the source stays inside the world: the widest is 257 / 2 = 128 columns,
    // from 146 to 273.
    ASSERT_EQ(lens.pieces().count, 1);
    QImage window(v.vw, v.vh, QImage::Format_RGB32);
    window.fill(Qt::black);
    lens.draw(window, s, 0x808080);
    const int p = lens.pixelSize();
    const int sw = c.w / p, sh = c.h / p;
    const int sx = 210 - sw / 2, sy = 165 - sh / 2;
    const int left = 210 - c.w / 2, top = 165 - c.h / 2;
    for (int y = top; y < top + c.h; ++y) {
      for (int x = left; x < left + c.w; ++x) {
        // The source is stretched over the full side even when p does not divide it. With 257
        // pixels for 128 columns, offsets 0 to 2 show column 0, offsets 3 and 4 column 1, and
        // offset 256 the last one, 127.
        const int wx = sx + (x - left) * sw / c.w, wy = sy + (y - top) * sh / c.h;
        ASSERT_EQ(window.pixel(x, y) & 0xFFFFFF, static_cast<QRgb>((wx << 12) | wy))
            << c.w << "x" << c.h << " p " << p << " at " << x << "," << y;
      }
    }
  }
}

TEST(ToolCursors, ShapesAndHotSpots) {
  // The loop relies on the tools' command ids being consecutive.
  for (int tool = cmd::kToolLens; tool <= cmd::kToolDrag; ++tool) {
    const QImage img = toolCursorImage(tool);
    ASSERT_EQ(img.size(), QSize(32, 32)) << tool;
    int black = 0, white = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const QRgb c = img.pixel(x, y);
        // Transparent pixels belong to no shape. Of the rest, more than 20 must be dark and more
        // than 20 light, so the cursor stands out on either background.
        if (qAlpha(c) == 0) continue;
        if (qGray(c) < 64) ++black;
        if (qGray(c) > 192) ++white;
      }
    EXPECT_GT(black, 20) << tool;
    EXPECT_GT(white, 20) << tool;
  }
  EXPECT_EQ(toolCursorHotSpot(cmd::kToolZap), QPoint(16, 30));
  EXPECT_EQ(toolCursorHotSpot(cmd::kToolDrag), QPoint(6, 0));
}

TEST(MouseTools, RefusalsAndDragRelease) {
  Model m;
  startUp(m, {1010, 700}, 99);
  FakeView v;
  bool stretched = false;
  int checked = 0;
  // checked records the tool last reported, and stretched is read through a callback, so changing
  // the variable later changes the answer.
  MouseTools tools(m, {nullptr, [&](int t) { checked = t; }, nullptr, nullptr,
                       [&] { return stretched; }, v.host()});
  EXPECT_TRUE(tools.chooseTool(cmd::kToolDrag));
  toolLeftClick(m, cmd::kToolDrag, 1, 1);
  EXPECT_EQ(m.world.dragHolding, 1);
  // Choosing Copy while dragging releases the held Tumbit.
  EXPECT_TRUE(tools.chooseTool(cmd::kToolCopy));
  EXPECT_EQ(m.world.dragHolding, 0);
  EXPECT_EQ(checked, cmd::kToolCopy);
  stretched = true;
  // While the view is stretched Zap is refused but Pick is still allowed.
  EXPECT_FALSE(tools.chooseTool(cmd::kToolZap));
  EXPECT_TRUE(tools.chooseTool(cmd::kToolPick));
  stretched = false;
  tools.lensCommand(305);  // fullscreen lens: the Lens tool, and no other
  EXPECT_EQ(tools.currentTool(), cmd::kToolLens);
  EXPECT_FALSE(tools.chooseTool(cmd::kToolPick));
  // The same command a second time ends the fullscreen lens, and other tools can be chosen again.
  tools.lensCommand(305);
  EXPECT_TRUE(tools.chooseTool(cmd::kToolPick));
}

}  // namespace
}  // namespace tumbits
