// The pool and its per-pixel lists against a plain model of what they mean:
// each pixel holds its points in a sorted vector (nearest first, a newer point
// before older ones of the same depth), the ring frees the entry it is about
// to reuse, and the picture follows the rules of showing, covering and
// uncovering. One Rng stream drives both through long random runs on a few
// crowded pixels, with the ring shortened and lengthened on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "behaviour/depth_index.h"
#include "behaviour/stereo.h"
#include "core/rng.h"
#include "depth_lists_driver.h"
#include "fixture_3d.h"

namespace tumbits {
namespace {

using testing::Kind;
using testing::pointsOn;
using testing::started3dModel;

class ReferencePool {
 public:
  struct Entry {
    int z;
    uint8_t colourIndex;  // as stored: 0 for an edge, kThickPoint set for thickness
    uint8_t bodyMark;
    uint16_t entry;
  };

  ReferencePool(const Model& m, int left, int top, int width, int height)
      : left_(left),
        top_(top),
        width_(width),
        height_(height),
        background_(m.world.backgroundColour) {
    for (int i = 0; i < kBaseColours; ++i) base_[i] = m.behaviour.baseColors[i];
    lists_.resize(static_cast<size_t>(width) * height);
    picture_.assign(lists_.size(), background_);
    pixelOf_.assign(kTrailPoolEntries, -1);
  }

  void setLength(int length) { length_ = length; }

  void insert(int x, int y, int z, Kind kind, uint8_t colourIndex, Colour colour) {
    if (!inside(x, y)) return;
    if (at_ >= kTrailPoolEntries) at_ = 0;
    const int n = at_;
    if (full_) free(n);
    const uint8_t stored = kind == Kind::Edge    ? 0
                           : kind == Kind::Thick ? static_cast<uint8_t>((colourIndex & 0x7F) | 0x80)
                                                 : colourIndex;
    // A body mark waiting goes with the next plain point only.
    uint8_t mark = 0;
    if (kind == Kind::Point) {
      mark = markPending_;
      markPending_ = 0;
    }
    std::vector<Entry>& list = lists_[cell(x, y)];
    size_t place = 0;
    while (place < list.size() && list[place].z < z) ++place;
    const bool wasEmpty = list.empty();
    list.insert(list.begin() + static_cast<long>(place),
                Entry{z, stored, mark, static_cast<uint16_t>(n)});
    pixelOf_[n] = cell(x, y);
    if (place == 0) {
      if (kind != Kind::Edge) {
        picture_[cell(x, y)] = colour;
      } else if (!wasEmpty) {
        picture_[cell(x, y)] = background_;
      }
    }
    if (at_ + 1 >= length_) {
      at_ = 0;
      full_ = true;
    } else {
      ++at_;
    }
  }

  Colour sensed(int x, int y, int z) const {
    for (const Entry& e : lists_[cell(x, y)]) {
      if (e.z == z && e.colourIndex >= 1 && e.colourIndex <= 127) return base_[e.colourIndex & 15];
      if (e.z > z) break;
    }
    return background_;
  }

  void markNextPoint() { markPending_ = 1; }
  const std::vector<Entry>& listOn(int x, int y) const { return lists_[cell(x, y)]; }

  std::vector<uint16_t> entriesOn(int x, int y) const {
    std::vector<uint16_t> out;
    for (const Entry& e : lists_[cell(x, y)]) out.push_back(e.entry);
    return out;
  }

  Colour shown(int x, int y) const { return picture_[cell(x, y)]; }
  int at() const { return at_; }
  bool full() const { return full_; }

 private:
  bool inside(int x, int y) const {
    return x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
  }
  int cell(int x, int y) const { return (y - top_) * width_ + (x - left_); }

  void free(int n) {
    const int c = pixelOf_[n];
    if (c < 0) return;
    pixelOf_[n] = -1;
    std::vector<Entry>& list = lists_[c];
    size_t at = 0;
    while (list[at].entry != n) ++at;
    const Entry gone = list[at];
    list.erase(list.begin() + static_cast<long>(at));
    if (at != 0) return;
    if (!list.empty()) {
      picture_[c] = base_[list.front().colourIndex & 0x7F & 15];
    } else if (gone.colourIndex != 0) {
      picture_[c] = background_;
    }
  }

  int left_;
  int top_;
  int width_;
  int height_;
  Colour background_;
  Colour base_[kBaseColours] = {};
  std::vector<std::vector<Entry>> lists_;
  std::vector<Colour> picture_;
  std::vector<int> pixelOf_;
  int length_ = kTrailPoolEntries;
  uint8_t markPending_ = 0;
  int at_ = 0;
  bool full_ = false;
};

struct ReferenceRun {
  uint16_t seed;
  int left;  // the crowded patch
  int top;
  int width;
  int height;
  int depths;  // distinct depths drawn from
  int length;  // ring length at the start
};

void PrintTo(const ReferenceRun& r, std::ostream* os) {
  *os << "seed " << r.seed << ", " << r.width << "x" << r.height << " pixels at " << r.left << ","
      << r.top << ", " << r.depths << " depths, ring " << r.length;
}

class DepthListsAgainstReference : public ::testing::TestWithParam<ReferenceRun> {};

TEST_P(DepthListsAgainstReference, ListsPictureAndSensingAgreeAtEveryStep) {
  const ReferenceRun r = GetParam();
  auto m = started3dModel();
  const int worldWidth = m->world.worldWidth;
  const int worldHeight = m->world.worldHeight;
  const int z0 = 100;
  ReferencePool ref(*m, 0, 0, worldWidth, worldHeight);
  m->world.trailLength3d = static_cast<uint16_t>(r.length);
  ref.setLength(r.length);
  Rng rng;
  rng.setSeed(r.seed);
  Tumbit& t = m->slot(0);
  Tumbit& sensor = m->slot(1);
  // Every pixel a step has put a point on, looked at after every step.
  std::set<std::pair<int, int>> touched;

  auto into = [&](int x, int y, int z, Kind kind, uint8_t index, Colour c) {
    ref.insert(x, y, z, kind, index, c);
    if (x >= 0 && x < worldWidth && y >= 0 && y < worldHeight) touched.insert({x, y});
  };
  testing::RandomInsertions insert(*m, rng, {r.left, r.top, r.width, r.height, z0, r.depths}, into);

  auto check = [&](int step) {
    for (const auto& [x, y] : touched) {
      const std::vector<uint16_t> real = pointsOn(*m, x, y);
      ASSERT_EQ(real, ref.entriesOn(x, y)) << "step " << step << " at " << x << "," << y;
      ASSERT_EQ(readPixel(*m, x, y), ref.shown(x, y)) << "step " << step << " at " << x << "," << y;
      ASSERT_EQ(testing::listFault(*m, x, y), "") << "step " << step << " at " << x << "," << y;
      for (size_t i = 0; i < real.size(); ++i) {
        const TrailPoint& e = m->behaviour.trail3d.pool[real[i]];
        const ReferencePool::Entry& want = ref.listOn(x, y)[i];
        ASSERT_EQ(e.z, want.z) << "step " << step;
        ASSERT_EQ(e.colourIndex, want.colourIndex) << "step " << step;
        ASSERT_EQ(e.bodyMark, want.bodyMark) << "step " << step;
      }
      const int z = z0 + static_cast<int>(rng.below(static_cast<uint16_t>(r.depths + 1)));
      lookupPoint3d(*m, x, y, z, sensor);
      ASSERT_EQ(sensor.seenColour, ref.sensed(x, y, z)) << "step " << step << " at z " << z;
    }
    ASSERT_EQ(m->world.trailPoolIndex, ref.at()) << "step " << step;
    ASSERT_EQ(m->world.trailPoolFull != 0, ref.full()) << "step " << step;
  };

  for (int step = 0; step < 3000; ++step) {
    const uint16_t what = rng.below(100);
    if (rng.below(5) == 0) {
      // A Tumbit with a body trail is about to draw.
      m->world.bodyMarkPending = 1;
      ref.markNextPoint();
    }
    if (what < 30) {
      insert.point(t);
    } else if (what < 45) {
      insert.thick();
    } else if (what < 55) {
      insert.edge();
    } else if (what < 75) {
      insert.widthRun(8);
    } else if (what < 97) {
      insert.widthPoints(18);
    } else {
      // The ring made shorter or longer in the middle of a run: a shorter
      // ring leaves its tail of entries on their lists until the ring grows
      // over them again.
      const int length = 1 + rng.below(static_cast<uint16_t>(2 * r.length));
      m->world.trailLength3d = static_cast<uint16_t>(length);
      ref.setLength(length);
    }
    check(step);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The runs reach what they are meant to: a wrapped ring and lists of many
  // points, with runs of equal depth.
  EXPECT_TRUE(m->world.trailPoolFull);
  size_t longest = 0;
  for (const auto& [x, y] : touched) longest = std::max(longest, pointsOn(*m, x, y).size());
  EXPECT_GE(longest, 6u);
}

INSTANTIATE_TEST_SUITE_P(Runs, DepthListsAgainstReference,
                         ::testing::Values(ReferenceRun{11, 300, 200, 3, 2, 4, 60},
                                           ReferenceRun{12, 300, 200, 4, 4, 12, 200},
                                           ReferenceRun{13, 300, 200, 2, 1, 2, 40},
                                           ReferenceRun{14, 300, 200, 5, 3, 30, 500},
                                           // At the world's corner, where the widths wrap.
                                           ReferenceRun{15, 0, 0, 3, 3, 6, 120}));

// A line step's width given as a run is linked as its listed points are,
// alone and through both eyes, and a stereo point as its two insertions: two
// worlds from one start, one fed the runs and pairs and one the points, keep
// the same pool, index and picture.
class WidthRunsAsListed : public ::testing::TestWithParam<bool> {};

TEST_P(WidthRunsAsListed, SamePoolIndexAndPicture) {
  const bool stereo = GetParam();
  auto a = started3dModel();
  auto b = started3dModel();
  for (Model* m : {a.get(), b.get()}) {
    m->world.stereoView = stereo ? 1 : 0;
    m->world.trailLength3d = 700;
  }
  const World& w = a->world;
  Rng rng;
  rng.setSeed(31);
  auto same = [&](int step) {
    const Trail3dState& sa = a->behaviour.trail3d;
    const Trail3dState& sb = b->behaviour.trail3d;
    for (int i = 0; i < kTrailPoolEntries; ++i) {
      const TrailPoint& p = sa.pool[i];
      const TrailPoint& q = sb.pool[i];
      ASSERT_TRUE(p == q) << "entry " << i << " after step " << step;
    }
    const size_t cells = static_cast<size_t>(sa.indexWidth) * sa.indexHeight;
    ASSERT_TRUE(std::equal(sa.depthIndex.get(), sa.depthIndex.get() + cells, sb.depthIndex.get()))
        << "after step " << step;
    ASSERT_EQ(a->behaviour.surface.pixels, b->behaviour.surface.pixels) << "after step " << step;
    ASSERT_EQ(a->world.trailPoolIndex, b->world.trailPoolIndex);
    ASSERT_EQ(a->world.trailPoolFull, b->world.trailPoolFull);
  };
  for (int step = 0; step < 4000; ++step) {
    WidthRun run{};
    // Mostly a crowded patch; now and then the world's edges, where the
    // widths and the eyes' shifts wrap.
    if (rng.below(10) == 0) {
      run.x = rng.below(2) == 0 ? rng.below(4) : w.worldWidth - 1 - rng.below(4);
      run.y = rng.below(2) == 0 ? rng.below(4) : w.worldHeight - 1 - rng.below(4);
    } else {
      run.x = 300 + rng.below(30);
      run.y = 200 + rng.below(20);
    }
    run.alongY = rng.below(2) == 0;
    run.inner = rng.below(8);
    run.colourIndex = static_cast<uint8_t>(1 + rng.below(15));
    run.colour = a->behaviour.baseColors[run.colourIndex];
    const int z = rng.below(8) == 0 ? w.worldDepth - 1 - rng.below(3) : 100 + rng.below(10);
    if (stereo) {
      insertStereoWidthRun(*a, run, z);
      WidthPoint points[2 * kMaxWidthInner + 2];
      WidthPoint pairs[2 * (2 * kMaxWidthInner + 2)];
      const int count = widthRunPoints(b->world, run, points);
      stereoWidthPoints(*b, points, count, z, run.alongY, pairs);
      insertWidthPoints(*b, pairs, 2 * count, z);
    } else {
      insertWidthRun(*a, run, z);
      WidthPoint points[2 * kMaxWidthInner + 2];
      insertWidthPoints(*b, points, widthRunPoints(b->world, run, points), z);
    }
    if (stereo && rng.below(3) == 0) {
      // A trail point through both eyes, as plotPoint3d draws it, against
      // the two insertions it stands for; now and then at a depth outside
      // the world, where the body mark waits for the next point.
      const int px = static_cast<int>(rng.below(static_cast<uint16_t>(w.worldWidth)));
      const int py = 200 + rng.below(20);
      const int pz = rng.below(10) == 0 ? w.worldDepth : 100 + rng.below(10);
      if (rng.below(3) == 0) a->world.bodyMarkPending = b->world.bodyMarkPending = 1;
      Tumbit& ta = a->slot(0);
      Tumbit& tb = b->slot(0);
      plotPoint3d(*a, px, py, pz, 0, ta);
      Eye pair[2];
      eyes(b->world, pair);
      for (const Eye& e : pair) {
        tb.penColour = e.colourIndex;
        insertPoint(*b, stereoX(*b, px, pz, e.x), py, pz, e.colour, tb);
      }
      ASSERT_EQ(ta.penColour, tb.penColour);
      ASSERT_EQ(a->world.bodyMarkPending, b->world.bodyMarkPending);
    }
    if (rng.below(50) == 0) {
      const uint16_t length = static_cast<uint16_t>(1 + rng.below(1400));
      a->world.trailLength3d = length;
      b->world.trailLength3d = length;
    }
    if (step % 97 == 0) same(step);
    if (::testing::Test::HasFatalFailure()) return;
  }
  same(4000);
  EXPECT_TRUE(a->world.trailPoolFull);
}

INSTANTIATE_TEST_SUITE_P(Eyes, WidthRunsAsListed, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("Stereo") : std::string("Plain");
                         });

}  // namespace
}  // namespace tumbits
