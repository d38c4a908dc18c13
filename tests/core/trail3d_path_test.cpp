// A 3D node square and line read the colony's own colours once, score them
// in place and insert straight into the pool. Here each is held against the
// rule spelled out point by point with the plain public steps - the surface
// read, the wall left alone, eatQuietly or eat, lookupPoint3d, plotPoint3d,
// plotThickPoint3d and plotEdgePoint3d - on twin models of rolled 3D worlds
// whose pools have filled, and of the same worlds with permanent trails:
// after every cycle's squares and lines the whole models must agree, pool
// and depth index included.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "behaviour/depth_index.h"
#include "behaviour/sensing.h"
#include "behaviour/stereo.h"
#include "behaviour/trail3d.h"
#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "commands/file_commands.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "persist/randomize.h"
#include "support/model_hash.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

using testing::describe;
using testing::hashModel;
using testing::ModelHash;

constexpr ScreenMetrics kSmallScreen{330, 220};

// The outline of half-size trailNodes around olderPosition, pixel by pixel:
// wrapped once, a wall pixel left alone, any other eaten quietly and plotted
// at the older depth in nodeColour.
void plainNodeSquare(Model& m, Tumbit& t) {
  const World& w = m.world;
  const int n = t.trailNodes;
  const int cx = t.olderPosition.x;
  const int cy = t.olderPosition.y;
  auto pixel = [&](int x, int y) {
    x = wrapOnce(x, w.worldWidth);
    y = wrapOnce(y, w.worldHeight);
    const Colour c = readPixel(m, x, y);
    if (c == w.wallColour) return;
    t.seenColour = c;
    eatQuietly(m, t);
    plotPoint3d(m, x, y, t.olderPosition.z, t.nodeColour, t);
  };
  for (int x = cx - n; x <= cx + n; ++x) {
    pixel(x, cy - n);
    pixel(x, cy + n);
  }
  for (int y = cy - n + 1; y <= cy + n - 1; ++y) {
    pixel(cx - n, y);
    pixel(cx + n, y);
  }
}

Colour mixed(const Tumbit& t, uint8_t ate, Colour plain) {
  return ate == 1 ? t.mixColourA : ate == 2 ? t.mixColourB : plain;
}

// The width of a wide line at one of its points, offset by offset along the
// screen axis across the line: `inner` thickness points each way in the
// line's colour and an edge point beyond them at each side, every coordinate
// wrapped once, nothing at a depth outside the world. Edged thin lines have
// no thickness points, thick ones one each way, depth-scaled ones 7 at the
// front of the world down to 0 at the back.
void plainWidth(Model& m, int x, int y, int z, Colour colour, Tumbit& t, ScreenAxis across) {
  const World& w = m.world;
  if (t.colourClass == kClassWall) return;
  z = wrapOnce(z, w.worldDepth);
  if (z < 0 || z >= w.worldDepth) return;
  const int inner = t.trailLines == 2 ? 0 : t.trailLines == 3 ? 1 : 7 - z * 8 / w.worldDepth;
  for (int o = -inner - 1; o <= inner + 1; ++o) {
    if (o == 0) continue;
    const int px = wrapOnce(across == ScreenAxis::X ? x + o : x, w.worldWidth);
    const int py = wrapOnce(across == ScreenAxis::Y ? y + o : y, w.worldHeight);
    if (o == -inner - 1 || o == inner + 1) {
      plotEdgePoint3d(m, px, py, z);
    } else {
      plotThickPoint3d(m, px, py, z, colour, t.penColour);
    }
  }
}

// drawLine3d point by point: the start drawn but not eaten, every later
// point sensed at its exact place and eaten, a wall stopping the rest, the
// width added across the line on the screen.
void plainLine(Model& m, Point3 a, Point3 b, Colour colour, Tumbit& t) {
  const World& w = m.world;
  bool first = true;
  const bool wide = t.trailLines >= 2;
  const LineAxis major = majorAxis3d(a, b);
  const ScreenAxis across = major == LineAxis::Y ? ScreenAxis::X : ScreenAxis::Y;
  auto point = [&](int x, int y, int z) {
    if (t.colourClass == kClassWall) return;
    x = wrapOnce(x, w.worldWidth);
    y = wrapOnce(y, w.worldHeight);
    z = wrapOnce(z, w.worldDepth);
    lookupPoint3d(m, x, y, z, t);
    if (first) {
      plotPoint3d(m, x, y, z, mixed(t, t.lastAte, colour), t);
      t.lastAte = t.ateTumbit;
      first = false;
      return;
    }
    eat(m, t);
    plotPoint3d(m, x, y, z, mixed(t, t.ateTumbit, colour), t);
  };
  walkLine3d(
      a, b,
      [&](int x, int y, int z) {
        point(x, y, z);
        if (wide && major != LineAxis::Z) plainWidth(m, x, y, z, colour, t, across);
      },
      [&](int x, int y, int z) {
        if (wide) plainWidth(m, x, y, z, colour, t, across);
      });
}

// A rolled world made 3D with a short limited pool, so that it fills and
// frees points within the run (or with a permanent trail, whose points are
// only drawn); by the seed walled and in stereo, every Tumbit given a node
// square and a line kind.
std::unique_ptr<Model> rolled3d(uint16_t seed, bool limited = true) {
  auto m = testing::startedModel(seed, kSmallScreen);
  rollWorld(*m, kRandomizeEverything, seed);
  World& w = m->world;
  if (!w.threeD) {
    w.threeD = 1;
    rebuildWorldBuffers(*m);
  }
  w.trailLimited3d = limited ? 1 : 0;
  w.trailLength3d =
      limited ? static_cast<uint16_t>(1500 + 500 * (seed % 4)) : uint16_t{kPermanentTrail3d};
  w.stereoView = static_cast<uint8_t>(seed % 3 == 0);
  if (seed % 2 == 1) {
    w.wrapped = 0;
    w.depthWrapped = 0;
  }
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m->atOrder(i);
    t.trailNodes = static_cast<uint8_t>(1 + (i + seed) % 3);
    t.trailLines = static_cast<uint8_t>((i + seed) % 5);
  }
  clearScreen(*m);
  return m;
}

// Runs the cycles of rolled 3D worlds 401..412 on twin models; after each,
// every Tumbit draws its square and line on one model the usual way and on
// the other by the plain steps, and the models must agree.
void expectSquaresAndLinesAgree(bool limited) {
  int squares = 0;
  int lines = 0;
  int wideLines = 0;
  int stereoWorlds = 0;
  for (uint16_t seed = 401; seed <= 412; ++seed) {
    auto fast = rolled3d(seed, limited);
    auto plain = rolled3d(seed, limited);
    ASSERT_TRUE(fast->world.threeD);
    ASSERT_EQ(hashModel(*fast), hashModel(*plain)) << "seed " << seed;
    stereoWorlds += fast->world.stereoView;
    for (int cycle = 1; cycle <= 60; ++cycle) {
      // Both run the same cycle; then every Tumbit draws its square and its
      // line once more on each, the two ways, and the models are compared.
      runCycle(*fast);
      runCycle(*plain);
      const World& w = fast->world;
      for (int i = 0; i < w.population; ++i) {
        Tumbit& f = fast->atOrder(i);
        Tumbit& p = plain->atOrder(i);
        drawNodeSquare3d(*fast, f);
        plainNodeSquare(*plain, p);
        ++squares;
        const Point3 a = f.movePosition;
        const Point3 b = f.candidatePosition;
        if (f.trailLines > 0 && std::abs(a.x - b.x) <= w.halfWidth &&
            std::abs(a.y - b.y) <= w.halfHeight && std::abs(a.z - b.z) <= w.halfDepth) {
          const Colour colour = fast->behaviour.baseColors[f.penColour & (kBaseColours - 1)];
          drawLine3d(*fast, a, b, colour, f);
          plainLine(*plain, a, b, colour, p);
          ++lines;
          wideLines += f.trailLines >= 2;
        }
      }
      const ModelHash x = hashModel(*fast);
      const ModelHash y = hashModel(*plain);
      ASSERT_EQ(x, y) << "seed " << seed << " cycle " << cycle << ":\n fast  " << describe(x)
                      << "\n plain " << describe(y);
    }
    if (limited) {
      EXPECT_TRUE(fast->world.trailPoolFull) << "seed " << seed << ": the pool must have filled";
    }
  }
  EXPECT_GT(squares, 5000);
  EXPECT_GT(lines, 2000);
  EXPECT_GT(wideLines, 1000);
  EXPECT_GT(stereoWorlds, 0);
}

TEST(Trail3dPath, SquaresAndLinesAgreeWithThePlainStepsOnRolledWorlds) {
  expectSquaresAndLinesAgree(true);
}

TEST(Trail3dPath, PermanentTrailsDrawTheSameAsThePlainSteps) {
  expectSquaresAndLinesAgree(false);
}

// Lines whose far end lies outside the world on one axis or more (a fast
// Boid's move across the seam, before it wraps): every point past the edge
// is wrapped back in, sensed and drawn there, the same as point by point.
TEST(Trail3dPath, LinesLeavingTheWorldWrapEveryPointBackIn) {
  for (const bool limited : {true, false}) {
    for (uint16_t seed = 402; seed <= 406; seed += 2) {
      SCOPED_TRACE(::testing::Message()
                   << "seed " << seed << (limited ? " limited" : " permanent"));
      auto fast = rolled3d(seed, limited);
      auto plain = rolled3d(seed, limited);
      for (Model* m : {fast.get(), plain.get()}) {
        m->world.wrapped = 1;
        m->world.depthWrapped = 1;
      }
      for (int cycle = 0; cycle < 20; ++cycle) {
        runCycle(*fast);
        runCycle(*plain);
      }
      const World& w = fast->world;
      const int W = w.worldWidth, H = w.worldHeight, D = w.worldDepth;
      auto at = [](int x, int y, int z) {
        return Point3{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
      };
      // From near an edge to past it, on each axis and on all three at once.
      const Point3 lines[][2] = {
          {at(2, 40, 10), at(-6, 43, 12)}, {at(W - 3, 50, 20), at(W + 5, 47, 18)},
          {at(60, 1, 15), at(62, -7, 16)}, {at(70, H - 2, 15), at(66, H + 6, 14)},
          {at(80, 60, 2), at(81, 61, -7)}, {at(90, 70, D - 2), at(92, 69, D + 6)},
          {at(1, 1, 1), at(-5, -6, -7)}};
      int drawn = 0;
      for (int i = 0; i < w.population; ++i) {
        Tumbit& f = fast->atOrder(i);
        Tumbit& p = plain->atOrder(i);
        if (f.trailLines == 0 || f.colourClass == kClassWall) continue;
        for (const auto& line : lines) {
          const Colour colour = fast->behaviour.baseColors[f.penColour & (kBaseColours - 1)];
          drawLine3d(*fast, line[0], line[1], colour, f);
          plainLine(*plain, line[0], line[1], colour, p);
          ++drawn;
        }
        const ModelHash x = hashModel(*fast);
        const ModelHash y = hashModel(*plain);
        ASSERT_EQ(x, y) << "Tumbit " << i << ":\n fast  " << describe(x) << "\n plain "
                        << describe(y);
      }
      EXPECT_GT(drawn, 20);
    }
  }
}

}  // namespace
}  // namespace tumbits
