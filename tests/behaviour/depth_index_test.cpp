#include "behaviour/depth_index.h"

#include <gtest/gtest.h>

#include <set>

#include "commands/start_up.h"
#include "commands/undo_history.h"
#include "fixture_3d.h"

namespace tumbits {
namespace {

using testing::kScreen648;
using testing::kScreenFullHd;
using testing::kScreenWide;
using testing::pointsOn;
using testing::poolEntry;
using testing::started3dModel;

constexpr uint8_t kRedBright = 5;
constexpr uint8_t kBlueBright = 7;

class DepthIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { m = started3dModel(); }

  Colour base(uint8_t i) const { return m->behaviour.baseColors[i]; }

  // A trail point drawn in the base colour of the pen index.
  void plant(int x, int y, int z, uint8_t pen) {
    Tumbit& t = m->slot(0);
    t.penColour = pen;
    insertPoint(*m, x, y, z, base(pen), t);
  }

  Colour sensed(int x, int y, int z) {
    Tumbit& t = m->slot(1);
    lookupPoint3d(*m, x, y, z, t);
    return t.seenColour;
  }

  std::unique_ptr<Model> m;
};

// Two points on one pixel: the nearer one shows whichever came first, and when
// a point expires the pixel shows what lies behind it, if anything.
struct TwoPointsCase {
  int firstZ;
  int secondZ;
};

class TwoPointsOnePixel : public DepthIndexTest,
                          public ::testing::WithParamInterface<TwoPointsCase> {};

TEST_P(TwoPointsOnePixel, FrontShowsThenBackIsUncovered) {
  const TwoPointsCase c = GetParam();
  m->world.trailLength3d = 2;
  // The point at z 40 is Blue, the one at 100 Red.
  auto penFor = [](int z) { return z == 40 ? kBlueBright : kRedBright; };
  plant(10, 10, c.firstZ, penFor(c.firstZ));
  plant(10, 10, c.secondZ, penFor(c.secondZ));
  EXPECT_EQ(readPixel(*m, 10, 10), base(kBlueBright));
  ASSERT_EQ(pointsOn(*m, 10, 10).size(), 2u);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 10, 10)[0]).z, 40);

  // The ring is full: the next point elsewhere frees the first one.
  plant(200, 200, 5, kRedBright);
  const Colour afterFirstExpiry = c.firstZ == 40 ? base(kRedBright) : base(kBlueBright);
  EXPECT_EQ(readPixel(*m, 10, 10), afterFirstExpiry);
  ASSERT_EQ(pointsOn(*m, 10, 10).size(), 1u);
  EXPECT_EQ(poolEntry(*m, pointsOn(*m, 10, 10)[0]).z, c.secondZ);

  plant(201, 200, 5, kRedBright);
  EXPECT_EQ(readPixel(*m, 10, 10), m->world.backgroundColour);
  EXPECT_TRUE(pointsOn(*m, 10, 10).empty());
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TwoPointsOnePixel,
                         ::testing::Values(TwoPointsCase{100, 40}, TwoPointsCase{40, 100}));

TEST_F(DepthIndexTest, ListsStaySortedByDepthAndEqualDepthGoesInFront) {
  plant(5, 5, 30, kRedBright);
  plant(5, 5, 10, kRedBright);
  plant(5, 5, 20, kBlueBright);
  plant(5, 5, 50, kBlueBright);
  plant(5, 5, 20, kRedBright);
  std::vector<int> depths;
  for (uint16_t p : pointsOn(*m, 5, 5)) depths.push_back(poolEntry(*m, p).z);
  EXPECT_EQ(depths, (std::vector<int>{10, 20, 20, 30, 50}));
  // The later 20 goes after the last point nearer than 20, so before the
  // earlier one.
  EXPECT_EQ(pointsOn(*m, 5, 5)[1], 4);
  // A point at the depth of the nearest becomes the nearest.
  plant(5, 5, 10, kBlueBright);
  EXPECT_EQ(pointsOn(*m, 5, 5)[0], 5);
  EXPECT_EQ(readPixel(*m, 5, 5), base(kBlueBright));
}

// Worked by hand: five points on one pixel, two of them at the same depth,
// freed oldest first by points put elsewhere. Each free of the pixel's
// nearest point shows the nearest of those left, the later of two at equal
// depth; a free behind it changes nothing.
TEST_F(DepthIndexTest, FreeingTheNearestShowsTheNextNearestAndTheLaterOfEqualDepths) {
  m->world.trailLength3d = 5;
  plant(7, 7, 10, 3);             // entry 0, the nearest
  plant(7, 7, 30, 4);             // 1
  plant(7, 7, 20, 6);             // 2
  plant(7, 7, 20, 8);             // 3: in front of entry 2
  insertEdgePoint(*m, 7, 7, 40);  // 4
  EXPECT_EQ(readPixel(*m, 7, 7), base(3));
  EXPECT_EQ(sensed(7, 7, 20), base(8));

  struct Step {
    const char* freed;
    Colour shown;
  };
  const Step steps[] = {
      {"entry 0 at 10, the nearest: the later 20 shows", base(8)},
      {"entry 1 at 30, behind", base(8)},
      {"entry 2, the earlier 20, behind its twin", base(8)},
      {"entry 3, the later 20: the edge at 40 shows the background", m->world.backgroundColour},
  };
  int x = 100;
  for (const Step& s : steps) {
    plant(x++, 100, 5, kRedBright);
    EXPECT_EQ(readPixel(*m, 7, 7), s.shown) << s.freed;
  }
  EXPECT_EQ(sensed(7, 7, 20), m->world.backgroundColour);
  // The edge point alone was never drawn; freeing it leaves the picture.
  writePixel(*m, 7, 7, base(kBlueBright));
  plant(x, 100, 5, kRedBright);
  EXPECT_TRUE(pointsOn(*m, 7, 7).empty());
  EXPECT_EQ(readPixel(*m, 7, 7), base(kBlueBright));
}

TEST_F(DepthIndexTest, SensesOnlyTheExactDepth) {
  plant(10, 10, 50, kRedBright);
  EXPECT_EQ(sensed(10, 10, 50), base(kRedBright));
  EXPECT_EQ(sensed(10, 10, 51), m->world.backgroundColour);
  EXPECT_EQ(sensed(10, 10, 49), m->world.backgroundColour);
  EXPECT_EQ(sensed(11, 10, 50), m->world.backgroundColour);
}

TEST_F(DepthIndexTest, ThickAndEdgePointsAreNeverSensedButHideWhatIsBehind) {
  plant(20, 20, 60, kRedBright);
  insertThickPoint(*m, 20, 20, 30, base(kBlueBright), kBlueBright);
  EXPECT_EQ(readPixel(*m, 20, 20), base(kBlueBright));
  EXPECT_EQ(sensed(20, 20, 30), m->world.backgroundColour);
  // Behind a point that is not sensed, the walk goes on.
  EXPECT_EQ(sensed(20, 20, 60), base(kRedBright));

  insertEdgePoint(*m, 20, 20, 10);
  EXPECT_EQ(readPixel(*m, 20, 20), m->world.backgroundColour);
  EXPECT_EQ(sensed(20, 20, 10), m->world.backgroundColour);
  EXPECT_EQ(sensed(20, 20, 60), base(kRedBright));

  // An edge starting an empty list is recorded but draws nothing; a point
  // behind it is then hidden.
  writePixel(*m, 30, 30, base(kRedBright));
  insertEdgePoint(*m, 30, 30, 10);
  EXPECT_EQ(readPixel(*m, 30, 30), base(kRedBright));
  plant(31, 30, 10, kRedBright);
  EXPECT_EQ(pointsOn(*m, 30, 30).size(), 1u);
  plant(30, 30, 70, kBlueBright);
  EXPECT_EQ(readPixel(*m, 30, 30), base(kRedBright));
  EXPECT_EQ(pointsOn(*m, 30, 30).size(), 2u);
}

// A crowded pixel holding runs of one depth that mix sensed, thickness and
// edge points, looked up at every depth from before its nearest point to
// past its last: a depth near the front is reached from the front of the
// list, one near the back from its back, and either way the newest sensed
// point of that depth is found (worked out by hand from the insertion
// order below: at one depth a newer point lies in front of older ones).
TEST_F(DepthIndexTest, LookupFindsTheNewestSensedPointOfTheDepthFromEitherEnd) {
  const int x = 40;
  const int y = 44;
  // Oldest first.
  plant(x, y, 5, 3);
  plant(x, y, 5, 4);
  insertThickPoint(*m, x, y, 5, base(6), 6);
  plant(x, y, 9, 7);
  insertThickPoint(*m, x, y, 9, base(8), 8);
  plant(x, y, 12, 9);
  insertEdgePoint(*m, x, y, 12);
  plant(x, y, 15, 12);
  insertThickPoint(*m, x, y, 15, base(13), 13);
  plant(x, y, 20, 10);
  plant(x, y, 20, 11);
  ASSERT_EQ(pointsOn(*m, x, y).size(), 11u);

  const Colour none = m->world.backgroundColour;
  struct Case {
    int z;
    Colour seen;
  };
  const Case cases[] = {
      {4, none},      {5, base(4)}, {6, none},     {8, none},      {9, base(7)},
      {10, none},     {11, none},   {12, base(9)}, {13, none},     {14, none},
      {15, base(12)}, {16, none},   {19, none},    {20, base(11)}, {21, none},
  };
  for (const Case& c : cases) EXPECT_EQ(sensed(x, y, c.z), c.seen) << "z " << c.z;
}

TEST_F(DepthIndexTest, PermanentTrailDrawsButKeepsNothing) {
  m->world.trailLimited3d = 0;
  m->world.trailLength3d = kPermanentTrail3d;
  plant(40, 40, 100, kRedBright);
  plant(40, 40, 200, kBlueBright);
  // Drawn directly, the later point covers the earlier whatever its depth.
  EXPECT_EQ(readPixel(*m, 40, 40), base(kBlueBright));
  EXPECT_TRUE(pointsOn(*m, 40, 40).empty());
  EXPECT_EQ(sensed(40, 40, 100), m->world.backgroundColour);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  insertEdgePoint(*m, 40, 40, 0);
  EXPECT_EQ(readPixel(*m, 40, 40), m->world.backgroundColour);
}

TEST_F(DepthIndexTest, BodyMarkGoesWithThePointThatTookIt) {
  m->world.bodyMarkPending = 1;
  insertThickPoint(*m, 50, 50, 10, base(kRedBright), kRedBright);
  EXPECT_EQ(m->world.bodyMarkPending, 1);
  plant(51, 50, 10, kRedBright);
  EXPECT_EQ(m->world.bodyMarkPending, 0);
  EXPECT_EQ(poolEntry(*m, 0).bodyMark, 0);
  EXPECT_NE(poolEntry(*m, 1).bodyMark, 0);
}

TEST_F(DepthIndexTest, RingWrapsAtTheLengthInUse) {
  m->world.trailLength3d = 3;
  for (int i = 0; i < 3; ++i) plant(60 + i, 60, 10, kRedBright);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  EXPECT_EQ(m->world.trailPoolFull, 1);
  // Each further point erases the oldest one still remembered.
  plant(70, 60, 10, kRedBright);
  EXPECT_EQ(readPixel(*m, 60, 60), m->world.backgroundColour);
  EXPECT_EQ(readPixel(*m, 61, 60), base(kRedBright));
  EXPECT_EQ(m->world.trailPoolIndex, 1);
}

// A budget of 0 (the randomizer can roll it) or one shortened below the ring
// position must not let the position run past the pool.
TEST_F(DepthIndexTest, ShortenedOrZeroLengthNeverRunsPastThePool) {
  m->world.trailLength3d = 10;
  for (int i = 0; i < 8; ++i) plant(80 + i, 80, 10, kRedBright);
  m->world.trailLength3d = 4;
  plant(90, 80, 10, kRedBright);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  EXPECT_EQ(m->world.trailPoolFull, 1);
  // Entries beyond the shortened ring stay on their pixels.
  EXPECT_EQ(readPixel(*m, 87, 80), base(kRedBright));

  m->world.trailLength3d = 0;
  plant(91, 80, 10, kRedBright);
  plant(92, 80, 10, kRedBright);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  EXPECT_EQ(readPixel(*m, 91, 80), m->world.backgroundColour);
  EXPECT_EQ(readPixel(*m, 92, 80), base(kRedBright));
}

TEST_F(DepthIndexTest, ClearWorldForgetsEveryPoint) {
  m->world.trailLength3d = 2;
  plant(100, 100, 10, kRedBright);
  plant(100, 100, 20, kBlueBright);
  clearWorld(*m);
  EXPECT_TRUE(pointsOn(*m, 100, 100).empty());
  EXPECT_EQ(sensed(100, 100, 10), m->world.backgroundColour);
  EXPECT_EQ(m->world.trailPoolIndex, 0);
  EXPECT_EQ(m->world.trailPoolFull, 0);
  // The ring fills again from entry 0 without freeing the forgotten points.
  plant(100, 100, 30, kBlueBright);
  EXPECT_EQ(pointsOn(*m, 100, 100), (std::vector<uint16_t>{0}));
}

TEST(DepthIndexBuffers, ExistOnlyIn3dAndStartEmpty) {
  auto m = started3dModel();
  ASSERT_TRUE(m->behaviour.trail3d.pool);
  ASSERT_TRUE(m->behaviour.trail3d.depthIndex);
  EXPECT_EQ(m->behaviour.trail3d.indexWidth, 648);
  EXPECT_EQ(m->behaviour.trail3d.indexHeight, 480);
  m->world.threeD = 0;
  rebuild3dBuffers(*m);
  EXPECT_FALSE(m->behaviour.trail3d.pool);
  EXPECT_FALSE(m->behaviour.trail3d.depthIndex);
  // Back in 3D without a clear, even with the old ring marked full: the fresh
  // index is empty and freeing the fresh entries disturbs nothing.
  m->world.threeD = 1;
  m->world.trailPoolFull = 1;
  rebuild3dBuffers(*m);
  EXPECT_TRUE(pointsOn(*m, 0, 0).empty());
  Tumbit& t = m->slot(0);
  t.penColour = kRedBright;
  insertPoint(*m, 0, 0, 5, m->behaviour.baseColors[kRedBright], t);
  insertPoint(*m, 0, 0, 9, m->behaviour.baseColors[kRedBright], t);
  EXPECT_EQ(pointsOn(*m, 0, 0).size(), 2u);
}

// The packed entry of old kept x and z in 11 bits and y in 10; a full-HD
// world (1944 x 1104) and a wider one (2568 x 1464) need every coordinate
// kept exactly.
struct LargeWorldCase {
  ScreenMetrics screen;
  int width;
  int height;
};

class LargeWorld : public ::testing::TestWithParam<LargeWorldCase> {};

TEST_P(LargeWorld, FarCornersAreStoredSensedAndErasedExactly) {
  const LargeWorldCase c = GetParam();
  auto m = started3dModel(c.screen);
  ASSERT_EQ(m->world.worldWidth, c.width);
  ASSERT_EQ(m->world.worldHeight, c.height);
  const int maxX = c.width - 1;
  const int maxY = c.height - 1;
  const int maxZ = m->world.maxZ;
  const Colour red = m->behaviour.baseColors[kRedBright];
  Tumbit& t = m->slot(0);
  t.penColour = kRedBright;
  m->world.trailLength3d = 3;

  const Point3 far{static_cast<int16_t>(maxX), static_cast<int16_t>(maxY),
                   static_cast<int16_t>(maxZ)};
  insertPoint(*m, far.x, far.y, far.z, red, t);
  insertPoint(*m, 1000, 1050, 1090, red, t);
  insertPoint(*m, 5, 5, 5, red, t);

  EXPECT_EQ(poolEntry(*m, 0).x, far.x);
  EXPECT_EQ(poolEntry(*m, 0).y, far.y);
  EXPECT_EQ(poolEntry(*m, 0).z, far.z);
  lookupPoint3d(*m, far.x, far.y, far.z, t);
  EXPECT_EQ(t.seenColour, red);
  lookupPoint3d(*m, 1000, 1050, 1090, t);
  EXPECT_EQ(t.seenColour, red);
  // Nothing at the place a 11/10-bit packing would have folded them to.
  const int foldedY = far.y & 1023;
  EXPECT_TRUE(pointsOn(*m, far.x & 2047, foldedY).empty());
  EXPECT_EQ(readPixel(*m, far.x & 2047, foldedY), m->world.backgroundColour);

  // Expiring the far corner erases exactly that pixel.
  insertPoint(*m, 6, 5, 5, red, t);
  EXPECT_EQ(readPixel(*m, far.x, far.y), m->world.backgroundColour);
  EXPECT_TRUE(pointsOn(*m, far.x, far.y).empty());
  EXPECT_EQ(readPixel(*m, 1000, 1050), red);
  EXPECT_EQ(pointsOn(*m, 1000, 1050).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Screens, LargeWorld,
                         ::testing::Values(LargeWorldCase{kScreenFullHd, 1944, 1104},
                                           LargeWorldCase{kScreenWide, 2568, 1464}));

// After a long 3D run in a full-HD world every pixel's list is linked both
// ways and knows its nearest point, every remembered entry is on exactly one
// list, and the picture shows an uncovered pixel as the background.
TEST(DepthIndexRun, FullHdRunKeepsEveryListLinkedAndComplete) {
  auto m = started3dModel(kScreenFullHd, 77);
  m->world.trailLength3d = 5000;
  for (int i = 0; i < m->world.population; ++i) m->atOrder(i).trailLines = 3;
  for (int i = 0; i < 400; ++i) runStep(*m);
  ASSERT_EQ(m->world.trailPoolFull, 1);

  const Trail3dState& s = m->behaviour.trail3d;
  std::set<uint16_t> seen;
  for (int y = 0; y < s.indexHeight; ++y) {
    for (int x = 0; x < s.indexWidth; ++x) {
      const auto points = pointsOn(*m, x, y);
      ASSERT_EQ(testing::listFault(*m, x, y), "") << x << "," << y;
      for (uint16_t p : points) {
        ASSERT_TRUE(seen.insert(p).second) << "entry " << p << " on two lists";
      }
      // An uncovered pixel, or one whose nearest point is an edge, shows the
      // background; any other nearest point shows a colour.
      if (points.empty() || s.pool[points[0]].colourIndex == 0) {
        ASSERT_EQ(readPixel(*m, x, y), m->world.backgroundColour) << x << "," << y;
      } else {
        ASSERT_NE(readPixel(*m, x, y), m->world.backgroundColour) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(seen.size(), 5000u);
  for (uint16_t p : seen) EXPECT_LT(p, 5000);
  // Nothing outside the ring in use is on a list.
  for (int p = 5000; p < kTrailPoolEntries; ++p) ASSERT_EQ(s.pool[p].farther, kOffList);
}

// A lookup that finds nothing on a crowded pixel keeps the depths found
// there, and later points add theirs; an undo that puts older points back
// must not leave those kept depths standing in for the restored list.
TEST_F(DepthIndexTest, CrowdedPixelLookupsStayExactAcrossRingAndUndo) {
  m->world.trailLength3d = 64;
  for (int z = 200; z < 240; ++z) plant(5, 5, z, kRedBright);
  UndoHistory history(*m);
  history.take(*m);
  // 30 more fill the ring of 64, freeing the six oldest (200 to 205).
  for (int z = 300; z < 330; ++z) plant(5, 5, z, kBlueBright);
  ASSERT_EQ(pointsOn(*m, 5, 5).size(), 64u);
  const Colour none = m->world.backgroundColour;
  // Misses walk all 64 points; hits find their own colour.
  EXPECT_EQ(sensed(5, 5, 250), none);
  EXPECT_EQ(sensed(5, 5, 203), none);
  EXPECT_EQ(sensed(5, 5, 206), base(kRedBright));
  EXPECT_EQ(sensed(5, 5, 329), base(kBlueBright));
  EXPECT_EQ(sensed(5, 5, 330), none);
  // A point put on the pixel after a miss is found at once.
  plant(5, 5, 250, kBlueBright);
  EXPECT_EQ(sensed(5, 5, 250), base(kBlueBright));
  EXPECT_EQ(sensed(5, 5, 206), none);  // freed by that point
  ASSERT_TRUE(history.undo(*m));
  ASSERT_EQ(pointsOn(*m, 5, 5).size(), 40u);
  EXPECT_EQ(sensed(5, 5, 200), base(kRedBright));
  EXPECT_EQ(sensed(5, 5, 239), base(kRedBright));
  EXPECT_EQ(sensed(5, 5, 250), none);
  EXPECT_EQ(sensed(5, 5, 300), none);
}

}  // namespace
}  // namespace tumbits
