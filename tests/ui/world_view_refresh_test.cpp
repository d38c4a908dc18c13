// The Fast frame's picture, brought up to date only where it differs from the
// surface, is the picture a whole repaint makes, and the tiles it asks to be
// repainted are every place where the picture changed: a screen that took
// only those tiles, frame after frame, shows the picture. Worlds of every
// kind are rolled (dots, lines, node squares, limited trails, bodies, walls,
// 3D, CAs) and run as the window runs them in Fast speed - a held batch of
// cycles, then the frame.

#include <QImage>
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

}  // namespace
}  // namespace tumbits
