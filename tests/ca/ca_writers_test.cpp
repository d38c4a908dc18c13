// The CA's picture between generations: whatever wrote cells (either
// buffer), the colour table, the display or the surface in between, every
// generation the step draws must be the lookup per pixel of its cells, in
// every vector width of the drawing, although the drawing redraws only what
// it finds changed since the picture before.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "behaviour/world_surface.h"
#include "ca/ca_cells_file.h"
#include "ca/ca_display.h"
#include "ca/ca_palette.h"
#include "ca_fixture.h"
#include "commands/undo_history.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::setUpGrid;
using testing::trailPixel;

constexpr CaDrawing kDrawings[] = {CaDrawing::Widest, CaDrawing::Permute, CaDrawing::Shuffle,
                                   CaDrawing::Plain};

// The pixels not showing the generation just drawn (the output buffer
// once the step has returned).
int wrongPixels(const Model& m, const char* what) {
  return testing::wrongPixels(m, caOutput(m), what);
}

// What may come between two generations: each writer of the cells (either
// buffer), of the colour table, of the display or of the surface.
struct Writer {
  const char* name;
  std::function<void(Model&)> write;
};

std::vector<Writer> writers() {
  return {
      {"seeded", [](Model& m) { seedCells(m); }},
      {"blanked", [](Model& m) { blank(m); }},
      {"border set", [](Model& m) { setBorder(m, 1); }},
      {"border cleared", [](Model& m) { setBorder(m, 0); }},
      {"cells loaded",
       [](Model& m) {
         CaCellsText text;
         text.width = m.world.caWidth;
         text.height = m.world.caHeight;
         text.cells.assign(static_cast<size_t>(text.width) * text.height, 0);
         for (size_t i = 0; i < text.cells.size(); i += 3) text.cells[i] = 1;
         std::string error;
         ASSERT_TRUE(loadCaCells(m, text, error)) << error;
       }},
      {"resized smaller",
       [](Model& m) {
         resizeTo(m, static_cast<int16_t>(m.world.caWidth - 16),
                  static_cast<int16_t>(m.world.caHeight - 8));
       }},
      {"resized larger",
       [](Model& m) {
         resizeTo(m, static_cast<int16_t>(m.world.caWidth + 32),
                  static_cast<int16_t>(m.world.caHeight + 16));
       }},
      {"resized and back",
       [](Model& m) {
         const int16_t w = m.world.caWidth;
         const int16_t h = m.world.caHeight;
         resizeTo(m, static_cast<int16_t>(w - 16), static_cast<int16_t>(h - 8));
         resizeTo(m, w, h);
       }},
      {"halved and doubled",
       [](Model& m) {
         scaleBy(m, 0.5f);
         scaleBy(m, 2.0f);
       }},
      {"Tumbit pen on a cell", [](Model& m) { trailPixel(m, 17, 9, 0xFEDCBA, 3); }},
      {"trail erased over the picture", [](Model& m) { trailPixel(m, 40, 20, 0x0000FF, -1); }},
      {"pixel drawn untold", [](Model& m) { writePixel(m, 3, 5, 0xABCDEF); }},
      {"palette",
       [](Model& m) {
         m.rng.setSeed(77);
         buildPalette(m, kRandomPalette);
       }},
      {"palette and back",
       [](Model& m) {
         buildPalette(m, kMeltPalette);
         buildPalette(m, kStandardPalette);
       }},
      {"stretched picture between",
       [](Model& m) {
         m.world.caStretched = 1;
         showGeneration(m, caInput(m));
         m.world.caStretched = 0;
       }},
      {"window shows the input", [](Model& m) { showGeneration(m, caInput(m), m.ca.drawing); }},
      {"3D and back",
       [](Model& m) {
         m.world.threeD = 1;
         rebuildCaBuffers(m);
         m.world.threeD = 0;
         rebuildCaBuffers(m);
       }},
      {"rule changed",
       [](Model& m) {
         m.world.caRule = m.world.caRule == kLife ? kVote : kLife;
         selectRule(m);
       }},
      {"slices stepped singly first",
       [](Model& m) {
         stepSlice(m);
         stepSlice(m);
       }},
      {"a whole generation singly, a cell written after",
       [](Model& m) {
         const uint32_t g = m.ca.automaton.generation;
         while (m.ca.automaton.generation == g) stepSlice(m);
         caInput(m)[5] ^= 1;
       }},
      {"wrap off and on",
       [](Model& m) {
         m.world.caWrap = 0;
         stepGeneration(m);
         m.world.caWrap = 1;
       }},
  };
}

// Brain's cells change in a third of the runs a generation, all below 4
// (kept two bits each by the widest drawing), on grids of whole runs (96
// wide; 64, whose groups of rows the widest drawing compares 256 cells at
// a time with nothing left over; 48, whose groups end in 48 cells) and one
// with a ragged row end (100 wide); but a Brain cell that is
// not 0 changes every generation, so Life's still lifes are what shows a
// picture kept where it should have been drawn again. Only the lower half
// of the grid is seeded: the top of the picture, where the writers draw,
// stays still for some generations (a change spreads a cell a generation).
// After the writer the next generations must show their cells exactly.
TEST(PictureAfterWriters, EveryWriterBetweenGenerationsIsShown) {
  for (const CaDrawing drawing : kDrawings) {
    if (!caDrawingAvailable(drawing)) continue;
    for (const Writer& writer : writers()) {
      struct Grid {
        int rule, width;
      };
      for (const Grid grid : {Grid{kBrain, 96}, Grid{kBrain, 64}, Grid{kBrain, 48},
                              Grid{kBrain, 100}, Grid{kLife, 96}}) {
        SCOPED_TRACE(::testing::Message() << "drawing " << int(drawing) << ", " << writer.name
                                          << ", rule " << grid.rule << ", " << grid.width);
        auto m = caModel(1010, 700);
        m->ca.drawing = drawing;
        setUpGrid(*m, grid.width, 64, grid.rule);
        seedCells(*m);
        uint8_t* in = caInput(*m);
        std::fill(in + 32 * grid.width, in + 64 * grid.width, uint8_t{0});
        for (int g = 0; g < 4; ++g) stepGeneration(*m);
        ASSERT_EQ(wrongPixels(*m, "before"), 0);
        writer.write(*m);
        for (int g = 0; g < 3; ++g) {
          stepGeneration(*m);
          ASSERT_EQ(wrongPixels(*m, writer.name), 0) << "generation " << g << " after";
        }
      }
    }
  }
}

// An undo puts back the cells, the surface and what the CA knew of them
// as they were; the next generations show their cells.
TEST(PictureAfterWriters, AfterAnUndoTheCellsAreShown) {
  for (const CaDrawing drawing : kDrawings) {
    if (!caDrawingAvailable(drawing)) continue;
    SCOPED_TRACE(::testing::Message() << "drawing " << int(drawing));
    auto m = caModel(1010, 700);
    m->ca.drawing = drawing;
    setUpGrid(*m, 96, 64, kBrain);
    seedCells(*m);
    for (int g = 0; g < 3; ++g) stepGeneration(*m);
    UndoHistory history(*m, 2);
    history.take(*m);
    for (int g = 0; g < 5; ++g) stepGeneration(*m);
    blank(*m);
    stepGeneration(*m);
    ASSERT_TRUE(history.undo(*m));
    for (int g = 0; g < 3; ++g) {
      stepGeneration(*m);
      ASSERT_EQ(wrongPixels(*m, "after undo"), 0) << "generation " << g;
    }
  }
}

}  // namespace
}  // namespace tumbits
