// The "C&As" menu commands: what they change in the model, and what the
// window is told of it.

#include <gtest/gtest.h>

#include "ca/ca_fixture.h"
#include "commands/ca_commands.h"
#include "cycle/cycle.h"
#include "support/recording_platform.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::RecordingPlatform;

// Gives each test a fresh model whose platform is a recorder, runs commands on it by menu number
// or by their own functions, and then checks the World, the automaton, the menu checks and what
// the recorder received. A cleared screen is detected through a single pixel: mark() colours it
// before the command, and cleared() sees whether the colour is gone. Counters run on from the
// set-up commands, so a test that counts repaints resets them first.
struct CommandFixture : ::testing::Test {
  void SetUp() override {
    m = caModel();
    m->platform = &p;
  }
  // A pixel in the middle of the surface that no command draws: a Clear
  // Screen on the model takes it back to the background.
  uint32_t& middle() {
    WorldSurface& s = m->behaviour.surface;
    return s.pixels[static_cast<size_t>(s.height / 2) * s.width + s.width / 2];
  }
  static constexpr uint32_t kMark = 0x00123456;
  void mark() { middle() = kMark; }
  bool cleared() { return middle() != kMark; }

  std::unique_ptr<Model> m;
  RecordingPlatform p;
};

using CaCommands = CommandFixture;

TEST_F(CaCommands, LowLambdaWhileOffTurnsOnSelectsAndSeeds) {
  ASSERT_EQ(m->world.caMode, kCaOff);
  mark();
  ASSERT_TRUE(runCaCommand(*m, 2009));
  EXPECT_EQ(m->world.caMode, kCaWithTumbits);
  EXPECT_EQ(m->world.caRule, kLambda);
  EXPECT_EQ(m->world.lambdaLevel, 1);
  EXPECT_EQ(m->ca.automaton.lambda, 0.25f);
  int nonZero = 0;
  for (uint8_t v : testing::inputCells(*m)) nonZero += v != 0;
  // Of the 4096 cells of a 64 x 64 grid about 16 would be 0 with values spread evenly over 256, so
  // 3000 leaves wide room for chance.
  EXPECT_GT(nonZero, 3000);  // seeded with below(256)
  // turnOn cleared the screen, on the model, and the window heard of it.
  EXPECT_TRUE(cleared());
  EXPECT_GE(p.repaints, 1);
  const CaMenuChecks checks = caMenuChecks(*m);
  EXPECT_TRUE(checks.caOn);
  EXPECT_FALSE(checks.caOff);
  // A lambda level checks two menu entries, the Lambda rule (2007) and the level itself (2009).
  EXPECT_EQ(checks.ruleCommand, 2007);
  EXPECT_EQ(checks.lambdaCommand, 2009);
}

TEST_F(CaCommands, LambdaLevelsSetTheirValues) {
  runCaCommand(*m, 2011);
  EXPECT_EQ(m->ca.automaton.lambda, 0.5f);
  EXPECT_EQ(m->world.lambdaLevel, 3);
  runCaCommand(*m, 2010);
  // The f suffix matters: 0.33 is not exact in binary, and the double 0.33 would not equal the
  // stored float.
  EXPECT_EQ(m->ca.automaton.lambda, 0.33f);
  EXPECT_EQ(caMenuChecks(*m).lambdaCommand, 2010);
}

TEST_F(CaCommands, RuleCommandsSelectTheRuleAndItsPalette) {
  runCaCommand(*m, 2003);
  EXPECT_EQ(m->world.caRule, kFaders);
  EXPECT_EQ(m->ca.automaton.palette, kFadersPalette);
  EXPECT_EQ(m->ca.automaton.writeBits, 31);
  // Leaves a generation half done, so that the phase of 0 below can only come from the rule
  // change.
  stepSlice(*m);
  runCaCommand(*m, 2005);
  EXPECT_EQ(m->ca.automaton.phase, 0);
  EXPECT_EQ(m->ca.automaton.palette, kMeltPalette);
  EXPECT_EQ(caMenuChecks(*m).ruleCommand, 2005);
  EXPECT_EQ(caMenuChecks(*m).paletteCommand, 1633);
  // A palette picked by its own command replaces the one that came with the rule.
  runCaCommand(*m, 1631);
  EXPECT_EQ(caMenuChecks(*m).paletteCommand, 1631);
}

TEST_F(CaCommands, TurnOnLeaves3d) {
  m->world.threeD = 1;
  // Brings the buffers in line with the 3D flag, so the test starts with them out of use.
  rebuildCaBuffers(*m);
  ASSERT_FALSE(m->ca.automaton.buffersInUse);
  caCommandOn(*m);
  EXPECT_EQ(m->world.threeD, 0);
  EXPECT_EQ(m->world.caMode, kCaWithTumbits);
  EXPECT_TRUE(m->ca.automaton.buffersInUse);
  // A CA that is on is left alone.
  mark();
  // Turning on has already repainted, so the count starts again for the second call.
  p.repaints = 0;
  caCommandOn(*m);
  EXPECT_FALSE(cleared());
  EXPECT_EQ(p.repaints, 0);
}

TEST_F(CaCommands, TumbitsOnSwapsModesExceptWhileStretched) {
  caCommandOn(*m);
  p.repaints = 0;
  caCommandTumbitsOn(*m);
  EXPECT_EQ(m->world.caMode, kCaAlone);
  EXPECT_FALSE(caMenuChecks(*m).tumbitsOn);
  caCommandTumbitsOn(*m);
  EXPECT_EQ(m->world.caMode, kCaWithTumbits);
  // One repaint for each of the two swaps.
  EXPECT_EQ(p.repaints, 2);
  caCommandStretch(*m);
  // Stretching has already set the mode to kCaAlone. A swap here would give kCaWithTumbits, so the
  // unchanged mode shows that the command was ignored.
  caCommandTumbitsOn(*m);
  EXPECT_EQ(m->world.caMode, kCaAlone);
}

TEST_F(CaCommands, StretchSavesTheViewAndModeAndBringsThemBack) {
  caCommandOn(*m);
  // Set after turning on and different from 0, so that both the reset by the stretch and the later
  // return are visible.
  m->world.viewOriginX = 120;
  m->world.viewOriginY = 48;
  caCommandStretch(*m);
  EXPECT_EQ(m->world.caStretched, 1);
  EXPECT_EQ(m->world.caMode, kCaAlone);
  EXPECT_EQ(m->world.viewOriginX, 0);
  EXPECT_EQ(m->world.viewOriginY, 0);
  ASSERT_EQ(p.scrolls.size(), 1u);
  EXPECT_EQ(p.scrolls[0].x, 0);
  EXPECT_EQ(p.scrolls[0].y, 0);
  // Marked only now, so the clear seen at the end belongs to leaving the stretch and not to
  // entering it.
  mark();
  caCommandStretch(*m);
  EXPECT_EQ(m->world.caStretched, 0);
  EXPECT_EQ(m->world.caMode, kCaWithTumbits);
  EXPECT_EQ(m->world.viewOriginX, 120);
  EXPECT_EQ(m->world.viewOriginY, 48);
  EXPECT_TRUE(cleared());
}

TEST_F(CaCommands, OffWhileStretchedRestoresTheViewAndStaysOff) {
  caCommandOn(*m);
  m->world.viewOriginX = 30;
  caCommandStretch(*m);
  mark();
  // Leaving the stretch by its own command brings back the saved kCaWithTumbits. Off also restores
  // the view, but the mode must end as kCaOff.
  caCommandOff(*m);
  EXPECT_EQ(m->world.caMode, kCaOff);
  EXPECT_EQ(m->world.caStretched, 0);
  EXPECT_EQ(m->world.viewOriginX, 30);
  EXPECT_TRUE(cleared());
  EXPECT_TRUE(caMenuChecks(*m).caOff);
}

TEST_F(CaCommands, WrapOffClearsTheBorder) {
  caCommandOn(*m);
  // Fills the cells, the border included, so that the zeros found below come from switching wrap
  // off.
  caCommandSeed(*m);
  stepSlice(*m);
  caCommandWrap(*m);
  EXPECT_EQ(m->world.caWrap, 0);
  EXPECT_EQ(m->ca.automaton.phase, 0);
  // Both buffers are checked because border cells are not computed while wrap is off: a value left
  // in either one would stay and be counted by its inner neighbours. The loop covers the top row
  // and the right column.
  for (const uint8_t* cells : m->ca.automaton.cells) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(cells[x], 0);
      ASSERT_EQ(cells[x * 64 + 63], 0);
    }
  }
  caCommandWrap(*m);
  EXPECT_EQ(m->world.caWrap, 1);
}

TEST_F(CaCommands, ResizeToWindowTakesTheViewSize) {
  m->world.viewOriginX = 200;
  mark();
  // Sides are cut down to multiples of four: 203 becomes 200 and 150 becomes 148.
  caCommandResizeToWindow(*m, 203, 150);
  EXPECT_EQ(m->world.caWidth, 200);
  EXPECT_EQ(m->world.caHeight, 148);
  EXPECT_EQ(m->world.viewOriginX, 0);
  EXPECT_EQ(m->ca.automaton.savedViewOriginX, 200);
  EXPECT_TRUE(cleared());
  // 1000 x 700 is more than the buffers hold, so both sides are limited to 240.
  caCommandResizeToWindow(*m, 1000, 700);
  EXPECT_EQ(m->world.caWidth, 240);
  EXPECT_EQ(m->world.caHeight, 240);
}

TEST_F(CaCommands, SeedAndBlank) {
  // Seeding also turns on a CA that is off.
  caCommandSeed(*m);
  EXPECT_EQ(m->world.caMode, kCaWithTumbits);
  caCommandBlank(*m);
  for (uint8_t v : testing::inputCells(*m)) ASSERT_EQ(v, 0);
}

TEST_F(CaCommands, UnknownNumbersAreNotCaCommands) {
  // Each number lies just outside a range of CA commands or in a gap between them: 1626, for
  // example, falls between 1625 and 1627.
  for (int id : {1610, 1613, 1620, 1626, 1634, 1999, 2012}) {
    EXPECT_FALSE(runCaCommand(*m, id)) << id;
  }
  EXPECT_EQ(m->world.caMode, kCaOff);
}

TEST_F(CaCommands, IdleLoopStepsEveryThirdCycleOn64x64) {
  caCommandOn(*m);
  ASSERT_EQ(caCyclesPerStep(*m), 1);  // 64 x 64 has three slices
  runCaCommand(*m, cmd::kLessCells);  // 32 x 32: one slice, three cycles each
  ASSERT_EQ(m->world.caWidth, 32);
  ASSERT_EQ(caCyclesPerStep(*m), 3);
  const uint32_t g = m->ca.automaton.generation;
  // With a single slice a step completes a whole generation, so the counter stands still for two
  // cycles and moves on the third.
  runStep(*m);
  runStep(*m);
  EXPECT_EQ(m->ca.automaton.generation, g);
  runStep(*m);
  EXPECT_EQ(m->ca.automaton.generation, g + 1);
}

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

TEST_F(CaCommands, CtrlDSelectsLambdaAndSeeds) {
  runCaCommand(*m, 2011);  // high lambda
  // The high lambda command has seeded already; blanking makes sure that the cells counted below
  // come from command 2007.
  caCommandBlank(*m);
  ASSERT_TRUE(runCaCommand(*m, 2007));
  EXPECT_EQ(m->world.caRule, kLambda);
  EXPECT_EQ(m->ca.automaton.lambda, 0.5f);  // at the current lambda
  int nonZero = 0;
  for (uint8_t v : testing::inputCells(*m)) nonZero += v != 0;
  EXPECT_GT(nonZero, 3000);
}

TEST_F(CaCommands, RebuildKeepsThePaletteChoiceAndRevalidates) {
  caCommandOn(*m);
  caCommandPalette(*m, kMeltPalette);
  // 70 is not a multiple of four, and the rebuild lowers it to 68.
  m->world.caWidth = 70;  // as a file might leave it
  rebuildCa(*m, CaCells::Blank);
  EXPECT_EQ(m->ca.automaton.palette, kMeltPalette);
  EXPECT_EQ(m->world.caWidth, 68);
  for (uint8_t v : testing::inputCells(*m)) ASSERT_EQ(v, 0);
  rebuildCa(*m, CaCells::Seed);
  int nonZero = 0;
  for (uint8_t v : testing::inputCells(*m)) nonZero += v != 0;
  EXPECT_GT(nonZero, 0);
  // Off: nothing happens.
  caCommandOff(*m);
  caCommandBlank(*m);
  // Set directly after the blank, so that the rebuild meets a CA that is off whatever the commands
  // before did to the mode. A seed would show as cells other than 0.
  m->world.caMode = kCaOff;
  rebuildCa(*m, CaCells::Seed);
  for (uint8_t v : testing::inputCells(*m)) ASSERT_EQ(v, 0);
}

TEST_F(CaCommands, StartUpSeedsAndClearsTheBorderOnlyWhenOn) {
  caStartUp(*m);
  for (uint8_t v : testing::inputCells(*m)) ASSERT_EQ(v, 0);
  m->world.caMode = kCaWithTumbits;
  caStartUp(*m);
  EXPECT_EQ(m->ca.automaton.slices, 3);
  // The first argument is the column, so this is a cell of the left border and the next one a cell
  // of the bottom row.
  EXPECT_EQ(testing::cell(*m, 0, 10), 0);
  EXPECT_EQ(testing::cell(*m, 10, 63), 0);
  int nonZero = 0;
  for (uint8_t v : testing::inputCells(*m)) nonZero += v != 0;
  // Clearing the border takes 252 of the 4096 cells, which still leaves far more than 3000 seeded
  // ones.
  EXPECT_GT(nonZero, 3000);
}

}  // namespace
}  // namespace tumbits
