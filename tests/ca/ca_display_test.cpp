// Palettes, showing generations on the surface and the window, stretching,
// and Tumbit writes into the cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "behaviour/world_surface.h"
#include "ca/ca_display.h"
#include "ca/ca_palette.h"
#include "ca_fixture.h"
#include "support/recording_platform.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::cell;
using testing::RecordingPlatform;
using testing::setUpGrid;
using testing::trailPixel;
using testing::wrongPixels;

constexpr uint32_t kFood = 0x787800;
constexpr uint32_t kPoison = 0x780078;
constexpr uint32_t kBrightGreen = 0x00FF00;
constexpr uint32_t kDarkGreen = 0x008000;
constexpr uint32_t kBrightRed = 0xFF0000;
constexpr uint32_t kDarkRed = 0x800000;
constexpr uint32_t kBrightBlue = 0x0000FF;
constexpr uint32_t kDarkBlue = 0x000080;

struct Range {
  int from, to;
  uint32_t colour;
};

void expectRanges(const Model& m, std::initializer_list<Range> ranges, const char* what) {
  for (const Range& r : ranges)
    for (int i = r.from; i <= r.to; ++i)
      EXPECT_EQ(m.ca.automaton.colourTable[i], r.colour) << what << " entry " << i;
}

TEST(Palette, StandardRepeatsTheTenColours) {
  auto m = caModel();
  buildPalette(*m, kStandardPalette);
  expectRanges(*m,
               {{0, 0, 0x000000},
                {1, 1, kFood},
                {2, 2, kPoison},
                {3, 3, kBrightGreen},
                {8, 8, kDarkBlue},
                {9, 9, kPoison},
                {10, 10, kFood},
                {11, 11, kPoison},
                {21, 21, kPoison},
                {19, 20, kFood},
                {13, 13, kDarkGreen},
                {255, 255, kDarkRed}},
               "standard");
  buildPalette(*m, 7);  // above 3 is Standard
  EXPECT_EQ(m->ca.automaton.palette, kStandardPalette);
}

TEST(Palette, FadersTable) {
  auto m = caModel();
  buildPalette(*m, kFadersPalette);
  expectRanges(*m,
               {{0, 0, 0x000000},
                {9, 9, kPoison},
                {10, 10, kFood},
                {11, 23, kDarkRed},
                {24, 31, kBrightRed},
                {32, 39, kDarkGreen},
                {40, 47, kBrightGreen},
                {48, 53, kDarkBlue},
                {54, 63, kBrightBlue},
                {64, 65, kBrightRed},
                {66, 76, kDarkRed},
                {77, 87, kBrightBlue},
                {88, 98, kDarkBlue},
                {99, 109, kPoison},
                {110, 120, kFood},
                {121, 255, kDarkRed}},
               "faders");
}

TEST(Palette, MeltTable) {
  auto m = caModel();
  buildPalette(*m, kMeltPalette);
  expectRanges(*m,
               {{10, 21, kFood},
                {22, 32, kPoison},
                {33, 43, kBrightGreen},
                {44, 54, kDarkGreen},
                {55, 65, kBrightRed},
                {66, 76, kDarkRed},
                {77, 87, kBrightBlue},
                {88, 98, kDarkBlue},
                {99, 109, kPoison},
                {110, 241, kFood},
                {242, 255, kPoison}},
               "melt");
}

TEST(Palette, RandomDrawsEachColourRedFirstAndKeepsTheBackground) {
  auto m = caModel();
  m->world.backgroundColour = 0xFFFFFF;
  Rng copy = m->rng;
  buildPalette(*m, kRandomPalette);
  EXPECT_EQ(m->ca.automaton.colourTable[0], 0xFFFFFFu);
  copy.below(255);
  copy.below(255);
  copy.below(255);
  const uint32_t r = copy.below(255), g = copy.below(255), b = copy.below(255);
  EXPECT_EQ(m->ca.automaton.colourTable[1], (r << 16) | (g << 8) | b);
}

TEST(Palette, FadersRuleShowsFiringInFoodWhateverThePalette) {
  auto m = caModel();
  m->world.caRule = kFaders;
  for (int p = 0; p < 4; ++p) {
    buildPalette(*m, p);
    EXPECT_EQ(m->ca.automaton.colourTable[1], kFood) << p;
    EXPECT_EQ(m->ca.automaton.colourTable[0], m->world.backgroundColour) << p;
  }
}

TEST(Palette, RanchIgnoresBitZeroAndBitsAboveThree) {
  auto m = caModel();
  m->world.caRule = kRanch;
  buildPalette(*m, kStandardPalette);
  const uint32_t* t = m->ca.automaton.colourTable;
  EXPECT_EQ(t[1], t[0]);
  EXPECT_EQ(t[9], t[8]);
  EXPECT_EQ(t[128 + 16 + 6], t[6]);
  EXPECT_NE(t[2], t[0]);
}

TEST(Show, CellRowZeroLandsOnWorldLineHMinusOne) {
  auto m = caModel();
  setUpGrid(*m, 16, 20, kRug);
  cell(*m, 0, 0) = 3;
  cell(*m, 5, 19) = 2;
  m->behaviour.surface.pixels[30] = 0x123456;  // outside the CA region
  showGeneration(*m, caInput(*m));
  const WorldSurface& s = m->behaviour.surface;
  EXPECT_EQ(s.pixels[19 * s.width + 0], kBrightGreen);
  EXPECT_EQ(s.pixels[0 * s.width + 5], kPoison);
  EXPECT_EQ(s.pixels[10 * s.width + 10], 0u);
  EXPECT_EQ(s.pixels[30], 0x123456u);
}

TEST(Show, TheGenerationShownIsTheInputOfTheStep) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRug);  // blank: 0 now, 1 after the step
  stepGeneration(*m);
  const WorldSurface& s = m->behaviour.surface;
  EXPECT_EQ(s.pixels[5 * s.width + 5], 0u);  // background: the blank generation
  stepGeneration(*m);
  EXPECT_EQ(s.pixels[5 * s.width + 5], kFood);  // state 1
}

// The picture by its definition: every pixel of the region the colour-table
// entry of its cell, read back one by one.
void expectPictureOf(const Model& m, const std::vector<uint8_t>& cells, const char* what) {
  EXPECT_EQ(wrongPixels(m, cells.data(), what), 0) << what;
}

// Cell values from a small generator: runs of 16 below 16, below 32 and of
// any value, mixed, or single values.
struct MixedCells {
  uint32_t lcg;
  explicit MixedCells(uint32_t seed) : lcg(seed) {}
  uint32_t operator()() { return lcg = lcg * 1103515245u + 12345u, lcg >> 16; }
  void fill(uint8_t* cells, int n) {
    for (int i = 0; i < n; ++i) {
      const int kind = (i / 16) % 3;
      cells[i] = static_cast<uint8_t>((*this)() & (kind == 0 ? 15 : kind == 1 ? 31 : 255));
    }
  }
};

// Every kind of drawing against the definition, through what changes a
// picture between generations: cells here and there (in runs of small and
// of large values and in the ragged end of a row), a trail drawn over the
// picture, a new palette, the stretched picture in between.
TEST(Show, EveryDrawingMatchesALookupPerPixel) {
  struct Grid {
    int w, h;
  };
  for (const CaDrawing drawing :
       {CaDrawing::Widest, CaDrawing::Shuffle, CaDrawing::Permute, CaDrawing::Plain}) {
    if (!caDrawingAvailable(drawing)) continue;
    for (const Grid g :
         {Grid{240, 240}, Grid{20, 16}, Grid{100, 36}, Grid{64, 64}, Grid{1200, 16}}) {
      SCOPED_TRACE(::testing::Message()
                   << "drawing " << int(drawing) << " grid " << g.w << "x" << g.h);
      auto m = caModel(1010, 700);
      setUpGrid(*m, g.w, g.h, kRug);
      const int n = g.w * g.h;
      uint8_t* in = caInput(*m);
      MixedCells next(7);
      next.fill(in, n);
      std::vector<uint8_t> cells(in, in + n);
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "first");

      for (int i = 0; i < n; i += 37) in[i] = static_cast<uint8_t>(next());
      in[n - 1] ^= 1;  // the last run of the top row
      cells.assign(in, in + n);
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "some cells changed");

      writePixel(*m, 3, 2, 0xABCDEF);  // inside the region, cells as they were
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "drawn over");

      buildPalette(*m, kMeltPalette);
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "new palette");

      m->world.caStretched = 1;
      showGeneration(*m, in, drawing);
      m->world.caStretched = 0;
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "after the stretched picture");

      std::fill(in, in + n, uint8_t{1});
      cells.assign(in, in + n);
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "all changed");
    }
  }
}

// Through the rule step, generation after generation: each picture is the
// lookup per pixel of the generation just drawn (the step's input, the
// output buffer once it returns), whatever changed in between: cells
// written by a Tumbit, the border set, a pixel drawn over the picture, a
// new palette. Life and Brain change few and many runs a generation; Rug
// makes cells of every value; the grids cover rows that follow each other
// in the grid, ragged rows, a fixed border and rows wider than the world.
TEST(Show, EveryGenerationTheStepDrawsMatchesALookupPerPixel) {
  struct Case {
    int rule, w, h;
    bool wrap;
  };
  for (const Case c :
       {Case{kLife, 240, 240, true}, Case{kBrain, 240, 240, true}, Case{kRug, 64, 64, true},
        Case{kBrain, 100, 36, false}, Case{kLife, 1200, 16, true}}) {
    SCOPED_TRACE(::testing::Message()
                 << "rule " << c.rule << " grid " << c.w << "x" << c.h << " wrap " << c.wrap);
    auto m = caModel(1010, 700);
    setUpGrid(*m, c.w, c.h, c.rule, c.wrap);
    m->world.caMode = kCaWithTumbits;
    seedCells(*m);
    const int n = c.w * c.h;
    for (int g = 0; g < 60 && !::testing::Test::HasFailure(); ++g) {
      if (g == 20) writePixel(*m, 5, 3, 0x123456);
      if (g == 25 || g == 26) writeFromTumbit(*m, 7 + g, 2, 3);
      if (g == 35) setBorder(*m, 1);
      if (g == 45) buildPalette(*m, kMeltPalette);
      stepGeneration(*m);
      const uint8_t* drawn = caOutput(*m);
      expectPictureOf(*m, std::vector<uint8_t>(drawn, drawn + n), "generation");
    }
  }
}

// Cells up to 15, 31, 63, 127 and 255 take more and more of the colour
// table (Life's, Zhabotinsky's, Faders', Rug's): each largest value, drawn
// afresh and then with some cells changed, in whole rows and ragged ones.
TEST(Show, CellsOfEveryRangeMatchALookupPerPixel) {
  for (const CaDrawing drawing :
       {CaDrawing::Widest, CaDrawing::Shuffle, CaDrawing::Permute, CaDrawing::Plain}) {
    if (!caDrawingAvailable(drawing)) continue;
    for (const int largest : {15, 31, 63, 127, 255}) {
      for (const int w : {240, 72}) {
        SCOPED_TRACE(::testing::Message()
                     << "drawing " << int(drawing) << " cells up to " << largest << " width " << w);
        auto m = caModel(1010, 700);
        setUpGrid(*m, w, 200, kRug);
        const int n = w * 200;
        uint8_t* in = caInput(*m);
        MixedCells next(static_cast<uint32_t>(largest + w));
        for (int i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(next() % (largest + 1));
        in[n / 2] = static_cast<uint8_t>(largest);
        std::vector<uint8_t> cells(in, in + n);
        showGeneration(*m, in, drawing);
        expectPictureOf(*m, cells, "first");
        for (int i = 3; i < n; i += 29) in[i] = static_cast<uint8_t>(next() % (largest + 1));
        cells.assign(in, in + n);
        showGeneration(*m, in, drawing);
        expectPictureOf(*m, cells, "some changed");
      }
    }
  }
}

// One cell changed at a time, at each place in four neighbouring runs and
// in a short run at a ragged row end: each change alone is found and drawn
// (changed runs are found several at a time, so a change in one place of
// the group must not hide or be hidden by the runs beside it).
TEST(Show, ASingleChangedCellAnywhereIsDrawn) {
  for (const CaDrawing drawing :
       {CaDrawing::Widest, CaDrawing::Shuffle, CaDrawing::Permute, CaDrawing::Plain}) {
    if (!caDrawingAvailable(drawing)) continue;
    for (const int w : {240, 100}) {
      SCOPED_TRACE(::testing::Message() << "drawing " << int(drawing) << " width " << w);
      auto m = caModel(1010, 700);
      setUpGrid(*m, w, 16, kLife);
      const int n = w * 16;
      uint8_t* in = caInput(*m);
      std::fill(in, in + n, uint8_t{0});
      showGeneration(*m, in, drawing);
      // Row 3's cells from 64 (runs 4 to 7), row 5's last ones (a run of 4
      // cells when the row is 100 wide), and one cell in each of the first
      // 16 runs of the grid, each at another place in its run (the widest
      // drawing compares 16 runs of whole rows at once).
      std::vector<int> places;
      for (int x = 64; x < 128; ++x) places.push_back(3 * w + x);
      for (int run = 0; run < 16; ++run) places.push_back(run * 16 + run);
      for (int x = w - 4; x < w; ++x) places.push_back(5 * w + x);
      for (const int at : places) {
        in[at] = 1;
        showGeneration(*m, in, drawing);
        expectPictureOf(*m, std::vector<uint8_t>(in, in + n), "one cell set");
        in[at] = 0;
        showGeneration(*m, in, drawing);
        expectPictureOf(*m, std::vector<uint8_t>(in, in + n), "and cleared");
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// Cells below 4 (Life's, Brain's) may be remembered in fewer bits than
// others; the picture stays its definition through cells that leave that
// range (in the first, a middle and the last rows, by little and by much),
// come back to it, and change while in it, on grids of whole rows and of a
// ragged row end.
TEST(Show, CellsLeavingAndReenteringTheSmallestRangeAreDrawn) {
  for (const CaDrawing drawing :
       {CaDrawing::Widest, CaDrawing::Shuffle, CaDrawing::Permute, CaDrawing::Plain}) {
    if (!caDrawingAvailable(drawing)) continue;
    for (const int w : {240, 64, 72}) {
      SCOPED_TRACE(::testing::Message() << "drawing " << int(drawing) << " width " << w);
      auto m = caModel(1010, 700);
      setUpGrid(*m, w, 100, kRug);
      const int n = w * 100;
      uint8_t* in = caInput(*m);
      MixedCells next(static_cast<uint32_t>(w));
      auto check = [&](const char* what) {
        showGeneration(*m, in, drawing);
        expectPictureOf(*m, std::vector<uint8_t>(in, in + n), what);
      };
      for (int i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(next() % 4);
      check("below 4");
      for (int i = 5; i < n; i += 41) in[i] = static_cast<uint8_t>(next() % 4);
      check("changed below 4");
      in[n / 2] = 4;
      check("a 4 in the middle");
      in[n / 2] = 1;
      in[3] = 200;
      check("a 200 in the first row");
      in[3] = 2;
      for (int i = 7; i < n; i += 53) in[i] = static_cast<uint8_t>(next() % 4);
      check("below 4 again");
      in[n - 1] = 9;
      check("a 9 in the last run");
      in[n - 1] = 0;
      check("back below 4");
      for (int i = 11; i < n; i += 29) in[i] = static_cast<uint8_t>(next() % 4);
      check("changed below 4 at the end");
    }
  }
}

// The same while nearly every run changes from one picture to the next
// (Brain's drawing finds a group's runs while drawing the group before):
// a cell of 4 or more in the first row, a middle one or the last run,
// drawn with all the others, and the pictures after it.
TEST(Show, ALargeCellWhileMostRunsChangeIsDrawn) {
  for (const CaDrawing drawing :
       {CaDrawing::Widest, CaDrawing::Shuffle, CaDrawing::Permute, CaDrawing::Plain}) {
    if (!caDrawingAvailable(drawing)) continue;
    for (const int w : {240, 64}) {
      const int n = w * 100;
      for (const int at : {5, n / 2 + 17, n - 1}) {
        for (const int value : {4, 200}) {
          SCOPED_TRACE(::testing::Message() << "drawing " << int(drawing) << " width " << w
                                            << " cell " << at << " = " << value);
          auto m = caModel(1010, 700);
          setUpGrid(*m, w, 100, kRug);
          uint8_t* in = caInput(*m);
          MixedCells next(static_cast<uint32_t>(w + at + value));
          auto redraw = [&](const char* what) {
            for (int i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(next() % 4);
            showGeneration(*m, in, drawing);
            expectPictureOf(*m, std::vector<uint8_t>(in, in + n), what);
          };
          redraw("below 4");
          redraw("all new below 4");
          for (int i = 0; i < n; ++i) in[i] = static_cast<uint8_t>(next() % 4);
          in[at] = static_cast<uint8_t>(value);
          showGeneration(*m, in, drawing);
          expectPictureOf(*m, std::vector<uint8_t>(in, in + n), "a large cell among new ones");
          redraw("all new below 4 again");
          redraw("and again");
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
}

// Trails drawn over the picture between two generations, on cells that
// keep their values (a pen colour written into a cell that holds it, an
// erasure): the next drawing covers them again, as a drawing afresh would,
// while the rest of the picture is kept. Points cover the first and last
// cell of a run, the ragged end of a row, the picture's top and bottom
// lines, rows wider than the world, and several in one run. A write that
// tells the CA nothing still makes it draw everything.
TEST(Show, TrailsDrawnOverThePictureAreCoveredByTheNextDrawing) {
  struct Grid {
    int w, h;
  };
  for (const CaDrawing drawing :
       {CaDrawing::Widest, CaDrawing::Shuffle, CaDrawing::Permute, CaDrawing::Plain}) {
    if (!caDrawingAvailable(drawing)) continue;
    for (const Grid g : {Grid{240, 240}, Grid{20, 16}, Grid{100, 36}, Grid{72, 236}, Grid{64, 64},
                         Grid{1200, 16}}) {
      SCOPED_TRACE(::testing::Message()
                   << "drawing " << int(drawing) << " grid " << g.w << "x" << g.h);
      auto m = caModel(1010, 700);
      setUpGrid(*m, g.w, g.h, kRug);
      const WorldSurface& s = m->behaviour.surface;
      const int n = g.w * g.h;
      uint8_t* in = caInput(*m);
      MixedCells next(11);
      next.fill(in, n);
      // World points on the picture (x < w, y < h, both on the surface).
      const int right = std::min(g.w, s.width) - 1;
      const int bottom = std::min(g.h, s.height) - 1;
      const int points[][2] = {{0, 0},          {15, 0},     {16, 1},        {right, 0},
                               {right, bottom}, {0, bottom}, {right - 3, 5}, {17, 7},
                               {18, 7},         {31, 7},     {5, bottom / 2}};
      const uint8_t pen = 3;
      const uint8_t penCell = static_cast<uint8_t>(pen | m->ca.automaton.writeBits);
      auto cellAt = [&](int x, int y) -> uint8_t& { return in[(g.h - 1 - y) * g.w + x]; };
      for (const auto& p : points) cellAt(p[0], p[1]) = penCell;
      std::vector<uint8_t> cells(in, in + n);
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "first");

      for (const auto& p : points) trailPixel(*m, p[0], p[1], 0xFEDCBA, pen);
      trailPixel(*m, 2, 3, kBrightBlue, -1);
      trailPixel(*m, right, bottom - 1, kBrightBlue, -1);
      ASSERT_EQ(std::vector<uint8_t>(in, in + n), cells) << "the cells keep their values";
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "trails drawn over");

      // Cells changed besides, some of them under a trail pixel.
      for (int i = 5; i < n; i += 53) in[i] = static_cast<uint8_t>(next());
      trailPixel(*m, 1, 1, 0x010203, pen);
      trailPixel(*m, right, 2, 0x010203, -1);
      cells.assign(in, in + n);
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "trails and changed cells");

      // Nothing told, nothing noted: the picture is kept as it stands.
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "unchanged");

      trailPixel(*m, 4, 4, 0x0A0B0C, -1);
      writePixel(*m, 9, 2, 0xABCDEF);  // a write the CA is not told of
      showGeneration(*m, in, drawing);
      expectPictureOf(*m, cells, "drawn over unnoted");
    }
  }
}

TEST(Show, OneBlockAtTheHomeView) {
  auto m = caModel();
  RecordingPlatform p;
  m->platform = &p;
  setUpGrid(*m, 64, 48, kRug);
  showGeneration(*m, caInput(*m));
  ASSERT_EQ(p.blocks.size(), 1u);
  const auto& b = p.blocks[0];
  EXPECT_EQ(b.wx, 0);
  EXPECT_EQ(b.wy, 0);
  EXPECT_EQ(b.w, 64);
  EXPECT_EQ(b.h, 48);
  EXPECT_EQ(b.src, m->behaviour.surface.pixels.data());
  EXPECT_EQ(b.stride, m->behaviour.surface.width);
}

TEST(Show, ScrolledBy10TheFirstColumnsAppearAtTheRight) {
  auto m = caModel();
  RecordingPlatform p;
  m->platform = &p;
  setUpGrid(*m, 64, 64, kRug);
  m->world.viewOriginX = 10;
  showGeneration(*m, caInput(*m));
  const int ww = m->world.worldWidth;
  const uint32_t* base = m->behaviour.surface.pixels.data();
  ASSERT_EQ(p.blocks.size(), 2u);
  EXPECT_EQ(p.blocks[0].src, base + 10);  // columns 10..63 from window column 0
  EXPECT_EQ(p.blocks[0].wx, 0);
  EXPECT_EQ(p.blocks[0].w, 54);
  EXPECT_EQ(p.blocks[1].src, base);  // columns 0..9 at ww - 10 .. ww - 1
  EXPECT_EQ(p.blocks[1].wx, ww - 10);
  EXPECT_EQ(p.blocks[1].w, 10);
}

TEST(Show, ScrolledBothWaysInFourPieces) {
  CaWindowPiece pieces[4];
  ASSERT_EQ(windowPieces(64, 64, 10, 20, 648, 480, pieces), 4);
  EXPECT_EQ(pieces[0].source, (CaRect{10, 20, 54, 44}));
  EXPECT_EQ(pieces[0].wx, 0);
  EXPECT_EQ(pieces[0].wy, 0);
  EXPECT_EQ(pieces[3].source, (CaRect{0, 0, 10, 20}));
  EXPECT_EQ(pieces[3].wx, 638);
  EXPECT_EQ(pieces[3].wy, 460);
  // Scrolled past the region: one piece, wherever world column 0 shows.
  ASSERT_EQ(windowPieces(64, 64, 100, 0, 648, 480, pieces), 1);
  EXPECT_EQ(pieces[0].wx, 548);
}

TEST(Show, TheLensInteriorIsLeftAlone) {
  auto m = caModel();
  RecordingPlatform p;
  m->platform = &p;
  p.lens = true;
  p.lensLeft = 20;
  p.lensTop = 30;
  p.lensRight = 40;
  p.lensBottom = 100;  // reaches below the 64-row region
  setUpGrid(*m, 64, 64, kRug);
  showGeneration(*m, caInput(*m));
  int covered[64][64] = {};
  for (const auto& b : p.blocks)
    for (int y = b.wy; y < b.wy + b.h; ++y)
      for (int x = b.wx; x < b.wx + b.w; ++x) ++covered[y][x];
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x > 20 && x < 40 && y > 30 && y < 100;
      ASSERT_EQ(covered[y][x], inside ? 0 : 1) << x << "," << y;
    }
  }
}

TEST(Stretch, FactorsByClientSize) {
  EXPECT_EQ(stretchFactor(64, 100), 1);
  EXPECT_EQ(stretchFactor(64, 130), 2);
  EXPECT_EQ(stretchFactor(64, 128), 2);
  EXPECT_EQ(stretchFactor(64, 30), 1);
  EXPECT_EQ(stretchFactor(16, 100000), 999);
}

TEST(Stretch, FillsTheSurfaceFromTheTopRow) {
  auto m = caModel();
  RecordingPlatform p;
  p.client[0] = 130;
  p.client[1] = 200;
  m->platform = &p;
  setUpGrid(*m, 64, 64, kRug);
  m->world.caStretched = 1;
  cell(*m, 0, 63) = 3;  // picture top-left
  cell(*m, 1, 63) = 5;
  cell(*m, 0, 0) = 7;  // picture bottom-left
  showGeneration(*m, caInput(*m));
  const WorldSurface& s = m->behaviour.surface;
  EXPECT_EQ(s.pixels[0], kBrightGreen);
  EXPECT_EQ(s.pixels[1], kBrightGreen);
  EXPECT_EQ(s.pixels[2], kBrightRed);
  EXPECT_EQ(s.pixels[2 * s.width], kBrightGreen);   // three rows per cell row
  EXPECT_EQ(s.pixels[189 * s.width], kBrightBlue);  // rows 189..191
  EXPECT_EQ(s.pixels[191 * s.width + 1], kBrightBlue);
  ASSERT_EQ(p.blocks.size(), 1u);
  EXPECT_EQ(p.blocks[0].w, 128);
  EXPECT_EQ(p.blocks[0].h, 192);
}

// Every stretched pixel by the nearest-pixel rule, piece by piece: at the
// home view and scrolled, where the pieces' ratios are not whole numbers.
TEST(Stretch, EveryPixelIsItsNearestCell) {
  struct View {
    int sx, sy;
  };
  for (const View v : {View{0, 0}, View{10, 7}, View{333, 250}}) {
    SCOPED_TRACE(::testing::Message() << "view " << v.sx << "," << v.sy);
    auto m = caModel();
    RecordingPlatform p;
    p.client[0] = 700;
    p.client[1] = 500;
    m->platform = &p;
    setUpGrid(*m, 100, 68, kRug);
    uint8_t* in = caInput(*m);
    for (int i = 0; i < 100 * 68; ++i) in[i] = static_cast<uint8_t>(i * 7 + i / 100);
    m->world.caStretched = 1;
    m->world.viewOriginX = static_cast<int16_t>(v.sx);
    m->world.viewOriginY = static_cast<int16_t>(v.sy);
    showGeneration(*m, in);
    const WorldSurface& s = m->behaviour.surface;
    const int dw = stretchFactor(100, 700) * 100;
    const int dh = stretchFactor(68, 500) * 68;
    CaStretchPiece pieces[4];
    stretchPieces(100, 68, dw, dh, v.sx, v.sy, s.width, s.height, pieces);
    int wrong = 0;
    for (const CaStretchPiece& q : pieces) {
      const CaRect& a = q.source;
      const CaRect& b = q.destination;
      if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) continue;
      for (int j = 0; j < b.h; ++j) {
        for (int i = 0; i < b.w; ++i) {
          const int row = a.y + j * a.h / b.h;  // picture row from the top
          const int column = a.x + i * a.w / b.w;
          const uint32_t want = m->ca.automaton.colourTable[in[(67 - row) * 100 + column]];
          if (s.pixels[static_cast<size_t>(b.y + j) * s.width + b.x + i] != want) ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Stretch, PiecesAtAScrollPositionTileTheDestination) {
  CaStretchPiece pieces[4];
  stretchPieces(64, 48, 128, 144, 100, 50, 648, 480, pieces);
  // c = 64 * 100 / 648 = 9, r = 48 * 50 / 480 = 5,
  // a = 128 * 548 / 648 = 108, b = 144 * 430 / 480 = 129.
  EXPECT_EQ(pieces[0].source, (CaRect{9, 5, 55, 43}));
  EXPECT_EQ(pieces[0].destination, (CaRect{0, 0, 108, 129}));
  EXPECT_EQ(pieces[1].source, (CaRect{0, 5, 9, 43}));
  EXPECT_EQ(pieces[1].destination, (CaRect{108, 0, 20, 129}));
  EXPECT_EQ(pieces[2].source, (CaRect{9, 0, 55, 5}));
  EXPECT_EQ(pieces[2].destination, (CaRect{0, 129, 108, 15}));
  EXPECT_EQ(pieces[3].source, (CaRect{0, 0, 9, 5}));
  EXPECT_EQ(pieces[3].destination, (CaRect{108, 129, 20, 15}));
}

TEST(TumbitWrite, CoordinatesAndBothBuffers) {
  auto m = caModel();
  setUpGrid(*m, 64, 32, kLife);
  writeFromTumbit(*m, 0, 0, 5);
  EXPECT_EQ(caInput(*m)[31 * 64 + 0], 5);
  EXPECT_EQ(caOutput(*m)[31 * 64 + 0], 5);
  writeFromTumbit(*m, 63, 31, 3);
  EXPECT_EQ(caInput(*m)[63], 3);
  // Outside the region nothing is written.
  const auto before = testing::inputCells(*m);
  writeFromTumbit(*m, 64, 0, 7);
  writeFromTumbit(*m, 0, 32, 7);
  writeFromTumbit(*m, -1, 3, 7);
  EXPECT_EQ(testing::inputCells(*m), before);
}

TEST(TumbitWrite, AddsTheRulesWriteBits) {
  struct Case {
    int rule;
    uint8_t colour, expected;
  };
  for (const Case k : {Case{kFaders, 3, 31}, Case{kMelt, 3, 15}, Case{kMelt, 6, 15},
                       Case{kRug, 6, 6}, Case{kBrain, 7, 7}}) {
    auto m = caModel();
    setUpGrid(*m, 16, 16, k.rule);
    writeFromTumbit(*m, 4, 4, k.colour);
    EXPECT_EQ(cell(*m, 4, 11), k.expected) << k.rule;
  }
}

}  // namespace
}  // namespace tumbits
