/*
 * Checks the arithmetic of a view onto a world whose edges join. scrollTarget turns a scroll
 * request into a new origin, scrollShift tells how far the contents move to get there, and
 * viewPieces cuts the client area into the rectangles to copy. The numbers use a world 648 wide
 * and, for the pieces, 480 high.
 */
#include "ui/view_geometry.h"

#include <gtest/gtest.h>

namespace tumbits {
namespace {

// One scroll request from origin old; thumb counts only for ThumbRelease, as the tracking row
// shows.
struct ScrollCase {
  const char* name;
  int old;
  ScrollRequest request;
  int thumb;
  int target;
  int shift;  // positive: the contents move right
};

TEST(ScrollTargetTest, LinePageAndThumbOnTheTorus) {
  const ScrollCase cases[] = {
      {"line right wraps past the end", 620, ScrollRequest::LineForward, 0, 12, -40},
      {"page left wraps below zero", 0, ScrollRequest::PageBack, 0, 486, 162},
      {"line left", 100, ScrollRequest::LineBack, 0, 60, 40},
      {"page right", 100, ScrollRequest::PageForward, 0, 262, -162},
      {"thumb release at the current position", 300, ScrollRequest::ThumbRelease, 300, 300, 0},
      {"thumb release far away takes the short way", 10, ScrollRequest::ThumbRelease, 600, 600, 58},
      {"tracking changes nothing", 200, ScrollRequest::Other, 400, 200, 0},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Positions wrap at 648: a line from 620 gives 660 - 648 = 12. The shift takes the shorter way
    // round: from 10 to 600 it is 10 - 600 + 648 = 58, not -590.
    const int p = scrollTarget(c.old, 648, c.request, c.thumb);
    EXPECT_EQ(p, c.target);
    EXPECT_EQ(scrollShift(c.old, p, 648), c.shift);
  }
}

TEST(ViewPiecesTest, OriginZeroIsOneCopy) {
  // The arguments are the origin, the world size and the client size. 500 x 300 fits from the
  // origin without crossing an edge.
  const ViewPieces v = viewPieces(0, 0, 648, 480, 500, 300);
  ASSERT_EQ(v.count, 1);
  EXPECT_EQ(v.pieces[0].width, 500);
  EXPECT_EQ(v.pieces[0].height, 300);
  EXPECT_EQ(v.pieces[0].sourceX, 0);
}

TEST(ViewPiecesTest, OriginAt600ShowsTheRightEdgeThenTheLeft) {
  const ViewPieces v = viewPieces(600, 0, 648, 480, 500, 300);
  ASSERT_EQ(v.count, 4);
  // Columns 600..647 at the client's left, then 0..451.
  EXPECT_EQ(v.pieces[0].sourceX, 600);
  EXPECT_EQ(v.pieces[0].destX, 0);
  EXPECT_EQ(v.pieces[0].width, 48);
  EXPECT_EQ(v.pieces[0].height, 300);
  EXPECT_EQ(v.pieces[1].sourceX, 0);
  EXPECT_EQ(v.pieces[1].destX, 48);
  EXPECT_EQ(v.pieces[1].width, 452);
  // ry = 480 exceeds the client height: the bottom pieces draw nothing.
  EXPECT_EQ(v.pieces[2].height, 0);
  EXPECT_EQ(v.pieces[3].height, 0);
}

TEST(ViewPiecesTest, BothAxesWrapInFourPieces) {
  const ViewPieces v = viewPieces(600, 450, 648, 480, 100, 100);
  // The pieces run top left, top right, bottom left, bottom right. The first is 648 - 600 = 48 by
  // 480 - 450 = 30, which leaves 52 columns and 70 rows for the others.
  ASSERT_EQ(v.count, 4);
  EXPECT_EQ(v.pieces[0].width, 48);
  EXPECT_EQ(v.pieces[0].height, 30);
  EXPECT_EQ(v.pieces[1].width, 52);
  EXPECT_EQ(v.pieces[2].height, 70);
  EXPECT_EQ(v.pieces[3].destX, 48);
  EXPECT_EQ(v.pieces[3].destY, 30);
  EXPECT_EQ(v.pieces[3].width, 52);
  EXPECT_EQ(v.pieces[3].height, 70);
}

}  // namespace
}  // namespace tumbits
