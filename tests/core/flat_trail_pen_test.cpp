// While no window shows pixels as they are drawn (no window, or a window
// holding its picture through a Fast batch), a flat world's node squares,
// lines, dots and heads go to the surface, the colony's trail ring and the
// CA's cells with the ring held aside for the whole drawing. A window that
// shows every pixel sends them through the plain pixel by pixel path
// instead. Each rolled world here runs the three ways side by side: the
// whole model must agree after every cycle.

#include <gtest/gtest.h>

#include <memory>

#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "commands/ca_commands.h"
#include "commands/file_commands.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "persist/randomize.h"
#include "support/model_hash.h"
#include "support/recording_platform.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

using testing::describe;
using testing::hashModel;
using testing::ModelHash;

constexpr ScreenMetrics kSmallScreen{330, 220};

// A window whose picture is held, as through a Fast batch: single pixels are
// not mirrored, erased bodies still are.
class HeldWindow : public testing::RecordingPlatform {
 public:
  HeldWindow() {
    picture_.hold = true;
    directWindow_ = &picture_;
  }

 private:
  DirectWindow picture_;
};

// The ways a marked trail's pixels can go without a window: which of them
// the worlds exercised, counted per Tumbit and cycle.
struct Coverage {
  long permanent = 0;
  long permanentWithCa = 0;
  long limited = 0;
  long limitedWithCa = 0;
  long bodyMarks = 0;
};

void count(const Model& m, Coverage& c) {
  const World& w = m.world;
  if (w.threeD) return;
  for (int i = 0; i < w.population; ++i) {
    const Tumbit& t = m.tumbits[w.order[i]];
    if (t.trailNodes == 0 && t.trailLines == 0) continue;
    const bool limited = w.trailLimited[t.colony < kColonies ? t.colony : 0] != 0;
    const bool ca = w.caMode == kCaWithTumbits;
    (limited ? (ca ? c.limitedWithCa : c.limited) : (ca ? c.permanentWithCa : c.permanent)) += 1;
    c.bodyMarks += t.bodyIcon == kBodyTrail;
  }
}

// A roll of everything, then, by the seed, short rings that wrap within
// the run, the CA running with the Tumbits, and node squares, lines and
// body trails on some Tumbits, so that every way is met.
void prepare(Model& m, uint16_t seed) {
  rollWorld(m, kRandomizeEverything, seed);
  World& w = m.world;
  if (w.threeD) return;
  if (seed % 2 == 0) {
    for (int c = 0; c < kColonies; ++c) {
      w.trailLimited[c] = static_cast<uint8_t>(c != 1 || seed % 4 == 0);
      w.trailPixels[c] = static_cast<uint16_t>(150 + 170 * c + seed % 50);
    }
  }
  if (seed % 3 == 0) caCommandOn(m);
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    if ((i + seed) % 4 == 0) t.trailNodes = static_cast<uint8_t>(1 + (i + seed) % 4);
    if ((i + seed) % 5 == 1) t.trailLines = 1;
    if ((i + seed) % 6 == 2) t.bodyIcon = kBodyTrail;
  }
  clearScreen(m);
}

TEST(FlatTrailPen, RolledWorldsAgreeWithAWindowShowingEveryPixelEveryCycle) {
  Coverage covered;
  int flatWorlds = 0;
  size_t heldBlocks = 0;
  for (uint16_t seed = 101; seed <= 136; ++seed) {
    auto headless = testing::startedModel(seed, kSmallScreen);
    auto held = testing::startedModel(seed, kSmallScreen);
    auto shown = testing::startedModel(seed, kSmallScreen);
    HeldWindow heldWindow;
    testing::RecordingPlatform window;
    held->platform = &heldWindow;
    shown->platform = &window;
    prepare(*headless, seed);
    prepare(*held, seed);
    prepare(*shown, seed);
    ASSERT_TRUE(shown->platform->showsWindow());
    ASSERT_FALSE(windowShowsPixels(*held));
    ASSERT_EQ(hashModel(*headless), hashModel(*shown)) << "seed " << seed;
    if (headless->world.threeD) continue;
    ++flatWorlds;
    for (int cycle = 1; cycle <= 120; ++cycle) {
      count(*headless, covered);
      runStep(*headless);
      runStep(*held);
      runStep(*shown);
      const ModelHash a = hashModel(*headless);
      const ModelHash h = hashModel(*held);
      const ModelHash b = hashModel(*shown);
      ASSERT_EQ(a, b) << "seed " << seed << " after cycle " << cycle << ":\n headless "
                      << describe(a) << "\n shown    " << describe(b);
      ASSERT_EQ(h, b) << "seed " << seed << " after cycle " << cycle << ":\n held     "
                      << describe(h) << "\n shown    " << describe(b);
    }
    EXPECT_GT(window.pixels, 0) << "seed " << seed << ": the window must have been drawn on";
    EXPECT_EQ(heldWindow.pixels, 0) << "seed " << seed << ": a held picture takes no pixels";
    heldBlocks += heldWindow.blocks.size();
  }
  EXPECT_GT(flatWorlds, 15);
  // Bodies are still erased from a held picture, ring erasures among them.
  EXPECT_GT(heldBlocks, 100u);
  EXPECT_GT(covered.permanent, 100);
  EXPECT_GT(covered.permanentWithCa, 100);
  EXPECT_GT(covered.limited, 100);
  EXPECT_GT(covered.limitedWithCa, 100);
  EXPECT_GT(covered.bodyMarks, 100);
}

}  // namespace
}  // namespace tumbits
