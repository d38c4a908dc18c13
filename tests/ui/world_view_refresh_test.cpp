// The Fast frame's picture, brought up to date only where it differs from the
// surface, is the picture a whole repaint makes, and the tiles it asks to be
// repainted are every place where the picture changed: a screen that took
// only those tiles, frame after frame, shows the picture. Worlds of every
// kind are rolled (dots, lines, node squares, limited trails, bodies, walls,
// 3D, CAs) and run as the window runs them in Fast speed - a held batch of
// cycles, then the frame.

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "behaviour/world_surface.h"
#include "commands/ca_commands.h"
#include "commands/command_ids.h"
#include "commands/file_commands.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "ui/qt_platform.h"
#include "ui/run_control.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

class RefreshTest : public WindowFixture {
 protected:
  QtPlatform& platform() { return *static_cast<QtPlatform*>(m().platform); }
  QImage& picture() { return platform().picture(); }

  // The window as a screen would show it: the picture wherever the view
  // asked to be repainted since the screen was taken.
  void takeScreen() { screen_ = picture().copy(); }
  void catchUp() {
    for (const QRect& r : w().view().lastPresented()) {
      const QRect part = r.intersected(picture().rect());
      for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(picture().constScanLine(y));
        auto* to = reinterpret_cast<uint32_t*>(screen_.scanLine(y));
        for (int x = part.left(); x <= part.right(); ++x) to[x] = from[x];
      }
    }
  }

  // One Fast frame: a held batch of cycles, then the frame tick's work.
  void fastFrame(int passes) {
    w().run().holdWindow(true);
    for (int i = 0; i < passes; ++i) runStep(m());
    w().run().holdWindow(false);
    w().run().presentFrame();
    catchUp();
  }

  // Runs frames and checks both promises; `what` names the world.
  void runAndCompare(const char* what, int frames, int passes) {
    w().view().paintView();
    w().view().present();
    takeScreen();
    int partial = 0;
    for (int f = 0; f < frames; ++f) {
      fastFrame(passes);
      if (w().view().lastPresented() != QRegion(w().view().canvas()->rect())) ++partial;
    }
    // The first frame with no held batch before it brings up the half of
    // the picture that the last one left a frame behind.
    w().run().presentFrame();
    catchUp();
    EXPECT_FALSE(w().view().pictureBehind()) << what;
    const QImage refreshed = picture().copy();
    EXPECT_TRUE(screen_ == refreshed) << what << ": a tile that changed was not repainted";
    w().view().paintView();
    EXPECT_TRUE(refreshed == picture()) << what << ": the refreshed picture is not the whole one";
    partials_ += partial;
  }

  // What paintView makes of the model as it stands, with the bodies and
  // without them, painted by a view of its own on a platform of its own:
  // the window's picture, its marks and its record of the bodies stay
  // as they are.
  struct Reference {
    QImage whole;
    QImage surface;
  };
  Reference reference() {
    QtPlatform own(picture().size());
    own.hooks().bodyPicture = platform().hooks().bodyPicture;
    WorldView view(m(), own, nullptr);
    Platform* const window = m().platform;
    m().platform = &own;
    Reference r;
    view.paintView();
    r.whole = own.picture().copy();
    own.hooks().bodyPicture = nullptr;
    view.paintView();
    r.surface = own.picture().copy();
    m().platform = window;
    return r;
  }
  static bool sameTile(const QImage& a, const QImage& b, int column, int row) {
    const int left = column * QtPlatform::kTileWidth;
    const int right = std::min(a.width(), left + QtPlatform::kTileWidth);
    const int top = row * QtPlatform::kTileHeight;
    const int bottom = std::min(a.height(), top + QtPlatform::kTileHeight);
    for (int y = top; y < bottom; ++y) {
      if (std::memcmp(a.constScanLine(y) + left * 4, b.constScanLine(y) + left * 4,
                      static_cast<size_t>(right - left) * 4) != 0) {
        return false;
      }
    }
    return true;
  }
  static int tileColumns(const QImage& i) {
    return (i.width() + QtPlatform::kTileWidth - 1) / QtPlatform::kTileWidth;
  }
  static int tileRows(const QImage& i) {
    return (i.height() + QtPlatform::kTileHeight - 1) / QtPlatform::kTileHeight;
  }

  QImage screen_;
  int partials_ = 0;
};

// Fast frames that bring half of the tile rows up at a time. After each,
// every tile of the rows it compared, and every tile a body covers now or
// covered at the frame before, is what paintView makes now; every other
// tile is what it made at the frame before (or, where a body's clear
// corners reached it, now). So a body never leaves a ghost, and a change
// shows at the latest one frame later.
TEST_F(RefreshTest, HalfFramesShowEachTileAsNowOrAsOneFrameBefore) {
  openWindow(4242);
  w().show();
  w().startRunning();
  w().run().stop();
  int halves = 0, ghosts = 0, caughtUp = 0, behind = 0;
  for (uint16_t seed = 101; seed <= 110; ++seed) {
    rollWorld(m(), cmd::kRandomizeEverything, seed);
    // Bodies on half the Tumbits, single ones (a Body Trail is never held).
    for (int i = 0; i < m().world.population; ++i) {
      Tumbit& t = m().atOrder(i);
      if (t.bodyIcon == kBodyTrail || (t.bodyIcon == kNoBody && i % 2 == 0)) {
        t.bodyIcon = kSingleBody;
      }
    }
    // Odd seeds look at the world from inside: four pieces of the surface.
    if (seed % 2 == 1) w().view().scrollTo(m().world.worldWidth / 3, m().world.worldHeight / 5);
    w().view().paintView();
    w().view().present();
    takeScreen();
    Reference before = reference();
    for (int f = 0; f < 8; ++f) {
      const int parity = w().view().nextHalf();
      fastFrame(300);
      const Reference now = reference();
      if (!w().view().pictureBehind()) {
        // A frame that painted the whole view (the lens, the stretched CA).
        EXPECT_TRUE(picture() == now.whole) << "seed " << seed << ", frame " << f;
        before = now;
        continue;
      }
      ++halves;
      int wrong = 0;
      for (int r = 0; r < tileRows(picture()); ++r) {
        for (int c = 0; c < tileColumns(picture()); ++c) {
          const bool bodyNow = !sameTile(now.whole, now.surface, c, r);
          const bool bodyBefore = !sameTile(before.whole, before.surface, c, r);
          const bool compared = r % 2 == parity;
          if (compared || bodyNow || bodyBefore) {
            wrong += !sameTile(picture(), now.whole, c, r);
            if (compared) continue;
            ghosts += bodyBefore && !bodyNow;
            caughtUp += bodyNow && !sameTile(now.surface, before.surface, c, r);
          } else if (!sameTile(picture(), before.whole, c, r)) {
            // A body's rectangle may reach a tile with its clear corners
            // alone, and such a tile is brought up too.
            wrong += !sameTile(picture(), now.whole, c, r);
          } else {
            behind += !sameTile(now.whole, before.whole, c, r);
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "seed " << seed << ", frame " << f << ": tiles unlike both frames";
      before = now;
    }
    // Let go, the next frame shows everything, and the screen has it all.
    w().run().presentFrame();
    catchUp();
    EXPECT_TRUE(picture() == reference().whole) << "seed " << seed;
    EXPECT_TRUE(screen_ == picture()) << "seed " << seed << ": a changed tile was not repainted";
  }
  EXPECT_GT(halves, 40);
  // Each rule was needed: bodies that left a skipped row, bodies on a
  // skipped row whose surface changed under them, and skipped tiles that
  // changed and showed a frame late.
  EXPECT_GT(ghosts, 0);
  EXPECT_GT(caughtUp, 0);
  EXPECT_GT(behind, 0);
}

// Two half refreshes in a row with no cycle between leave the picture
// whole, whichever half comes first; a body moved across tile rows of
// either parity leaves nothing behind; a change to the surface in the rows
// a frame skips shows on the frame after it, and in the rows it compares
// at once.
TEST_F(RefreshTest, HalfRefreshesByTurnsMakeTheWholePicture) {
  openWindow(4242);
  w().show();
  w().startRunning();
  w().run().stop();
  ASSERT_EQ(m().world.viewOriginX, 0);
  ASSERT_EQ(m().world.viewOriginY, 0);
  for (int i = 0; i < m().world.population; ++i) m().atOrder(i).bodyIcon = kSingleBody;
  w().view().paintView();
  w().view().present();
  takeScreen();
  for (int f = 0; f < 3; ++f) fastFrame(400);
  for (int turn = 0; turn < 2; ++turn) {
    w().view().refreshView(WorldView::Refresh::Half);
    w().view().refreshView(WorldView::Refresh::Half);
    EXPECT_TRUE(picture() == reference().whole) << "turn " << turn;
    fastFrame(250);
  }

  // A body carried down by one tile row and by two by turns, one half
  // refresh each: it leaves rows of the parity compared and of the other.
  Tumbit& t = m().atOrder(0);
  t.movePosition.x = 200;
  t.movePosition.y = 40;
  w().view().refreshView(WorldView::Refresh::Half);
  for (int step = 0; step < 6; ++step) {
    t.movePosition.y =
        static_cast<int16_t>(t.movePosition.y + QtPlatform::kTileHeight * (1 + step % 2));
    w().view().refreshView(WorldView::Refresh::Half);
    EXPECT_TRUE(picture() == reference().whole) << "body step " << step;
  }

  // Two points away from every body, one in a tile row of each parity.
  fastFrame(0);
  const Reference r = reference();
  WorldSurface& s = m().behaviour.surface;
  const int skips = 1 - w().view().nextHalf();  // the parity the next frame skips
  QPoint inSkipped(-1, -1), inCompared(-1, -1);
  for (int row = 0; row < tileRows(picture()) - 1; ++row) {
    for (int c = 0; c < tileColumns(picture()) - 1; ++c) {
      if (!sameTile(r.whole, r.surface, c, row)) continue;
      QPoint& p = row % 2 == skips ? inSkipped : inCompared;
      if (p.x() < 0) p = QPoint(c * QtPlatform::kTileWidth + 5, row * QtPlatform::kTileHeight + 7);
    }
  }
  ASSERT_GE(inSkipped.x(), 0);
  ASSERT_GE(inCompared.x(), 0);
  auto surfaceAt = [&](QPoint p) -> uint32_t& {
    return s.pixels[static_cast<size_t>(p.y()) * s.width + p.x()];
  };
  auto shown = [&](QPoint p) { return picture().pixel(p) & 0xFFFFFFu; };
  for (QPoint p : {inSkipped, inCompared}) surfaceAt(p) = shown(p) ^ 0x5A5A5Au;
  fastFrame(0);
  EXPECT_NE(shown(inSkipped), surfaceAt(inSkipped));
  EXPECT_EQ(shown(inCompared), surfaceAt(inCompared));
  fastFrame(0);
  EXPECT_EQ(shown(inSkipped), surfaceAt(inSkipped));
  EXPECT_TRUE(screen_ == picture());

  // Whatever reads the picture between two frames gets it whole: a frame
  // with no held batch before it brings the other half up at once.
  surfaceAt(inSkipped) ^= 0xFFFFFFu;
  fastFrame(0);
  ASSERT_TRUE(w().view().pictureBehind());
  EXPECT_NE(shown(inSkipped), surfaceAt(inSkipped));
  w().run().presentFrame();
  EXPECT_FALSE(w().view().pictureBehind());
  EXPECT_EQ(shown(inSkipped), surfaceAt(inSkipped));
  EXPECT_TRUE(picture() == reference().whole);
}

TEST_F(RefreshTest, RolledWorldsShowWhatAWholeRepaintShows) {
  openWindow(4242);
  w().show();
  w().startRunning();
  w().run().stop();
  for (uint16_t seed = 101; seed <= 116; ++seed) {
    rollWorld(m(), cmd::kRandomizeEverything, seed);
    // A Body Trail keeps its old bodies on the window only, so a world with
    // one mirrors every pixel instead of holding its picture: its bodies
    // become single ones here, drawn at every frame where they are.
    for (int i = 0; i < m().world.population; ++i) {
      if (m().atOrder(i).bodyIcon == kBodyTrail) m().atOrder(i).bodyIcon = kSingleBody;
    }
    runAndCompare(("Everything roll, seed " + std::to_string(seed)).c_str(), 12, 400);
  }
  // Most of these frames repainted part of the view only (the lens, the
  // stretched CA and the first frame after a roll repaint it whole).
  EXPECT_GT(partials_, 16 * 12 / 2);
}

TEST_F(RefreshTest, AScrolledViewAndACaWithTheTumbits) {
  openWindow(99);
  w().show();
  w().startRunning();
  w().run().stop();
  // The origin inside the world: the view is four pieces of the surface.
  w().view().scrollTo(m().world.worldWidth / 3, m().world.worldHeight / 4);
  ASSERT_NE(m().world.viewOriginX, 0);
  runAndCompare("scrolled view", 20, 600);
  // The CA's picture goes to the surface outside the writers that the
  // cycle counts; it runs beside the Tumbits here.
  w().dispatch(cmd::kCaOn);
  if (m().world.caMode != kCaWithTumbits) w().dispatch(cmd::kTumbitsOn);
  ASSERT_EQ(m().world.caMode, kCaWithTumbits);
  runAndCompare("CA with the Tumbits", 20, 200);
}

// While a Fast batch holds the picture the simulation draws as it does with
// no window; let go, the next step's pixels reach the picture at once.
TEST_F(RefreshTest, AHeldBatchDrawsAsHeadlessAndTheNextStepShowsItsPixels) {
  openWindow(4242);
  w().show();
  w().startRunning();
  w().run().stop();
  ASSERT_TRUE(windowShowsPixels(m()));
  w().run().holdWindow(true);
  EXPECT_FALSE(m().platform->showsWindow());
  EXPECT_FALSE(windowShowsPixels(m()));
  for (int i = 0; i < 50; ++i) runStep(m());
  w().run().holdWindow(false);
  EXPECT_TRUE(windowShowsPixels(m()));
  w().run().presentFrame();
  for (int i = 0; i < 20; ++i) {
    runStep(m());
    // Every head drawn this step is on the picture where the view shows it.
    int wrong = 0;
    for (int k = 0; k < m().world.population; ++k) {
      const Tumbit& t = m().atOrder(k);
      const WindowPoint p = windowPoint(m(), t.position.x, t.position.y);
      if (!picture().rect().contains(p.x, p.y)) continue;
      const Colour c = readPixel(m(), t.position.x, t.position.y);
      wrong += picture().pixel(p.x, p.y) != (0xFF000000u | c);
    }
    EXPECT_EQ(wrong, 0) << "step " << i;
  }
}

// The canvas copies the picture's rows straight into a plain image device
// and leaves every other device to QPainter. Either way a pixel shows the
// picture's, at the painter's shift, inside the painted region only.
TEST_F(RefreshTest, TheCanvasPaintsThePictureIntoEveryDeviceWhereAskedOnly) {
  openWindow(4242);
  w().show();
  w().startRunning();
  w().run().stop();
  rollWorld(m(), cmd::kRandomizeEverything, 103);
  w().view().paintView();
  takeScreen();
  for (int f = 0; f < 4; ++f) fastFrame(300);
  WorldCanvas& canvas = *w().view().canvas();
  const QImage& pic = picture();
  ASSERT_EQ(canvas.size(), pic.size());
  constexpr QRgb kUntouched = 0xFF123456u;
  // A region of separate rectangles, one of them reaching past the canvas.
  const QRegion asked = QRegion(3, 2, 70, 9) + QRegion(100, 40, 17, 33) +
                        QRegion(pic.width() - 5, pic.height() - 6, 40, 40);
  const QPoint shift(5, 7);
  struct Case {
    QImage::Format format;
    bool wholeCanvas;
  };
  const Case cases[] = {{QImage::Format_RGB32, true},
                        {QImage::Format_ARGB32_Premultiplied, true},
                        {QImage::Format_ARGB32, false},
                        {QImage::Format_ARGB32_Premultiplied, false},
                        // Not a plain device: QPainter converts each pixel.
                        {QImage::Format_RGB888, false}};
  for (const Case& c : cases) {
    QImage into(pic.width() + 12, pic.height() + 14, c.format);
    into.fill(QColor::fromRgb(kUntouched));
    const QRegion region = c.wholeCanvas ? QRegion(canvas.rect()) : asked;
    canvas.render(&into, shift, region);
    const QRegion shown = region & QRegion(canvas.rect());
    // render() puts the region's top-left corner at the shift.
    const QPoint origin = shift - shown.boundingRect().topLeft();
    int wrong = 0, outside = 0;
    for (int y = 0; y < into.height(); ++y) {
      for (int x = 0; x < into.width(); ++x) {
        const QPoint at = QPoint(x, y) - origin;
        const QRgb got = into.pixel(x, y);
        if (shown.contains(at)) {
          wrong += got != (0xFF000000u | pic.pixel(at));
        } else {
          outside += got != kUntouched;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "format " << c.format << ": pixels unlike the picture";
    EXPECT_EQ(outside, 0) << "format " << c.format << ": pixels painted outside the region";
  }

  // Through a scaled painter the copy is QPainter's: each pixel twice as wide.
  QImage scaled(pic.width() * 2, pic.height() * 2, QImage::Format_ARGB32_Premultiplied);
  scaled.fill(QColor::fromRgb(kUntouched));
  {
    QPainter p(&scaled);
    p.scale(2, 2);
    canvas.render(&p, QPoint(), QRegion(canvas.rect()));
  }
  int wrong = 0;
  for (int y = 0; y < pic.height(); y += 7) {
    for (int x = 0; x < pic.width(); x += 5) {
      wrong += scaled.pixel(2 * x + 1, 2 * y + 1) != (0xFF000000u | pic.pixel(x, y));
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace tumbits
