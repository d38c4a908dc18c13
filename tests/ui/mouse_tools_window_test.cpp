// The mouse tools and the lens in the real main window, driven offscreen by
// mouse events on the world view's canvas and by menu commands; what the
// lens shows is read back from the window picture.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "behaviour/dragged_motion.h"
#include "behaviour/population.h"
#include "behaviour/world_surface.h"
#include "ca/cellular_automaton.h"
#include "commands/command_ids.h"
#include "cycle/cycle.h"
#include "dialogs/colonies_dialog.h"
#include "dialogs/individuals_dialog.h"
#include "genetics/colony_setup.h"
#include "persist/profile.h"
#include "ui/lens.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/mouse_tools.h"
#include "ui/qt_platform.h"
#include "ui/tool_cursors.h"
#include "ui/tool_windows.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

// Every world pixel a colour that says where it is: x in the high bits, y in
// the low twelve (the world is 648 x 480, so no two pixels share a colour).
uint32_t coordinateColour(int x, int y) {
  return static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y);
}
QPoint decode(QRgb c) {
  const uint32_t v = c & 0xFFFFFF;
  return QPoint(static_cast<int>(v >> 12), static_cast<int>(v & 0xFFF));
}

class MouseToolsWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow(11);
    window_->show();
    QApplication::processEvents();
    QtPlatform::Hooks& h = window_->platform().hooks();
    h.beep = [this] { ++beeps_; };
    h.clickNoise = [this] { ++noises_; };
    // Everyone far from where the tests click (further than 50 from any
    // point with y <= 300 in the window).
    for (int i = 0; i < m().world.population; ++i) {
      m().atOrder(i).position = {320, 440, 0};
      m().atOrder(i).movePosition = {320, 440, 0};
    }
  }
  Lens& lens() { return w().mouseTools().lens(); }
  const QImage& picture() { return w().platform().picture(); }
  int vw() { return w().view().viewWidth(); }
  int vh() { return w().view().viewHeight(); }

  void click(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(w().view().canvas(), b, Qt::NoModifier, QPoint(x, y));
  }
  Tumbit& place(int orderPos, int16_t x, int16_t y) {
    Tumbit& t = m().atOrder(orderPos);
    t.position = {x, y, 0};
    return t;
  }
  void fillSurfaceWithCoordinates() {
    WorldSurface& s = m().behaviour.surface;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) s.pixels[size_t(y) * s.width + x] = coordinateColour(x, y);
  }
  QRgb at(int x, int y) { return picture().pixel(x, y) & 0xFFFFFF; }
  // The whole window painted and shown, as after an expose.
  void repaint() {
    w().view().paintView();
    w().view().present();
  }
  bool checked(int id) { return w().menu().isChecked(id); }

  int beeps_ = 0;
  int noises_ = 0;
};

// --- Finding the Tumbit under the mouse ------------------------------------

TEST_F(MouseToolsWindowTest, TiesGoToTheEarlierInOrderAndFiftyPixelsIsTooFar) {
  // Ten pixels from both: the one earlier in the order wins, wherever it is.
  Tumbit& third = place(3, 100, 100);
  place(5, 120, 100);
  click(110, 100);
  EXPECT_EQ(m().world.selectedTumbit, third.slot);
  EXPECT_EQ(m().world.individualsScope, 2);
  EXPECT_EQ(m().world.editedColony, third.colony);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(noises_, 1);
  place(3, 120, 100);
  Tumbit& fifth = place(5, 100, 100);
  m().world.selectedTumbit = fifth.slot;
  click(110, 100);
  EXPECT_EQ(m().world.selectedTumbit, third.slot);

  place(3, 320, 440);
  place(5, 320, 440);
  Tumbit& only = place(4, 200, 200);
  const uint8_t before = m().world.selectedTumbit;
  // Exactly 50 away along an axis and along a 30-40-50 diagonal: nothing.
  for (QPoint p : {QPoint(250, 200), QPoint(200, 250), QPoint(230, 240), QPoint(150, 200)}) {
    m().world.individualsScope = 2;
    click(p.x(), p.y());
    EXPECT_EQ(m().world.selectedTumbit, before) << p.x() << "," << p.y();
    EXPECT_EQ(m().world.individualsScope, 0) << p.x() << "," << p.y();
  }
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(noises_, 2);
  click(249, 200);
  EXPECT_EQ(m().world.selectedTumbit, only.slot);
  EXPECT_EQ(beeps_, 3);
  EXPECT_EQ(noises_, 3);
  // A right click with Pick does nothing at all.
  m().world.selectedTumbit = before;
  click(200, 200, Qt::RightButton);
  EXPECT_EQ(m().world.selectedTumbit, before);
  EXPECT_EQ(beeps_, 3);
}

TEST_F(MouseToolsWindowTest, AClickNearTheRightEdgeWrapsThePointButNotTheDistance) {
  w().view().scrollTo(300, 0);
  ASSERT_EQ(m().world.viewOriginX, 300);
  ASSERT_GT(vw(), 400);
  // Window x 400 is world x 700, wrapped to 52: the Tumbit at 60 is 8 away.
  Tumbit& left = place(3, 60, 50);
  click(400, 50);
  EXPECT_EQ(m().world.selectedTumbit, left.slot);
  // Window x 346 is world x 646: a Tumbit at x = 2 is 644 away, not 4.
  const uint8_t before = m().world.selectedTumbit;
  place(4, 2, 200);
  click(346, 200);
  EXPECT_EQ(m().world.selectedTumbit, before);
  EXPECT_EQ(m().world.individualsScope, 0);
  Tumbit& near = place(5, 640, 200);
  click(346, 200);
  EXPECT_EQ(m().world.selectedTumbit, near.slot);
}

// --- The tools ---------------------------------------------------------------

TEST_F(MouseToolsWindowTest, IsolateWhileIsolatedOnlySelects) {
  w().dispatch(cmd::kToolIsolate);
  const uint8_t population = m().world.population;
  uint8_t counts[3];
  for (int c = 0; c < 3; ++c) counts[c] = m().colonies[c].memberCount;
  // The model clears the screen itself: a marked surface pixel shows it.
  WorldSurface& s = m().behaviour.surface;
  uint32_t& middle = s.pixels[static_cast<size_t>(s.height / 2) * s.width + s.width / 2];
  constexpr uint32_t kMark = 0x00123456;
  middle = kMark;

  // Not isolated: a right click does nothing.
  click(100, 100, Qt::RightButton);
  EXPECT_EQ(m().world.population, population);
  EXPECT_EQ(m().world.isolated, 0);

  Tumbit& t = place(4, 100, 100);
  click(100, 100);
  ASSERT_EQ(m().world.isolated, 1);
  EXPECT_EQ(m().world.population, 1);
  EXPECT_EQ(&m().atOrder(0), &t);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(m().colonies[c].memberCount, c == t.colony ? 1 : 0);
  EXPECT_NE(middle, kMark);
  middle = kMark;

  // Again, isolated: the Tumbit is selected, nothing else changes.
  m().world.selectedTumbit = m().world.order[5];
  std::array<uint8_t, kSlots> order;
  std::memcpy(order.data(), m().world.order, kSlots);
  const int noises = noises_;
  click(100, 100);
  EXPECT_EQ(m().world.selectedTumbit, t.slot);
  EXPECT_EQ(m().world.population, 1);
  EXPECT_EQ(std::memcmp(order.data(), m().world.order, kSlots), 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(m().colonies[c].memberCount, c == t.colony ? 1 : 0);
  EXPECT_EQ(middle, kMark);
  EXPECT_EQ(noises_, noises + 1);

  // The right click brings back the counts saved by the first isolation,
  // without clearing the screen.
  click(400, 300, Qt::RightButton);
  EXPECT_EQ(m().world.isolated, 0);
  EXPECT_EQ(m().world.population, population);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(m().colonies[c].memberCount, counts[c]);
  EXPECT_EQ(middle, kMark);
}

TEST_F(MouseToolsWindowTest, CopyOnAOneMemberColonyChangesNoTumbit) {
  uint8_t targets[3] = {1, 6, 6};
  setPopulations(m(), targets);
  ASSERT_EQ(m().colonies[0].memberCount, 1);
  for (int i = 0; i < m().world.population; ++i) m().atOrder(i).position = {320, 440, 0};
  Tumbit& green = m().tumbits[m().colonies[0].members[0]];
  green.position = {100, 100, 0};
  auto genomes = [this] {
    std::vector<uint8_t> all;
    for (const SlotBlocks& b : m().blocks) all.insert(all.end(), b.genome, b.genome + kGenomeBytes);
    return all;
  };
  const std::vector<uint8_t> before = genomes();
  w().dispatch(cmd::kToolCopy);
  click(100, 100);
  EXPECT_EQ(m().world.selectedTumbit, green.slot);
  EXPECT_EQ(m().world.editedColony, 0);
  EXPECT_EQ(noises_, 1);
  EXPECT_EQ(genomes(), before);

  // The same click on a Red member does spread its genes to the other five.
  Tumbit& red = m().tumbits[m().colonies[1].members[2]];
  red.position = {200, 100, 0};
  click(200, 100);
  EXPECT_EQ(m().world.selectedTumbit, red.slot);
  EXPECT_NE(genomes(), before);
  const Colony& reds = m().colonies[1];
  for (int k = 0; k < reds.memberCount; ++k) {
    const Tumbit& member = m().tumbits[reds.members[k]];
    EXPECT_EQ(std::memcmp(member.genome, red.genome, red.genomeLength), 0) << k;
  }
}

TEST_F(MouseToolsWindowTest, DragOnEmptyGroundHoldsTheSelectedTumbit) {
  w().dispatch(cmd::kToolDrag);
  Tumbit& selected = m().tumbits[m().world.selectedTumbit];
  const TumbitFn own = selected.move;
  ASSERT_NE(own, &draggedStep2d);
  click(100, 100);
  EXPECT_EQ(m().world.dragHolding, 1);
  EXPECT_EQ(m().world.individualsScope, 0);
  EXPECT_EQ(selected.slot, m().world.selectedTumbit);
  EXPECT_EQ(selected.move, &draggedStep2d);
  EXPECT_EQ(noises_, 0);
  // The right click lets go: the Tumbit moves by its own kind again.
  click(100, 100, Qt::RightButton);
  EXPECT_EQ(m().world.dragHolding, 0);
  EXPECT_EQ(selected.move, own);
}

TEST_F(MouseToolsWindowTest, ChoosingCopyOrLensOnWhileDraggingLetsGo) {
  w().dispatch(cmd::kToolDrag);
  Tumbit& t = place(3, 100, 100);
  Tumbit& u = place(5, 300, 100);
  const TumbitFn ownT = t.move, ownU = u.move;
  click(100, 100);
  ASSERT_EQ(m().world.dragHolding, 1);
  EXPECT_EQ(t.move, &draggedStep2d);
  // Another Tumbit takes over the hold; the first moves by itself again.
  click(300, 100);
  EXPECT_EQ(m().world.selectedTumbit, u.slot);
  EXPECT_EQ(u.move, &draggedStep2d);
  EXPECT_EQ(t.move, ownT);

  w().dispatch(cmd::kToolCopy);
  EXPECT_EQ(m().world.dragHolding, 0);
  EXPECT_EQ(u.move, ownU);
  EXPECT_EQ(w().currentTool(), cmd::kToolCopy);
  EXPECT_TRUE(checked(cmd::kToolCopy));
  EXPECT_FALSE(checked(cmd::kToolDrag));

  w().dispatch(cmd::kToolDrag);
  click(300, 100);
  ASSERT_EQ(m().world.dragHolding, 1);
  w().dispatch(cmd::kLensOn);
  EXPECT_EQ(m().world.dragHolding, 0);
  EXPECT_EQ(u.move, ownU);
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);
  EXPECT_TRUE(checked(cmd::kToolLens));
  EXPECT_FALSE(checked(cmd::kToolDrag));
}

TEST_F(MouseToolsWindowTest, EachToolBringsItsCursor) {
  QWidget* canvas = w().view().canvas();
  for (int tool = cmd::kToolLens; tool <= cmd::kToolDrag; ++tool) {
    w().dispatch(tool);
    EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor) << tool;
    EXPECT_EQ(canvas->cursor().hotSpot(), toolCursorHotSpot(tool)) << tool;
    EXPECT_EQ(canvas->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              toolCursorImage(tool).convertToFormat(QImage::Format_ARGB32))
        << tool;
  }
  w().dispatch(cmd::kToolPick);
  EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MouseToolsWindowTest, ALeftClickTellsOpenDialogsToLoadAgain) {
  w().dispatch(cmd::kIndividualsDialog);
  w().dispatch(cmd::kColoniesDialog);
  auto* individuals =
      qobject_cast<IndividualsDialog*>(w().toolWindows().window(ToolWindow::Individuals));
  auto* colonies = qobject_cast<ColoniesDialog*>(w().toolWindows().window(ToolWindow::Colonies));
  ASSERT_NE(individuals, nullptr);
  ASSERT_NE(colonies, nullptr);

  Tumbit& blue = m().tumbits[m().colonies[2].members[1]];
  int orderPos = 0;
  while (m().world.order[orderPos] != blue.slot) ++orderPos;
  blue.position = {100, 100, 0};
  blue.iq = static_cast<uint8_t>(individuals->workingCopy().iq == 3 ? 4 : 3);
  m().colonies[2].cyclesBetweenBreeding = 777;
  click(100, 100);
  EXPECT_EQ(individuals->workingCopy().iq, blue.iq);
  EXPECT_EQ(individuals->singleCursor(), orderPos);
  EXPECT_EQ(colonies->workingCopy().cyclesBetweenBreeding, 777);

  // A right click (Copy here) does not tell them.
  w().dispatch(cmd::kToolCopy);
  blue.iq = static_cast<uint8_t>(blue.iq == 3 ? 4 : 3);
  m().colonies[2].cyclesBetweenBreeding = 555;
  click(100, 100, Qt::RightButton);
  EXPECT_EQ(m().world.individualsScope, 1);
  EXPECT_NE(individuals->workingCopy().iq, blue.iq);
  EXPECT_EQ(colonies->workingCopy().cyclesBetweenBreeding, 777);
}

// --- The lens ------------------------------------------------------------------

TEST_F(MouseToolsWindowTest, SmallerBiggerCoarserAndFinerInTheWindow) {
  w().dispatch(cmd::kLensOn);
  ASSERT_TRUE(lens().on());
  const int frame = static_cast<int>(m().world.wallColour & 0xFFFFFF);
  auto size = [this] { return lens().size(); };
  auto frameShown = [&] {
    const QRect r = lens().rectangle();
    return static_cast<int>(at(r.left() - 1, lens().centre().y())) == frame &&
           static_cast<int>(at(lens().centre().x(), r.top() - 1)) == frame;
  };
  w().dispatch(cmd::kSmallerLens);
  EXPECT_EQ(size(), QSize(140, 140));
  EXPECT_TRUE(frameShown());
  w().dispatch(cmd::kSmallerLens);
  EXPECT_EQ(size(), QSize(140, 140));
  lens().setSize(300, 200);
  w().dispatch(cmd::kSmallerLens);
  EXPECT_EQ(size(), QSize(140, 140));

  // Bigger by 60 up to the view's own size, each side on its own.
  std::vector<QSize> bigger;
  for (int i = 0; i < 8; ++i) {
    w().dispatch(cmd::kBiggerLens);
    bigger.push_back(size());
  }
  EXPECT_EQ(bigger[0], QSize(200, 200));
  EXPECT_EQ(bigger[1], QSize(260, 260));
  EXPECT_EQ(bigger.back(), QSize(vw(), vh()));
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(m().platform->lensRectangle(l, t, r, b));
  EXPECT_EQ(r - l, lens().size().width() / 2 * 2);

  std::vector<int> pixels;
  for (int i = 0; i < 6; ++i) {
    w().dispatch(cmd::kFinerLensPixels);
    pixels.push_back(lens().pixelSize());
  }
  for (int i = 0; i < 5; ++i) {
    w().dispatch(cmd::kCoarserLensPixels);
    pixels.push_back(lens().pixelSize());
  }
  for (int i = 0; i < 4; ++i) {
    w().dispatch(cmd::kFinerLensPixels);
    pixels.push_back(lens().pixelSize());
  }
  EXPECT_EQ(pixels, (std::vector<int>{3, 2, 2, 2, 2, 2, 3, 4, 8, 16, 16, 8, 4, 3, 2}));

  // Over the stretched CA every lens command is ignored.
  m().world.caStretched = 1;
  const QSize was = size();
  w().dispatch(cmd::kSmallerLens);
  w().dispatch(cmd::kCoarserLensPixels);
  w().dispatch(cmd::kLensOff);
  EXPECT_EQ(size(), was);
  EXPECT_EQ(lens().pixelSize(), 2);
  EXPECT_TRUE(lens().on());
  m().world.caStretched = 0;
}

TEST_F(MouseToolsWindowTest, ALensClickedNearTheLeftEdgeScrollsOneLine) {
  fillSurfaceWithCoordinates();
  repaint();
  w().dispatch(cmd::kToolLens);
  ASSERT_FALSE(lens().on());
  click(10, 150);
  // One line is a sixteenth of the world: 0 - 40 on the torus is 608.
  EXPECT_EQ(m().world.viewOriginX, 608);
  EXPECT_EQ(m().world.viewOriginY, 0);
  EXPECT_EQ(lens().centre(), QPoint(100, 150));
  EXPECT_EQ(lens().worldCentre(), QPoint(60, 150));
  EXPECT_TRUE(lens().on());
  EXPECT_TRUE(checked(cmd::kLensOn));
  EXPECT_FALSE(checked(cmd::kLensOff));
  // Shown at once, though no cycle has run: the centre shows the world centre.
  EXPECT_EQ(decode(at(100, 150)), QPoint(60, 150));
  // Column 60 of a lens from x = 0 is world pixel 15 of the 50 from 60 - 25.
  EXPECT_EQ(decode(at(60, 150)), QPoint(50, 150));

  // Near the top: one line up (480 / 16 = 30) and centred at half the height.
  click(300, 5);
  EXPECT_EQ(m().world.viewOriginY, 450);
  EXPECT_EQ(lens().centre(), QPoint(300, 100));
  EXPECT_EQ(decode(at(300, 100)), lens().worldCentre());

  // The right button is Lens Off: the world shows there again.
  click(300, 100, Qt::RightButton);
  EXPECT_FALSE(lens().on());
  EXPECT_TRUE(checked(cmd::kLensOff));
  EXPECT_EQ(decode(at(250, 60)), QPoint((250 + 608) % 648, (60 + 450) % 480));
}

TEST_F(MouseToolsWindowTest, LensOffGivesTheMouseBackToPick) {
  // By the menu item and by the right button: the next left click is a
  // pick, not a new lens that scrolls the view by a line.
  for (bool byMenu : {true, false}) {
    w().dispatch(cmd::kToolZap);
    w().dispatch(cmd::kLensOn);
    ASSERT_EQ(w().currentTool(), cmd::kToolLens);
    if (byMenu) {
      w().dispatch(cmd::kLensOff);
    } else {
      click(300, 200, Qt::RightButton);
    }
    EXPECT_EQ(w().currentTool(), cmd::kToolPick);
    EXPECT_TRUE(checked(cmd::kToolPick));
    EXPECT_FALSE(checked(cmd::kToolLens));
    const int ox = m().world.viewOriginX, oy = m().world.viewOriginY;
    click(10, 150);
    EXPECT_FALSE(lens().on());
    EXPECT_FALSE(m().platform->lensOn());
    EXPECT_TRUE(checked(cmd::kLensOff));
    EXPECT_EQ(m().world.viewOriginX, ox);
    EXPECT_EQ(m().world.viewOriginY, oy);
  }
}

TEST_F(MouseToolsWindowTest, AFourPieceLensAtTheWorldsCornerMeetsWithoutAGap) {
  fillSurfaceWithCoordinates();
  // The world's bottom-right corner under window point (150, 120).
  w().view().scrollTo(648 - 150, 480 - 120);
  w().dispatch(cmd::kToolLens);
  click(150, 120);
  ASSERT_TRUE(lens().on());
  ASSERT_EQ(lens().centre(), QPoint(150, 120));
  ASSERT_EQ(lens().worldCentre(), QPoint(0, 0));
  ASSERT_EQ(lens().pieces().count, 4);
  // The selected Tumbit's body would cover the middle of the lens.
  Tumbit& selected = m().tumbits[m().world.selectedTumbit];
  selected.movePosition = {0, 0, 0};
  selected.bodyIcon = 1;
  repaint();

  const int left = 150 - 100, top = 120 - 100;
  const uint32_t frame = m().world.wallColour & 0xFFFFFF;
  // Pixel size 4: 50 x 50 world pixels from (623, 455), each 4 x 4 window
  // pixels, taken from both sides of both edges.
  for (int y = top; y < top + 200; ++y) {
    for (int x = left; x < left + 200; ++x) {
      const QPoint want((623 + (x - left) / 4) % 648, (455 + (y - top) / 4) % 480);
      ASSERT_EQ(decode(at(x, y)), want) << x << "," << y;
    }
  }
  for (int i = -1; i <= 200; ++i) {
    EXPECT_EQ(at(left + i, top - 1), frame);
    EXPECT_EQ(at(left + i, top + 200), frame);
    EXPECT_EQ(at(left - 1, top + i), frame);
    EXPECT_EQ(at(left + 200, top + i), frame);
  }

  // Pixel size 3 does not divide 200: the second pieces run to the far side,
  // every column and row steps through the world by at most one pixel and
  // the last world column sits right beside the first.
  w().dispatch(cmd::kFinerLensPixels);
  ASSERT_EQ(lens().pixelSize(), 3);
  const int sx = 648 - 33, sy = 480 - 33;
  auto unwrapX = [&](int x, int y) { return (decode(at(x, y)).x() - sx + 648) % 648; };
  auto unwrapY = [&](int x, int y) { return (decode(at(x, y)).y() - sy + 480) % 480; };
  for (int y = top; y < top + 200; y += 7) {
    EXPECT_EQ(unwrapX(left, y), 0);
    for (int x = left + 1; x < left + 200; ++x) {
      const int step = unwrapX(x, y) - unwrapX(x - 1, y);
      ASSERT_TRUE(step == 0 || step == 1) << x << "," << y;
    }
    EXPECT_EQ(unwrapX(left + 199, y), 65);
    EXPECT_EQ(decode(at(left + 98, y)).x(), 647);
    EXPECT_EQ(decode(at(left + 99, y)).x(), 0);
  }
  for (int x = left; x < left + 200; x += 7) {
    EXPECT_EQ(unwrapY(x, top), 0);
    for (int y = top + 1; y < top + 200; ++y) {
      const int step = unwrapY(x, y) - unwrapY(x, y - 1);
      ASSERT_TRUE(step == 0 || step == 1) << x << "," << y;
    }
    EXPECT_EQ(unwrapY(x, top + 199), 65);
  }
}

TEST_F(MouseToolsWindowTest, BodiesNeverCoverTheLensWhereverItMoves) {
  fillSurfaceWithCoordinates();
  Tumbit& selected = m().tumbits[m().world.selectedTumbit];
  selected.movePosition = {380, 150, 0};
  repaint();
  // The selection mark is drawn there while the lens is elsewhere ...
  const QPoint body(380, 150);
  EXPECT_NE(decode(at(body.x(), body.y())), body);
  w().dispatch(cmd::kLensOn);
  ASSERT_FALSE(lens().rectangle().contains(body));
  // ... and not once the lens is moved over it, the window repainted whole.
  w().dispatch(cmd::kToolLens);
  click(body.x(), body.y());
  ASSERT_EQ(lens().centre(), body);
  const QRect r = lens().rectangle();
  const QPoint wc = lens().worldCentre();
  for (int y = r.top(); y < r.bottom(); ++y) {
    for (int x = r.left(); x < r.right(); ++x) {
      const QPoint want(wc.x() - 25 + (x - r.left()) / 4, wc.y() - 25 + (y - r.top()) / 4);
      ASSERT_EQ(decode(at(x, y)), want) << x << "," << y;
    }
  }
  // Where the lens was, the world shows again.
  EXPECT_EQ(decode(at(vw() / 2, vh() / 2)), QPoint(vw() / 2, vh() / 2));
}

TEST_F(MouseToolsWindowTest, TheLensFollowsEachCycleAndEachCaStep) {
  fillSurfaceWithCoordinates();
  w().dispatch(cmd::kLensOn);
  const QPoint c = lens().centre();
  const QPoint wc = lens().worldCentre();
  WorldSurface& s = m().behaviour.surface;
  auto surfaceAt = [&](QPoint p) -> uint32_t& { return s.pixels[size_t(p.y()) * s.width + p.x()]; };

  // Written straight into the surface, as nothing the window would mirror.
  // The lens is drawn when the next frame is shown; nothing but a cycle or
  // a CA step asks for it here.
  surfaceAt(wc) = 0x123456;
  EXPECT_FALSE(w().view().present());
  runStep(m());
  ASSERT_EQ(surfaceAt(wc), 0x123456u);
  EXPECT_TRUE(w().view().present());
  EXPECT_EQ(at(c.x(), c.y()), 0x123456u);

  surfaceAt(wc) = 0x654321;
  EXPECT_FALSE(w().view().present());
  stepSlice(m());
  EXPECT_TRUE(w().view().present());
  EXPECT_EQ(at(c.x(), c.y()), surfaceAt(wc) & 0xFFFFFF);
  EXPECT_NE(at(c.x(), c.y()), 0x123456u);
}

TEST_F(MouseToolsWindowTest, TheFullscreenLensEndsWhenTheWindowIsResized) {
  w().dispatch(cmd::kFullscreenLens);
  EXPECT_TRUE(lens().fullscreen());
  EXPECT_TRUE(lens().on());
  EXPECT_TRUE(checked(cmd::kFullscreenLens));
  EXPECT_TRUE(checked(cmd::kLensOn));
  EXPECT_EQ(lens().size(), QSize(vw(), vh()));
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(m().platform->lensRectangle(l, t, r, b));
  EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(QPoint(0, 0), QPoint(vw(), vh())));
  // No other tool while it fills the window.
  w().dispatch(cmd::kToolPick);
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);

  w().resize(600, 460);
  QApplication::processEvents();
  ASSERT_EQ(picture().size(), QSize(vw(), vh()));
  EXPECT_FALSE(lens().fullscreen());
  EXPECT_FALSE(checked(cmd::kFullscreenLens));
  EXPECT_TRUE(lens().on());
  EXPECT_EQ(lens().size(), QSize(200, 200));
  EXPECT_EQ(lens().centre(), QPoint(vw() / 2, vh() / 2));
  ASSERT_TRUE(m().platform->lensRectangle(l, t, r, b));
  EXPECT_EQ(l, vw() / 2 - 100);
  w().dispatch(cmd::kToolPick);
  EXPECT_EQ(w().currentTool(), cmd::kToolPick);
}

TEST_F(MouseToolsWindowTest, AFullscreenLensSwitchedOffNoLongerHoldsTheTools) {
  w().dispatch(cmd::kFullscreenLens);
  w().dispatch(cmd::kToolZap);
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);
  w().dispatch(cmd::kLensOff);
  EXPECT_TRUE(lens().fullscreen());
  EXPECT_TRUE(checked(cmd::kFullscreenLens));
  w().dispatch(cmd::kToolZap);
  EXPECT_EQ(w().currentTool(), cmd::kToolZap);
  // Lens On brings it back over the whole window, with the Lens tool.
  w().dispatch(cmd::kLensOn);
  EXPECT_TRUE(lens().on());
  EXPECT_EQ(lens().size(), QSize(vw(), vh()));
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);
  w().dispatch(cmd::kToolPick);
  EXPECT_EQ(w().currentTool(), cmd::kToolLens);
}

TEST_F(MouseToolsWindowTest, TheLensToolStaysOffOverTheStretchedCa) {
  // The fullscreen lens refuses the stretch's Pick, but the stretch then
  // switches the lens off, which gives the mouse back to Pick.
  w().dispatch(cmd::kFullscreenLens);
  w().dispatch(cmd::kStretchableCa);
  ASSERT_EQ(m().world.caStretched, 1);
  EXPECT_FALSE(lens().on());
  EXPECT_FALSE(m().platform->lensOn());
  EXPECT_EQ(w().currentTool(), cmd::kToolPick);
  w().dispatch(cmd::kToolLens);
  EXPECT_EQ(w().currentTool(), cmd::kToolPick);
  click(200, 150);
  EXPECT_FALSE(lens().on());
  EXPECT_FALSE(m().platform->lensOn());
  w().dispatch(cmd::kStretchableCa);
  ASSERT_EQ(m().world.caStretched, 0);
  w().dispatch(cmd::kToolLens);
  click(200, 150);
  EXPECT_TRUE(lens().on());
}

}  // namespace
}  // namespace tumbits
