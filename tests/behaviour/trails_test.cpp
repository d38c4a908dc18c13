/*
 * Checks how trails in a flat world reach the surface: single pixels and the per-colony ring that
 * limits them, thin lines, node squares, heads and body pictures. Most tests take Green from the
 * fixture, set positions and trail settings by hand, call a drawing function and read back the
 * surface pixels and the ring's state. drawTrail works from movePosition, and from olderPosition
 * for node squares, while drawHead works from position, so which of these a test sets matters.
 * Tests of what appears on the window call useRecorder first, which swaps in the platform that
 * logs pixels, bodies and copied blocks.
 */
#include "behaviour/trails.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "behaviour/sensing.h"
#include "world2d_fixture.h"

namespace tumbits {
namespace {

using testing::World2d;

using Pixels = std::vector<std::pair<int, int>>;

// Collects the pixels in the order walkLine2d visits them, so comparing the result checks the
// order as well as the set.
Pixels walk(int ax, int ay, int bx, int by) {
  Pixels p;
  walkLine2d(ax, ay, bx, by, [&](int x, int y) { p.emplace_back(x, y); });
  return p;
}

// The end pixel is left out of a line: (0, 0) to (5, 0) gives x 0 to 4. The two half-slope cases
// pin the ties, where flat and steep lines round differently, so (4, 2) and (2, 4) do not give
// mirrored pixels.
TEST(Bresenham, TieBreaksDecideThePixels) {
  struct {
    int ax, ay, bx, by;
    Pixels expected;
  } cases[] = {
      {0, 0, 5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},  // flat: steps on e >= 0
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},  // steep: steps on e > 0
      {0, 0, -2, -2, {{0, 0}, {-1, -1}}},
      {3, 3, 3, 3, {{3, 3}}},  // a zero line visits its start once
      {5, 5, 5, 2, {{5, 5}, {5, 4}, {5, 3}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(walk(c.ax, c.ay, c.bx, c.by), c.expected) << c.bx << "," << c.by;
  }
}

class Trails : public World2d {
 protected:
  // Green with a limited ring of n pixels.
  Tumbit& limitedGreen(int n) {
    // The limit flag and the pixel budget belong to the colony, not to the Tumbit, so they go into
    // the world under kGreen.
    m->world.trailLimited[kGreen] = 1;
    m->world.trailPixels[kGreen] = static_cast<uint16_t>(n);
    Tumbit& t = green();
    // Pen 3 is why the tests below expect base(3). With nodes, lines and body off, a step leaves a
    // single dot; a test turns on just what it needs through the returned reference.
    t.penColour = 3;
    t.trailNodes = 0;
    t.trailLines = 0;
    t.bodyIcon = 0;
    return t;
  }
};

// The 100th pixel fills the ring: the index wraps to 0 and the full flag is set, but nothing is
// erased yet. From then on each new entry first wipes the pixel held in the slot it takes, so the
// 101st removes (10, 20) and the 102nd removes (11, 20).
TEST_F(Trails, RingErasesTheOldestPixelOnceFull) {
  Tumbit& t = limitedGreen(100);
  const Colour c = base(3);
  for (int i = 0; i < 100; ++i) plotTrailPixel(*m, 10 + i, 20, c, t);
  EXPECT_EQ(m->world.trailRingFull[kGreen], 1);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(pixel(10 + i, 20), c);
  plotTrailPixel(*m, 10, 21, c, t);
  EXPECT_EQ(pixel(10, 20), m->world.backgroundColour);
  EXPECT_EQ(pixel(11, 20), c);
  EXPECT_EQ(pixel(10, 21), c);
  plotTrailPixel(*m, 11, 21, c, t);
  EXPECT_EQ(pixel(11, 20), m->world.backgroundColour);
}

TEST_F(Trails, AnUnchangedPixelTakesNoRingEntry) {
  Tumbit& t = limitedGreen(100);
  plotTrailPixel(*m, 5, 5, base(3), t);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 1);
  plotTrailPixel(*m, 5, 5, base(3), t);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 1);
  // ... unless a body mark waits for an entry.
  m->world.bodyMarkPending = 1;
  // Same pixel and colour as before, yet the pending mark forces an entry. It lands in slot 1,
  // carries the mark as a bit in its y, and clears the pending flag.
  plotTrailPixel(*m, 5, 5, base(3), t);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 2);
  EXPECT_EQ(m->world.bodyMarkPending, 0);
  EXPECT_TRUE(m->behaviour.trailRings[kGreen][1].y & kBodyMarkBit);
}

// With no ring entry there is nothing to carry a body mark, so the pending flag must survive all
// 50 writes.
TEST_F(Trails, PermanentTrailWritesWithoutTheRing) {
  Tumbit& t = green();
  m->world.trailLimited[kGreen] = 0;
  m->world.trailPixels[kGreen] = kPermanentTrail2d;
  m->world.bodyMarkPending = 1;
  for (int i = 0; i < 50; ++i) plotTrailPixel(*m, i, 7, base(4), t);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 0);
  EXPECT_EQ(m->world.bodyMarkPending, 1);  // not consumed
  EXPECT_EQ(pixel(0, 7), base(4));
}

TEST_F(Trails, ALoweredBudgetWrapsTheRingAtOnce) {
  Tumbit& t = limitedGreen(100);
  for (int i = 0; i < 60; ++i) plotTrailPixel(*m, i, 30, base(3), t);
  // The index stands at 60, beyond the new budget of 40. The next write therefore goes back to
  // slot 0, sets the full flag and erases (0, 30), which leaves the index at 1.
  m->world.trailPixels[kGreen] = 40;
  plotTrailPixel(*m, 0, 31, base(3), t);
  EXPECT_EQ(m->world.trailRingFull[kGreen], 1);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 1);
  EXPECT_EQ(pixel(0, 30), m->world.backgroundColour);  // entry 0 was the oldest
}

// The dot goes to movePosition, where the step began, and the head to position, where it ended.
// Each takes its own ring entry, so a budget of n pixels covers about n / 2 steps.
TEST_F(Trails, DotTrailAndHeadWriteTwoRingEntriesPerStep) {
  Tumbit& t = limitedGreen(1000);
  t.trailLines = 0;
  t.trailNodes = 0;
  t.movePosition = {100, 100, 0};
  t.position = {101, 100, 0};
  drawTrail(*m, t);
  drawHead(*m, t);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 2);
  EXPECT_EQ(pixel(100, 100), base(3));
  EXPECT_EQ(pixel(101, 100), m->world.headColour);
}

TEST_F(Trails, ThinLineVisitsTheStartAndTheNextFour) {
  Tumbit& t = limitedGreen(1000);
  t.trailLines = 1;
  t.movePosition = {100, 100, 0};
  t.candidatePosition = {105, 100, 0};
  // drawHead reads position, not candidatePosition, so the two are made equal here. The line stops
  // one short of its end at 105, which leaves that pixel for the head.
  t.position = t.candidatePosition;
  t.colourClass = 0;
  drawTrail(*m, t);
  for (int x = 100; x < 105; ++x) EXPECT_EQ(pixel(x, 100), base(3)) << x;
  EXPECT_EQ(pixel(105, 100), m->world.backgroundColour);
  drawHead(*m, t);
  EXPECT_EQ(pixel(105, 100), m->world.headColour);
}

// The line runs from 100 towards 106 and meets the wall at 103. Besides cutting the line,
// drawTrail changes the Tumbit itself: position goes back to the start of the move, the score
// drops by 1 and colourClass becomes the wall's.
TEST_F(Trails, ThinLineStopsAtAWall) {
  Tumbit& t = limitedGreen(1000);
  t.trailLines = 1;
  t.movePosition = {100, 100, 0};
  t.candidatePosition = {106, 100, 0};
  t.position = t.candidatePosition;
  t.colourClass = 0;
  writePixel(*m, 103, 100, m->world.wallColour);
  drawTrail(*m, t);
  EXPECT_EQ(pixel(101, 100), base(3));
  EXPECT_EQ(pixel(102, 100), base(3));
  // The wall pixel itself is eaten and drawn over; the rest of the line is not.
  EXPECT_EQ(pixel(103, 100), base(3));
  EXPECT_EQ(pixel(104, 100), m->world.backgroundColour);
  EXPECT_EQ(pixel(105, 100), m->world.backgroundColour);
  EXPECT_EQ(t.position, (Point3{100, 100, 0}));
  EXPECT_EQ(t.score, -1);
  EXPECT_EQ(t.colourClass, kClassWall);
}

TEST_F(Trails, LineEatsWhatItCrossesAndWrapsAtTheEdge) {
  Tumbit& t = limitedGreen(1000);
  t.trailLines = 1;
  t.movePosition = {645, 10, 0};
  // The candidate is left unwrapped, past the width of 648. The line visits 645, 646, 647, 0 and
  // 1, and leaves out 650, which is column 2. Red's pixel at 1 is thus the last one visited, and
  // the mix colour appears there but not at 0.
  t.candidatePosition = {650, 10, 0};
  t.colourClass = 0;
  writePixel(*m, 1, 10, base(5));  // Red's trail just across the edge
  drawTrail(*m, t);
  EXPECT_EQ(t.score, 1);
  EXPECT_EQ(t.ateTumbit, 2);
  EXPECT_EQ(t.colourClass, kClassOtherB);
  EXPECT_EQ(pixel(647, 10), base(3));
  EXPECT_EQ(pixel(0, 10), base(3));
  EXPECT_EQ(pixel(1, 10), m->world.yellowColour);  // Green's mix colour for Red
}

TEST_F(Trails, AMoveAcrossTheWorldDrawsNoLine) {
  Tumbit& t = limitedGreen(1000);
  t.trailLines = 1;
  t.movePosition = {2, 10, 0};
  // A span of 402 pixels draws nothing at all, not even the start pixel, so the ring index stays
  // at 0.
  t.candidatePosition = {-400, 10, 0};
  t.colourClass = 0;
  drawTrail(*m, t);
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 0);
}

TEST_F(Trails, NodeSquareLeavesWallsAloneAndDoesNotPayForThem) {
  Tumbit& t = limitedGreen(1000);
  t.trailNodes = 1;
  t.penColour = 4;
  // nodeColour holds a colour while penColour is an index. The square is drawn around
  // olderPosition in the colour kept from before, and the dot at movePosition in the current pen,
  // so the two differ in this step.
  t.nodeColour = base(3);
  t.olderPosition = {50, 50, 0};
  t.movePosition = {51, 50, 0};
  writePixel(*m, 51, 49, m->world.wallColour);
  drawTrail(*m, t);
  EXPECT_EQ(pixel(51, 49), m->world.wallColour);
  EXPECT_EQ(t.score, 0);
  int drawn = 0;
  for (int y = 49; y <= 51; ++y) {
    for (int x = 49; x <= 51; ++x) {
      if (pixel(x, y) == base(3)) ++drawn;
    }
  }
  // 8 outline pixels less the wall, less the dot of this step at (51, 50);
  // the centre is untouched.
  EXPECT_EQ(drawn, 6);
  EXPECT_EQ(pixel(51, 50), base(4));
  EXPECT_EQ(pixel(50, 50), m->world.backgroundColour);
  // The next square takes this cycle's pen.
  EXPECT_EQ(t.nodeColour, base(4));
  EXPECT_EQ(t.trailColour, 4);
}

TEST_F(Trails, NodeSquareWrapsAroundTheCorner) {
  Tumbit& t = limitedGreen(1000);
  // Size 2 around (0, 0) spans x 646 to 2 and y 310 to 2. The outline of that 5 by 5 square is 25
  // - 9 = 16 pixels, each with its own ring entry.
  t.trailNodes = 2;
  t.nodeColour = base(3);
  t.olderPosition = {0, 0, 0};
  drawNodeSquare(*m, t);
  EXPECT_EQ(pixel(646, 310), base(3));
  EXPECT_EQ(pixel(2, 2), base(3));
  EXPECT_EQ(pixel(0, 310), base(3));
  EXPECT_EQ(m->world.trailRingIndex[kGreen], 16);
}

// The values in lastAte are relative to the eater's colony: 2 means Blue for Red here, but the
// ateTumbit of 2 in the line test above means Red for Green. A value of 0 gives the plain pen
// colour again.
TEST_F(Trails, MixColoursAfterEatingAnotherColony) {
  Tumbit& t = red();
  t.trailNodes = 0;
  m->world.trailLimited[kRed] = 0;
  t.penColour = 5;
  t.trailLines = 0;
  t.movePosition = {20, 20, 0};
  t.lastAte = 1;  // ate Green, its other colony A
  drawTrail(*m, t);
  EXPECT_EQ(pixel(20, 20), m->world.yellowColour);
  t.movePosition = {21, 20, 0};
  t.lastAte = 2;  // ate Blue, its other colony B
  drawTrail(*m, t);
  EXPECT_EQ(pixel(21, 20), m->world.magentaColour);
  t.movePosition = {22, 20, 0};
  t.ateTumbit = 0;
  t.lastAte = 0;
  drawTrail(*m, t);
  EXPECT_EQ(pixel(22, 20), base(5));
}

TEST_F(Trails, WritesAreMirroredAtTheWindowPointButNotUnderTheLens) {
  useRecorder();
  // A window point is the world point less the origin, with the world's size added when that is
  // negative: (610, 20) lands at (10, 10), and (5, 5) at (53, 307).
  m->world.viewOriginX = 600;
  m->world.viewOriginY = 10;
  writePixel(*m, 610, 20, base(3));
  EXPECT_EQ(recorder.lastX, 10);
  EXPECT_EQ(recorder.lastY, 10);
  writePixel(*m, 5, 5, base(3));  // left of the origin: beyond the world's right edge
  EXPECT_EQ(recorder.lastX, 5 + 648 - 600);
  EXPECT_EQ(recorder.lastY, 5 + 312 - 10);
  recorder.lens = true;
  recorder.lensLeft = 0;
  recorder.lensTop = 0;
  recorder.lensRight = 100;
  recorder.lensBottom = 100;
  // The recorder has already counted the two writes above, so the lens checks compare against this
  // count.
  const int before = recorder.pixels;
  writePixel(*m, 620, 30, base(3));  // window (20, 20): inside
  EXPECT_EQ(recorder.pixels, before);
  EXPECT_EQ(pixel(620, 30), base(3));  // the surface has it all the same
  writePixel(*m, 600, 30, base(3));    // window (0, 20): on the edge, not inside
  EXPECT_EQ(recorder.pixels, before + 1);
}

TEST_F(Trails, BodyPicturesAndTheirErasure) {
  useRecorder();
  Tumbit& t = green();
  // The selected Tumbit gets a mark even without a body, so the selection is moved to Red to let
  // Green's first draw show nothing.
  m->world.selectedTumbit = red().slot;
  t.bodyIcon = 0;
  drawBody(*m, t);
  EXPECT_EQ(recorder.bodies, 0);
  t.bodyIcon = 1;
  t.movePosition = {100, 100, 0};
  drawBody(*m, t);
  EXPECT_EQ(recorder.bodies, 1);
  EXPECT_EQ(recorder.lastBody, t.iconIndex);
  // The picture is 20 by 16 and centred on movePosition: 100 - 10 = 90 and 100 - 8 = 92.
  EXPECT_EQ(recorder.lastX, 90);
  EXPECT_EQ(recorder.lastY, 92);
  EXPECT_EQ(t.bodyShown, 1);
  drawBody(*m, t);  // already shown: a Single Body is not drawn twice
  EXPECT_EQ(recorder.bodies, 1);
  // eraseBody works from olderPosition, the place a body drawn in the previous step would have, so
  // it is set to where the picture was drawn.
  t.olderPosition = t.movePosition;
  eraseBody(*m, t);
  EXPECT_EQ(t.bodyShown, 0);
  ASSERT_EQ(recorder.blocks.size(), 1u);
  EXPECT_EQ(recorder.blocks[0].wx, 90);
  EXPECT_EQ(recorder.blocks[0].w, 20);
  EXPECT_EQ(recorder.blocks[0].h, 16);
  // The selected Tumbit shows the mark even without a body.
  Tumbit& r = red();
  r.bodyIcon = 0;
  drawBody(*m, r);
  EXPECT_EQ(recorder.lastBody, 27);
}

// At (100, 100) the picture covers x 90 to 110 and y 92 to 108, which cuts into the lens.
// bodyShown must stay 0 then, since a set flag would keep a Single Body from being drawn later.
TEST_F(Trails, BodyOverlappingTheLensIsNotDrawn) {
  useRecorder();
  recorder.lens = true;
  recorder.lensLeft = 95;
  recorder.lensTop = 95;
  recorder.lensRight = 200;
  recorder.lensBottom = 200;
  Tumbit& t = green();
  t.bodyIcon = 1;
  t.movePosition = {100, 100, 0};
  drawBody(*m, t);
  EXPECT_EQ(recorder.bodies, 0);
  EXPECT_EQ(t.bodyShown, 0);
  t.movePosition = {75, 80, 0};  // right edge at 85: clear of the lens
  drawBody(*m, t);
  EXPECT_EQ(recorder.bodies, 1);
}

TEST_F(Trails, BodyAreaAcrossTheCornerIsCopiedInFourPieces) {
  useRecorder();
  repaintBodyArea(*m, 645, 310);
  ASSERT_EQ(recorder.blocks.size(), 4u);
  // left 635, top 302: 13 columns and 10 rows before the edges.
  EXPECT_EQ(recorder.blocks[0].w, 13);
  EXPECT_EQ(recorder.blocks[0].h, 10);
  // Window positions run on past the edge without wrapping: this piece starts at 648 and the third
  // at y 312. The order is the corner piece, the one beside it, the one below it, then the one
  // across both edges.
  EXPECT_EQ(recorder.blocks[1].wx, 635 + 13);
  EXPECT_EQ(recorder.blocks[1].w, 7);
  EXPECT_EQ(recorder.blocks[2].wy, 302 + 10);
  EXPECT_EQ(recorder.blocks[2].h, 6);
  EXPECT_EQ(recorder.blocks[3].w, 7);
  EXPECT_EQ(recorder.blocks[3].h, 6);
  recorder.blocks.clear();
  repaintBodyArea(*m, 3, 100);  // left -7 wraps to 641: two pieces
  ASSERT_EQ(recorder.blocks.size(), 2u);
  EXPECT_EQ(recorder.blocks[0].wx, 641);
  EXPECT_EQ(recorder.blocks[0].w, 7);
  EXPECT_EQ(recorder.blocks[1].w, 13);
}

// The ring of 4 takes the marked trail pixel in slot 0 and the head in slot 1. Two more pixels
// fill it without erasing, and the third reuses slot 0. The mark in that entry makes the body area
// around (200, 200) be repainted, although bodyIcon is 0 by then.
TEST_F(Trails, BodyTrailPictureGoesWhenItsMarkedPixelIsErased) {
  useRecorder();
  Tumbit& t = limitedGreen(4);
  t.bodyIcon = 2;
  t.trailLines = 0;
  t.movePosition = {200, 200, 0};
  t.position = {201, 200, 0};
  drawTrail(*m, t);  // the trail pixel takes the mark
  drawHead(*m, t);
  EXPECT_TRUE(m->behaviour.trailRings[kGreen][0].y & kBodyMarkBit);
  EXPECT_FALSE(m->behaviour.trailRings[kGreen][1].y & kBodyMarkBit);
  recorder.blocks.clear();
  t.bodyIcon = 0;
  for (int i = 0; i < 2; ++i) plotTrailPixel(*m, 10 + i, 10, base(3), t);
  EXPECT_TRUE(recorder.blocks.empty());
  plotTrailPixel(*m, 12, 10, base(3), t);  // erases entry 0, the marked one
  ASSERT_FALSE(recorder.blocks.empty());
  EXPECT_EQ(recorder.blocks[0].wx, 190);
  EXPECT_EQ(recorder.blocks[0].wy, 192);
  EXPECT_EQ(pixel(200, 200), m->world.backgroundColour);
}

}  // namespace
}  // namespace tumbits
