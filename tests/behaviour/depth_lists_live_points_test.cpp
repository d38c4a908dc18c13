// The pool against the plainest model of what it means: a flat list of the
// live points, each with the time it was put down. A pixel shows its nearest
// point (the smallest z, the latest put down of equal ones), a lookup finds
// the latest sensed point at exactly its depth, and the ring frees the entry
// it is about to reuse. Nothing in the model is ordered, so it cannot share a
// mistake with a list kept in any order. One Rng stream drives both through
// insertions of every kind, ring wraps, shortened and lengthened rings,
// clears and lookups; the picture, the lookups and the lists are compared
// after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "behaviour/depth_index.h"
#include "core/rng.h"
#include "depth_lists_driver.h"
#include "fixture_3d.h"

namespace tumbits {
namespace {

using testing::Kind;
using testing::listFault;
using testing::pointsOn;
using testing::started3dModel;

class LivePoints {
 public:
  struct Live {
    int x;
    int y;
    int z;
    uint8_t colourIndex;  // as stored: 0 for an edge, 0x80 set for thickness
    uint8_t bodyMark;
    uint64_t when;
  };

  explicit LivePoints(const Model& m)
      : width_(m.world.worldWidth),
        height_(m.world.worldHeight),
        background_(m.world.backgroundColour) {
    for (int i = 0; i < kBaseColours; ++i) base_[i] = m.behaviour.baseColors[i];
    picture_.assign(static_cast<size_t>(width_) * height_, background_);
    entries_.resize(kTrailPoolEntries);
  }

  void setLength(int length) { length_ = length; }
  void markNextPoint() { markPending_ = 1; }

  void insert(int x, int y, int z, Kind kind, uint8_t colourIndex, Colour colour) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    if (at_ >= kTrailPoolEntries) at_ = 0;
    const int n = at_;
    if (full_) free(n);
    const std::optional<Live> before = nearest(x, y);
    uint8_t mark = 0;
    if (kind == Kind::Point) {
      mark = markPending_;
      markPending_ = 0;
    }
    const uint8_t stored = kind == Kind::Edge    ? 0
                           : kind == Kind::Thick ? static_cast<uint8_t>((colourIndex & 0x7F) | 0x80)
                                                 : colourIndex;
    entries_[n] = Live{x, y, z, stored, mark, ++clock_};
    used_ = std::max(used_, n + 1);
    const bool front = !before || z <= before->z;
    if (front && kind != Kind::Edge) {
      shown(x, y) = colour;
    } else if (front && before) {
      // An edge in front of other points hides them; on an empty pixel it
      // leaves the picture alone.
      shown(x, y) = background_;
    }
    if (at_ + 1 >= length_) {
      at_ = 0;
      full_ = true;
    } else {
      ++at_;
    }
  }

  void clear() {
    for (auto& e : entries_) e.reset();
    picture_.assign(picture_.size(), background_);
    at_ = 0;
    full_ = false;
  }

  std::optional<Live> nearest(int x, int y) const {
    std::optional<Live> best;
    for (int i = 0; i < used_; ++i) {
      const std::optional<Live>& e = entries_[i];
      if (!e || e->x != x || e->y != y) continue;
      if (!best || e->z < best->z || (e->z == best->z && e->when > best->when)) best = e;
    }
    return best;
  }

  Colour sensed(int x, int y, int z) const {
    std::optional<Live> newest;
    for (int i = 0; i < used_; ++i) {
      const std::optional<Live>& e = entries_[i];
      if (!e || e->x != x || e->y != y || e->z != z) continue;
      if (e->colourIndex < 1 || e->colourIndex > 127) continue;
      if (!newest || e->when > newest->when) newest = e;
    }
    return newest ? base_[newest->colourIndex & 15] : background_;
  }

  // The pool numbers on (x, y) nearest first, the later of equal depths
  // first.
  std::vector<uint16_t> byDepth(int x, int y) const {
    std::vector<uint16_t> out;
    for (int i = 0; i < used_; ++i) {
      if (entries_[i] && entries_[i]->x == x && entries_[i]->y == y) {
        out.push_back(static_cast<uint16_t>(i));
      }
    }
    std::sort(out.begin(), out.end(), [&](uint16_t a, uint16_t b) {
      const Live& p = *entries_[a];
      const Live& q = *entries_[b];
      return p.z != q.z ? p.z < q.z : p.when > q.when;
    });
    return out;
  }

  const std::optional<Live>& entry(int i) const { return entries_[i]; }
  Colour shownAt(int x, int y) const { return picture_[static_cast<size_t>(y) * width_ + x]; }
  int at() const { return at_; }
  bool full() const { return full_; }

 private:
  Colour& shown(int x, int y) { return picture_[static_cast<size_t>(y) * width_ + x]; }

  void free(int n) {
    if (!entries_[n]) return;
    const Live gone = *entries_[n];
    const std::optional<Live> front = nearest(gone.x, gone.y);
    entries_[n].reset();
    if (front->when != gone.when) return;
    const std::optional<Live> next = nearest(gone.x, gone.y);
    if (next) {
      shown(gone.x, gone.y) = base_[next->colourIndex & 0x7F & 15];
    } else if (gone.colourIndex != 0) {
      shown(gone.x, gone.y) = background_;
    }
  }

  int width_;
  int height_;
  Colour background_;
  Colour base_[kBaseColours] = {};
  std::vector<Colour> picture_;
  std::vector<std::optional<Live>> entries_;
  // Entries at or past used_ were never put down.
  int used_ = 0;
  int length_ = kTrailPoolEntries;
  uint8_t markPending_ = 0;
  uint64_t clock_ = 0;
  int at_ = 0;
  bool full_ = false;
};

// A run of single points from a list, some of them left out.
class ListedRun : public PointSource {
 public:
  struct Item {
    int x, y, z;
    Colour colour;
    bool keep;
  };
  explicit ListedRun(std::vector<Item> items) : items_(std::move(items)) {}
  bool point(int i, int& x, int& y, int& z, Colour& colour) override {
    const Item& p = items_[static_cast<size_t>(i)];
    x = p.x;
    y = p.y;
    z = p.z;
    colour = p.colour;
    return p.keep;
  }

 private:
  std::vector<Item> items_;
};

struct LiveRun {
  uint16_t seed;
  int width;  // the crowded patch at the world's top left corner
  int height;
  int depths;  // distinct depths drawn from
  int length;  // ring length at the start
};

void PrintTo(const LiveRun& r, std::ostream* os) {
  *os << "seed " << r.seed << ", " << r.width << "x" << r.height << " pixels, " << r.depths
      << " depths, ring " << r.length;
}

class DepthListsAgainstLivePoints : public ::testing::TestWithParam<LiveRun> {};

TEST_P(DepthListsAgainstLivePoints, PictureLookupsAndListsAgreeAtEveryStep) {
  const LiveRun r = GetParam();
  auto m = started3dModel();
  const int worldWidth = m->world.worldWidth;
  const int worldHeight = m->world.worldHeight;
  const int z0 = 50;
  LivePoints ref(*m);
  m->world.trailLength3d = static_cast<uint16_t>(r.length);
  ref.setLength(r.length);
  Rng rng;
  rng.setSeed(r.seed);
  Tumbit& t = m->slot(0);
  Tumbit& sensor = m->slot(1);
  std::set<std::pair<int, int>> touched;
  int clears = 0;
  int nearestFreed = 0;
  size_t longest = 0;
  // Pixels whose sensed depths were kept, summed over the steps.
  long keptPixels = 0;

  auto into = [&](int x, int y, int z, Kind kind, uint8_t index, Colour c) {
    if (x >= 0 && x < worldWidth && y >= 0 && y < worldHeight) {
      // Count the frees that uncover a pixel, to show the run reaches them.
      const int n = ref.at() >= kTrailPoolEntries ? 0 : ref.at();
      if (ref.full() && ref.entry(n)) {
        const auto& gone = *ref.entry(n);
        if (ref.nearest(gone.x, gone.y)->when == gone.when) ++nearestFreed;
      }
      touched.insert({x, y});
    }
    ref.insert(x, y, z, kind, index, c);
  };
  // The patch lies at the top left corner, so a wide line wraps to the far
  // edges.
  testing::RandomInsertions insert(*m, rng, {0, 0, r.width, r.height, z0, r.depths}, into);

  auto check = [&](int step) {
    for (const auto& [x, y] : touched) {
      ASSERT_EQ(readPixel(*m, x, y), ref.shownAt(x, y))
          << "step " << step << " at " << x << "," << y;
      ASSERT_EQ(listFault(*m, x, y), "") << "step " << step << " at " << x << "," << y;
      ASSERT_EQ(pointsOn(*m, x, y), ref.byDepth(x, y))
          << "step " << step << " at " << x << "," << y;
      longest = std::max(longest, pointsOn(*m, x, y).size());
      for (uint16_t p : pointsOn(*m, x, y)) {
        const TrailPoint& e = m->behaviour.trail3d.pool[p];
        const auto& want = *ref.entry(p);
        ASSERT_TRUE(e.z == want.z && e.colourIndex == want.colourIndex &&
                    e.bodyMark == want.bodyMark)
            << "step " << step << " entry " << p;
      }
      // One depth before the nearest to one past the farthest.
      const int z = z0 - 1 + static_cast<int>(rng.below(static_cast<uint16_t>(r.depths + 2)));
      lookupPoint3d(*m, x, y, z, sensor);
      ASSERT_EQ(sensor.seenColour, ref.sensed(x, y, z)) << "step " << step << " at z " << z;
    }
    const Trail3dState& d = m->behaviour.trail3d;
    if (d.sensedPixel)
      keptPixels += std::count_if(d.sensedPixel.get(), d.sensedPixel.get() + kSensedSlots,
                                  [](uint32_t p) { return p != 0; });
    ASSERT_EQ(m->world.trailPoolIndex, ref.at()) << "step " << step;
    ASSERT_EQ(m->world.trailPoolFull != 0, ref.full()) << "step " << step;
  };

  for (int step = 0; step < 2500; ++step) {
    const uint16_t what = rng.below(200);
    if (rng.below(5) == 0) {
      m->world.bodyMarkPending = 1;
      ref.markNextPoint();
    }
    if (what < 50) {
      insert.point(t);
    } else if (what < 75) {
      insert.thick();
    } else if (what < 95) {
      insert.edge();
    } else if (what < 125) {
      // A node square or thin line: a run of sensed points in the pen's
      // colour, some left out by the source, some outside the world.
      t.penColour = insert.anyIndex();
      const Colour c = m->behaviour.baseColors[t.penColour];
      std::vector<ListedRun::Item> items;
      const int count = 1 + rng.below(12);
      for (int i = 0; i < count; ++i) {
        const int x = rng.below(10) == 0 ? worldWidth : insert.anyX();
        const int y = insert.anyY();
        const int z = rng.below(10) == 0 ? -1 : insert.anyZ();
        items.push_back({x, y, z, c, rng.below(4) != 0});
      }
      ListedRun source(items);
      insertPointRun(*m, t, count, source);
      for (const ListedRun::Item& p : items) {
        if (p.keep && p.z >= 0) into(p.x, p.y, p.z, Kind::Point, t.penColour, c);
      }
    } else if (what < 160) {
      insert.widthRun(6);
    } else if (what < 185) {
      insert.widthPoints(12);
    } else if (what < 198) {
      // A shorter ring leaves its tail on the lists until the ring grows
      // over it again; the entries it frees next are then not the oldest.
      const int length = 1 + rng.below(static_cast<uint16_t>(2 * r.length));
      m->world.trailLength3d = static_cast<uint16_t>(length);
      ref.setLength(length);
    } else {
      clearWorld(*m);
      ref.clear();
      ++clears;
    }
    check(step);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The run reached what it is meant to cover: clears, many frees of a
  // pixel's nearest point, crowded pixels.
  EXPECT_GT(clears, 0);
  EXPECT_GT(nearestFreed, 100);
  EXPECT_GE(longest, 8u);
  // A patch of one or two pixels crowds them enough for their lookups to
  // keep what depths lie there.
  if (r.width * r.height <= 2) {
    EXPECT_GT(keptPixels, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, DepthListsAgainstLivePoints,
                         ::testing::Values(LiveRun{3, 4, 3, 3, 60}, LiveRun{17, 6, 5, 8, 200},
                                           LiveRun{40, 3, 2, 40, 120}, LiveRun{99, 8, 8, 2, 300},
                                           // Lists long enough that lookups keep their
                                           // pixels' sensed depths, sparse and dense.
                                           LiveRun{7, 1, 1, 300, 200}, LiveRun{23, 2, 1, 30, 400}));

}  // namespace
}  // namespace tumbits
