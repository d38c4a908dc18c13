// A refresh large enough to be shared out among helper threads, with the
// compare a vector of any width at a time, leaves the picture and the tile
// marks exactly as one thread would: every pixel the
// surface holds, alpha set, and a mark on each tile where a pixel changed
// and on no other, wherever the rows are cut. The helpers run each part
// of every job once, the caller's part on the caller.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "ui/frame_workers.h"
#include "ui/qt_platform.h"

namespace tumbits {
namespace {

TEST(FrameWorkers, EveryPartOfEveryJobRunsOnceAndPartZeroOnTheCaller) {
  for (int helpers : {0, 1, 3}) {
    FrameWorkers workers(helpers);
    ASSERT_EQ(workers.parts(), helpers + 1);
    for (int job = 0; job < 200; ++job) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(workers.parts()));
      std::thread::id zero;
      workers.run([&](int part) {
        runs[static_cast<size_t>(part)].fetch_add(1);
        if (part == 0) zero = std::this_thread::get_id();
      });
      for (int p = 0; p < workers.parts(); ++p) {
        EXPECT_EQ(runs[static_cast<size_t>(p)].load(), 1) << helpers << " helpers, job " << job;
      }
      EXPECT_EQ(zero, std::this_thread::get_id());
    }
  }
}

// The surface as the picture must show it.
uint32_t shown(uint32_t surfacePixel) {
  return 0xFF000000u | surfacePixel;
}

TEST(QtPlatformRefresh, ASharedRefreshIsTheWholeSurfaceAndMarksEveryChangedTileOnly) {
  // Wide and tall enough to be shared; neither side a whole number of tiles.
  const int w = 777, h = 531;
  const int tw = QtPlatform::kTileWidth, th = QtPlatform::kTileHeight;
  // The block starts off the tile grid (as a scrolled view's piece does).
  const struct { int dx, dy; } offsets[] = {{0, 0}, {5, 7}, {64, 16}};
  // Every width of vector the compare is built for that this processor has.
  for (int bytes : {16, 32}) {
    if (QtPlatform(QSize(1, 1)).compareRunsWith(bytes) != bytes) continue;
    for (int helpers : {0, 1, 2, 3}) {
      for (const auto& o : offsets) {
        SCOPED_TRACE(::testing::Message() << bytes << "-byte vectors, " << helpers
                                          << " helpers, block at " << o.dx << "," << o.dy);
        QtPlatform platform(QSize(w, h));
        ASSERT_EQ(platform.compareRunsWith(bytes), bytes);
        platform.shareRefreshesWith(helpers);
        const int bw = w - o.dx, bh = h - o.dy;
        std::vector<uint32_t> surface(static_cast<size_t>(bw) * bh, 0x102030);
        // First the picture takes the surface whole; its marks are taken.
        platform.refreshBlock(o.dx, o.dy, bw, bh, surface.data(), bw);
        platform.takeChangedTiles();
        // Then single pixels change: on every row next to a tile row's edge
        // (where parts may be cut), in the first and last columns, and spread.
        std::set<std::pair<int, int>> changedTiles;  // (column, row) in the picture
        auto change = [&](int x, int y, uint32_t c) {
          surface[static_cast<size_t>(y) * bw + x] = c;
          changedTiles.insert({(x + o.dx) / tw, (y + o.dy) / th});
        };
        for (int y = 0; y < bh; ++y) {
          const int py = y + o.dy;
          if (py % th == 0 || py % th == th - 1) change((y * 37) % bw, y, 0x00FF00u + y);
        }
        change(0, bh / 2, 0xABCDEF);
        change(bw - 1, bh - 1, 0x123456);
        for (int k = 0; k < 50; ++k) change((k * 131) % bw, (k * 71) % bh, 0xFF0000u | k);
        // A pixel written with the colour it had is no change.
        surface[static_cast<size_t>(3) * bw + 3] = 0x102030;

        EXPECT_TRUE(platform.refreshBlock(o.dx, o.dy, bw, bh, surface.data(), bw));
        const QImage& pic = platform.picture();
        int wrong = 0;
        for (int y = 0; y < bh; ++y) {
          const auto* row = reinterpret_cast<const uint32_t*>(pic.constScanLine(y + o.dy));
          for (int x = 0; x < bw; ++x)
            wrong += row[x + o.dx] != shown(surface[static_cast<size_t>(y) * bw + x]);
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the surface";

        const QRegion marked = platform.takeChangedTiles();
        std::set<std::pair<int, int>> markedTiles;
        for (const QRect& r : marked) {
          for (int ty = r.top() / th; ty <= r.bottom() / th; ++ty) {
            for (int tx = r.left() / tw; tx <= r.right() / tw; ++tx) markedTiles.insert({tx, ty});
          }
        }
        EXPECT_EQ(markedTiles, changedTiles);
        // Nothing changed since: nothing is written and nothing marked.
        EXPECT_FALSE(platform.refreshBlock(o.dx, o.dy, bw, bh, surface.data(), bw));
        EXPECT_TRUE(platform.takeChangedTiles().isEmpty());
      }
    }
  }
}

}  // namespace
}  // namespace tumbits
