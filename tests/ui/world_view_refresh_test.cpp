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

#include <cstdint>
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
    const QImage refreshed = picture().copy();
    EXPECT_TRUE(screen_ == refreshed) << what << ": a tile that changed was not repainted";
    w().view().paintView();
    EXPECT_TRUE(refreshed == picture()) << what << ": the refreshed picture is not the whole one";
    partials_ += partial;
  }

  QImage screen_;
  int partials_ = 0;
};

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
