#include "behaviour/trail3d.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "behaviour/depth_index.h"
#include "behaviour/depth_index_run.h"
#include "behaviour/sensing.h"
#include "behaviour/stereo.h"
#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {
namespace {

constexpr uint8_t kWallClass = 6;

enum TrailLines : uint8_t {
  kNoLines = 0,
  kThinLines = 1,
  kEdgedThinLines = 2,
  kThickLines = 3,
  kDepthScaledLines = 4
};

// The trail colour after eating another colony's trail (1: colony A, 2: B).
Colour mixedColour(const Tumbit& t, uint8_t ate, Colour plain) {
  if (ate == 1) return t.mixColourA;
  if (ate == 2) return t.mixColourB;
  return plain;
}

Colour penRgb(const Model& m, const Tumbit& t) {
  return m.behaviour.baseColors[t.penColour & (kBaseColours - 1)];
}

// The outline of a node square, wrapped once: the top and bottom rows pixel
// by pixel in turn, then the two sides.
struct Outline {
  // 8 n points for n up to 255.
  int16_t x[8 * 255];
  int16_t y[8 * 255];
  int count = 0;

  Outline(const World& w, int cx, int cy, int n) {
    const int top = wrapOnce(cy - n, w.worldHeight);
    const int bottom = wrapOnce(cy + n, w.worldHeight);
    for (int px = cx - n; px <= cx + n; ++px) {
      const int wx = wrapOnce(px, w.worldWidth);
      add(wx, top);
      add(wx, bottom);
    }
    const int left = wrapOnce(cx - n, w.worldWidth);
    const int right = wrapOnce(cx + n, w.worldWidth);
    for (int py = cy - n + 1; py <= cy + n - 1; ++py) {
      const int wy = wrapOnce(py, w.worldHeight);
      add(left, wy);
      add(right, wy);
    }
  }
  void add(int px, int py) {
    x[count] = static_cast<int16_t>(px);
    y[count] = static_cast<int16_t>(py);
    ++count;
  }
};

// A node square's points as the pool takes them, each read off the surface
// and eaten just before it is inserted (an insertion into a full pool frees
// the oldest point and may uncover any pixel, a later one of this square
// among them); a wall pixel is left alone.
class NodeSquarePoints final : public PointSource {
 public:
  NodeSquarePoints(Model& m, Tumbit& t, const Outline& outline)
      : m_(m),
        t_(t),
        outline_(outline),
        pixels_(m.behaviour.surface.pixels.data()),
        width_(static_cast<unsigned>(m.behaviour.surface.width)),
        height_(static_cast<unsigned>(m.behaviour.surface.height)),
        own_(ownColoursOf(m, t)),
        node_(t.nodeColour),
        z_(t.olderPosition.z) {}

  bool point(int i, int& x, int& y, int& z, Colour& colour) override {
    x = outline_.x[i];
    y = outline_.y[i];
    const Colour c = seen(x, y);
    if (c == own_.wall) return false;
    t_.seenColour = c;
    eatSeenQuietly(m_, t_, c, own_);
    z = z_;
    colour = node_;
    return true;
  }

  Colour seen(int x, int y) const {
    return static_cast<unsigned>(x) < width_ && static_cast<unsigned>(y) < height_
               ? pixels_[static_cast<size_t>(y) * width_ + static_cast<unsigned>(x)]
               : kInvalidColour;
  }

 private:
  Model& m_;
  Tumbit& t_;
  const Outline& outline_;
  const uint32_t* pixels_;
  unsigned width_;
  unsigned height_;
  OwnColours own_;
  Colour node_;
  int z_;
};

}  // namespace

void drawNodeSquare3d(Model& m, Tumbit& t) {
  const Outline outline(m.world, t.olderPosition.x, t.olderPosition.y, t.trailNodes);
  NodeSquarePoints points(m, t, outline);
  if (!m.world.stereoView) {
    depth_lists::insertPointRunOf(m, t, outline.count, points);
    return;
  }
  // Each point drawn as the two eyes see it.
  int x = 0, y = 0, z = 0;
  Colour colour = 0;
  for (int i = 0; i < outline.count; ++i) {
    if (points.point(i, x, y, z, colour)) plotPoint3d(m, x, y, z, colour, t);
  }
}

namespace {

// The world's extents, read once for a line: the calls for its points could
// otherwise be taken to change them. Every point of a line lies between its
// ends on each axis, so a line with both ends inside the world has no point
// to wrap.
struct Extents {
  explicit Extents(const World& w)
      : width(w.worldWidth), height(w.worldHeight), depth(w.worldDepth) {}
  Extents(const World& w, Point3 a, Point3 b) : Extents(w) { wraps = !inside(a) || !inside(b); }
  bool inside(Point3 p) const {
    return static_cast<unsigned>(p.x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(p.y) < static_cast<unsigned>(height) &&
           static_cast<unsigned>(p.z) < static_cast<unsigned>(depth);
  }
  int width;
  int height;
  int depth;
  bool wraps = true;
};

// A line point wrapped into the world, sensed at its exact place and eaten
// (the line's first point is not eaten: it mixes with what T ate last): the
// colour the point is drawn in. Shared by the point-by-point walk and the
// pool run, which must treat every point alike.
//
// What the first point senses is only kept when it is the line's only
// point: nothing reads T's seenColour before the second point senses again
// (the first point eats nothing and leaves T's colour class as it was, so
// the second point is drawn too), and that walk along the pixel's list is
// the longest of a line's lookups. senseFirst says whether there is none.
[[gnu::always_inline]] inline Colour sensedLinePen(Model& m, const Extents& e, int& x, int& y,
                                                   int& z, Colour colour, Tumbit& t,
                                                   bool& firstPixel, const OwnColours& own,
                                                   bool senseFirst) {
  if (e.wraps) {
    x = wrapOnce(x, e.width);
    y = wrapOnce(y, e.height);
    z = wrapOnce(z, e.depth);
  }
  if (!firstPixel || senseFirst) lookupPoint3d(m, x, y, z, t);
  if (firstPixel) {
    const Colour pen = mixedColour(t, t.lastAte, colour);
    t.lastAte = t.ateTumbit;
    firstPixel = false;
    return pen;
  }
  eatSeen(m, t, t.seenColour, own);
  return mixedColour(t, t.ateTumbit, colour);
}

// linePixel3d with T's own colours and the world's extents taken once for
// the line, and whether it is seen in stereo.
[[gnu::always_inline]] inline void linePoint3d(Model& m, const Extents& e, bool stereo, int x,
                                               int y, int z, Colour colour, Tumbit& t,
                                               bool& firstPixel, const OwnColours& own,
                                               bool senseFirst) {
  if (t.colourClass == kWallClass) return;
  const Colour pen = sensedLinePen(m, e, x, y, z, colour, t, firstPixel, own, senseFirst);
  if (stereo) {
    plotPoint3d(m, x, y, z, pen, t);
  } else {
    insertPoint(m, x, y, z, pen, t);
  }
}

}  // namespace

void linePixel3d(Model& m, int x, int y, int z, Colour colour, Tumbit& t, bool& firstPixel) {
  // A line drawn a pixel at a time: its length is not known here, so every
  // point senses.
  linePoint3d(m, Extents(m.world), m.world.stereoView != 0, x, y, z, colour, t, firstPixel,
              ownColoursOf(m, t), true);
}

namespace {

// What every width run of one line shares, read once for the line.
struct LineWidth {
  LineWidth(const Model& m, const Tumbit& t, ScreenAxis axis, bool wraps)
      : depth(m.world.worldDepth),
        wraps(wraps),
        lines(t.trailLines),
        alongY(axis == ScreenAxis::Y),
        stereo(m.world.stereoView != 0) {}
  // Whether the line's kind has a width at all.
  bool wide() const { return lines >= kEdgedThinLines && lines <= kDepthScaledLines; }

  int depth;
  // Whether a point's depth may lie outside the world (see Extents).
  bool wraps;
  uint8_t lines;
  bool alongY;
  bool stereo;
};

[[gnu::always_inline]] inline void widthAt(Model& m, const LineWidth& l, int x, int y, int z,
                                           Colour colour, Tumbit& t) {
  if (t.colourClass == kWallClass) return;
  const int wz = l.wraps ? wrapOnce(z, l.depth) : z;
  // Every point at a depth outside the world would be refused.
  if (l.wraps && (wz < 0 || wz >= l.depth)) return;
  // Every kind is an edge at each side of `inner` colour points each way.
  int inner;
  switch (l.lines) {
    case kEdgedThinLines:
      inner = 0;
      break;
    case kThickLines:
      inner = 1;
      break;
    case kDepthScaledLines:
      // 15 pixels wide at the front of the world, 1 at the back.
      inner = 7 - wz * 8 / l.depth;
      break;
    default:
      return;
  }
  // The pen colour is read at every point: the stereo pair sets it.
  const WidthRun run{x, y, l.alongY, inner, colour, t.penColour};
  if (l.stereo) {
    insertStereoWidthRun(m, run, wz);
  } else {
    insertWidthRun(m, run, wz);
  }
}

}  // namespace

void lineExtras(Model& m, int x, int y, int z, Colour colour, Tumbit& t, ScreenAxis axis) {
  widthAt(m, LineWidth(m, t, axis, true), x, y, z, colour, t);
}

namespace {

// The points of a short line in the order walkLine3d visits them.
struct LinePoints {
  static constexpr int kMost = 256;
  int16_t x[kMost];
  int16_t y[kMost];
  int16_t z[kMost];
  int count = 0;
};

// A thin line's points as the pool takes them, each sensed at its exact
// place and eaten just before it is inserted: linePoint3d point by point.
class ThinLinePoints final : public PointSource {
 public:
  ThinLinePoints(Model& m, Tumbit& t, const LinePoints& line, const Extents& extents, Colour colour)
      : m_(m),
        t_(t),
        line_(line),
        extents_(extents),
        colour_(colour),
        own_(ownColoursOf(m, t)),
        senseFirst_(line.count < 2) {}

  bool point(int i, int& x, int& y, int& z, Colour& colour) override {
    if (t_.colourClass == kWallClass) return false;
    x = line_.x[i];
    y = line_.y[i];
    z = line_.z[i];
    colour = sensedLinePen(m_, extents_, x, y, z, colour_, t_, first_, own_, senseFirst_);
    return true;
  }

 private:
  Model& m_;
  Tumbit& t_;
  const LinePoints& line_;
  Extents extents_;
  Colour colour_;
  OwnColours own_;
  bool senseFirst_;
  bool first_ = true;
};

// A thin line without the stereo pair, as one run of the pool; false, with
// nothing done, for a line too long for the list.
bool drewThinLineAsRun(Model& m, Point3 a, Point3 b, Colour colour, Tumbit& t) {
  const int longest =
      std::max(std::abs(b.x - a.x), std::max(std::abs(b.y - a.y), std::abs(b.z - a.z)));
  if (longest >= LinePoints::kMost) return false;
  LinePoints line;
  walkLine3d(
      a, b,
      [&](int x, int y, int z) {
        line.x[line.count] = static_cast<int16_t>(x);
        line.y[line.count] = static_cast<int16_t>(y);
        line.z[line.count] = static_cast<int16_t>(z);
        ++line.count;
      },
      [](int, int, int) {});
  ThinLinePoints points(m, t, line, Extents(m.world, a, b), colour);
  depth_lists::insertPointRunOf(m, t, line.count, points);
  return true;
}

}  // namespace

void drawLine3d(Model& m, Point3 a, Point3 b, Colour colour, Tumbit& t) {
  if (t.trailLines < kEdgedThinLines && !m.world.stereoView &&
      drewThinLineAsRun(m, a, b, colour, t)) {
    return;
  }
  bool firstPixel = true;
  const LineAxis major = majorAxis3d(a, b);
  // Width is added across the line on the screen: along y unless the line
  // runs mainly along y. A line mainly into depth widens only where x moves.
  const Extents extents(m.world, a, b);
  const LineWidth width(m, t, major == LineAxis::Y ? ScreenAxis::X : ScreenAxis::Y, extents.wraps);
  const bool wide = width.wide();
  const OwnColours own = ownColoursOf(m, t);
  const bool senseFirst = walkLine3dPoints(a, b) < 2;
  walkLine3d(
      a, b,
      [&](int x, int y, int z) __attribute__((always_inline)) {
        linePoint3d(m, extents, width.stereo, x, y, z, colour, t, firstPixel, own, senseFirst);
        if (wide && major != LineAxis::Z) widthAt(m, width, x, y, z, colour, t);
      },
      [&](int x, int y, int z) __attribute__((always_inline)) {
        if (wide) widthAt(m, width, x, y, z, colour, t);
      });
}

void drawTrail3d(Model& m, Tumbit& t) {
  World& w = m.world;
  if (t.bodyIcon == kBodyTrail) w.bodyMarkPending = 1;
  if (t.trailNodes > 0) {
    drawNodeSquare3d(m, t);
    t.nodeColour = penRgb(m, t);
    t.trailColour = t.penColour;
  }
  if (t.trailLines > kNoLines) {
    const Point3 a = t.movePosition;
    const Point3 b = t.candidatePosition;
    // A move that wrapped around the world draws no line.
    if (std::abs(a.x - b.x) <= w.halfWidth && std::abs(a.y - b.y) <= w.halfHeight &&
        std::abs(a.z - b.z) <= w.halfDepth) {
      drawLine3d(m, a, b, penRgb(m, t), t);
    }
    return;
  }
  const Point3 p = t.movePosition;
  plotPoint3d(m, p.x, p.y, p.z, mixedColour(t, t.lastAte, penRgb(m, t)), t);
  t.lastAte = t.ateTumbit;
}

void drawHead3d(Model& m, Tumbit& t) {
  plotPoint3d(m, t.position.x, t.position.y, t.position.z, m.world.headColour, t);
}

uint8_t bodyBitmap3d(const Model& m, const Tumbit& t) {
  // A depth outside the world (never reached by a committed move) is shown
  // as the nearest or farthest picture rather than an index past the eight.
  const int z = t.position.z < 0 ? 0 : t.position.z;
  const unsigned eighth = static_cast<unsigned>(z) * 8u / static_cast<unsigned>(m.world.worldDepth);
  return static_cast<uint8_t>(7u - (eighth > 7u ? 7u : eighth));
}

}  // namespace tumbits
