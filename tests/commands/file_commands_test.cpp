#include "commands/file_commands.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "behaviour/tumbit_setup.h"
#include "behaviour/world_surface.h"
#include "ca/ca_state.h"
#include "ca/cellular_automaton.h"
#include "core/fnv1a.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "persist/after_load.h"
#include "persist/file_formats.h"
#include "persist/persist_fixture.h"
#include "persist/randomize.h"

namespace tumbits {
namespace {

using testing::startedModel;
using testing::TempDir;

TEST(FileCommands, KindsByExtensionInAnyCase) {
  EXPECT_EQ(worldFileKind("a.kex"), WorldFileKind::Experiment);
  EXPECT_EQ(worldFileKind("/x/ACTIVE.KEX"), WorldFileKind::Experiment);
  EXPECT_EQ(worldFileKind("start.kl"), WorldFileKind::Params);
  EXPECT_EQ(worldFileKind("B.Kl"), WorldFileKind::Params);
  EXPECT_EQ(worldFileKind("one.tum"), WorldFileKind::Unknown);
  EXPECT_EQ(worldFileKind("kl"), WorldFileKind::Unknown);
}

int liveCells(const Model& m) {
  const uint8_t* cells = caInput(m);
  int live = 0;
  for (int k = 0; k < m.world.caWidth * m.world.caHeight; ++k) live += cells[k] != 0;
  return live;
}

TEST(FileCommands, OpeningAFileWithTheCaOnRevalidatesItAndSeedsOrBlanksIt) {
  TempDir dir;
  auto source = startedModel(1234);
  source->world.caMode = 2;
  source->world.caWidth = 2000;  // no command makes this; a hand-edited file might
  source->world.caHeight = 1600;
  ASSERT_TRUE(saveWorldFile(*source, dir.file("big.kl")));
  ASSERT_TRUE(saveWorldFile(*source, dir.file("big.kex")));

  auto m = startedModel(5);
  std::string why;
  ASSERT_TRUE(openWorldFile(*m, dir.file("big.kl"), &why)) << why;
  EXPECT_EQ(m->world.caMode, 2);
  EXPECT_LE(m->world.caWidth * m->world.caHeight, kCaCapacity);
  EXPECT_GT(liveCells(*m), 0);  // params: the CA is seeded

  ASSERT_TRUE(openWorldFile(*m, dir.file("big.kex"), &why)) << why;
  EXPECT_LE(m->world.caWidth * m->world.caHeight, kCaCapacity);
  EXPECT_EQ(liveCells(*m), 0);  // experiment: the CA is blank
}

// The user's palette choice outlives a load or a roll: the rule's own
// palette goes in with selectRule and the choice held before it is laid
// over it again. A Random choice draws its table from the generator right
// after the reseed of the load, so a twin seeded alike shows every entry.
void expectRandomTableFrom(const Model& m, uint16_t seed) {
  Rng r;
  r.setSeed(seed);
  const uint32_t* table = m.ca.automaton.colourTable;
  EXPECT_EQ(table[0], m.world.backgroundColour);
  for (int i = 0; i < 256; ++i) {
    const unsigned red = r.below(255);
    const unsigned green = r.below(255);
    const unsigned blue = r.below(255);
    if (i > 0) {
      ASSERT_EQ(table[i], (red << 16) | (green << 8) | blue) << i;
    }
  }
}

TEST(FileCommands, OpeningAFileKeepsThePaletteChoice) {
  TempDir dir;
  auto source = startedModel(1234);
  source->world.caMode = 2;
  source->world.caRule = kLife;
  source->world.seed = 4321;
  ASSERT_TRUE(saveWorldFile(*source, dir.file("life.kl")));
  ASSERT_TRUE(saveWorldFile(*source, dir.file("life.kex")));
  for (const char* name : {"life.kl", "life.kex"}) {
    SCOPED_TRACE(name);
    auto m = startedModel(5);
    m->ca.automaton.palette = kRandomPalette;
    std::string why;
    ASSERT_TRUE(openWorldFile(*m, dir.file(name), &why)) << why;
    EXPECT_EQ(m->ca.automaton.palette, kRandomPalette);
    expectRandomTableFrom(*m, 4321);
  }

  // A rule with a palette of its own: the Standard choice held before the
  // load comes back over the Faders table.
  source->world.caRule = kFaders;
  ASSERT_TRUE(saveWorldFile(*source, dir.file("faders.kl")));
  auto m = startedModel(5);
  std::string why;
  ASSERT_TRUE(openWorldFile(*m, dir.file("faders.kl"), &why)) << why;
  EXPECT_EQ(m->ca.automaton.palette, kStandardPalette);
  EXPECT_EQ(m->ca.automaton.colourTable[9], m->world.poisonColour);
  EXPECT_EQ(m->ca.automaton.colourTable[10], m->world.foodColour);
}

TEST(FileCommands, RollingTheWorldKeepsThePaletteChoice) {
  int rolledWithCa = 0;
  for (uint16_t seed = 1; seed < 60 && rolledWithCa < 3; ++seed) {
    for (int id : {kRandomizeWorld, kRandomizeEverything}) {
      auto m = startedModel(5);
      m->ca.automaton.palette = kMeltPalette;
      rollWorld(*m, id, seed);
      if (m->world.caMode == 0) continue;
      ++rolledWithCa;
      EXPECT_EQ(m->ca.automaton.palette, kMeltPalette) << "seed " << seed << " id " << id;
    }
  }
  EXPECT_GT(rolledWithCa, 0);
}

TEST(FileCommands, ARefusedOpenKeepsTheWorldAndSaysWhy) {
  TempDir dir;
  {
    std::ofstream f(dir.file("bad.kex"), std::ios::binary);
    f << "1\r\n2\r\n";
  }
  auto m = startedModel(5);
  const std::string before = experimentText(*m);
  std::string why;
  EXPECT_FALSE(openWorldFile(*m, dir.file("bad.kex"), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(experimentText(*m), before);
  EXPECT_FALSE(openWorldFile(*m, dir.file("bad.tum"), &why));
  EXPECT_EQ(why, "not a .kex or .kl file");
  EXPECT_FALSE(saveWorldFile(*m, dir.file("x.txt"), &why));
}

TEST(FileCommands, ASavedExperimentOpensToTheSameWorld) {
  TempDir dir;
  auto a = startedModel(1234);
  rollWorld(*a, kRandomizeEverything, 77);
  ASSERT_TRUE(saveWorldFile(*a, dir.file("rolled.kex")));
  auto b = startedModel(9);
  std::string why;
  ASSERT_TRUE(openWorldFile(*b, dir.file("rolled.kex"), &why)) << why;
  ASSERT_TRUE(saveWorldFile(*b, dir.file("again.kex")));
  std::ifstream f1(dir.file("rolled.kex"), std::ios::binary);
  std::ifstream f2(dir.file("again.kex"), std::ios::binary);
  const std::string t1((std::istreambuf_iterator<char>(f1)), std::istreambuf_iterator<char>());
  const std::string t2((std::istreambuf_iterator<char>(f2)), std::istreambuf_iterator<char>());
  // Only the scores differ: a load starts every Tumbit again at 0, and the
  // rolled world had none yet either.
  EXPECT_EQ(t1, t2);
}

// Everything a run's future depends on: the records and the generator, the
// surface the Tumbits sense, and the CA's cells.
std::string runState(const Model& m) {
  std::string s = testing::portableSnapshot(m);
  const WorldSurface& surface = m.behaviour.surface;
  s.append(reinterpret_cast<const char*>(surface.pixels.data()),
           surface.pixels.size() * sizeof surface.pixels[0]);
  s.append(reinterpret_cast<const char*>(caInput(m)),
           static_cast<size_t>(m.world.caWidth) * m.world.caHeight);
  s += std::to_string(m.ca.automaton.phase);
  return s;
}

// A world with the CA running among the Tumbits (mode 2), some cycles on.
std::unique_ptr<Model> runningCaWorld() {
  auto m = startedModel(4321);
  m->world.caMode = 2;
  rebuildWorldAndCa(*m, false);
  clearScreen(*m);
  for (int k = 0; k < 300; ++k) runCycle(*m);
  return m;
}

struct RefusedOpen {
  const char* name;
  const char* file;
  // Writes the refused file into the folder, from a saved good one.
  void (*make)(const std::string& path, const std::string& goodKex, const std::string& goodKl);
};

// Named in test listings by its name, not by its bytes.
void PrintTo(const RefusedOpen& c, std::ostream* os) {
  *os << c.name;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

const RefusedOpen kRefusedOpens[] = {
    {"a_cut_experiment", "cut.kex",
     [](const std::string& p, const std::string& kex, const std::string&) {
       writeText(p, kex.substr(0, kex.size() / 2));
     }},
    {"a_params_file_naming_slot_30", "slot30.kl",
     [](const std::string& p, const std::string&, const std::string& kl) {
       auto lines = testing::splitLines(kl);
       lines[8] = "30";
       writeText(p, testing::joinLines(lines));
     }},
    {"a_missing_experiment", "missing.kex",
     [](const std::string&, const std::string&, const std::string&) {}},
    {"a_folder", "folder.kl",
     [](const std::string& p, const std::string&, const std::string&) {
       std::filesystem::create_directory(p);
     }},
    {"an_individual", "one.tum",
     [](const std::string& p, const std::string& kex, const std::string&) { writeText(p, kex); }},
    {"a_huge_experiment", "huge.kex",
     [](const std::string& p, const std::string& kex, const std::string&) {
       writeText(p, kex);
       std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
     }},
};

class RefusedOpenWithTheCaRunning : public ::testing::TestWithParam<RefusedOpen> {};

TEST_P(RefusedOpenWithTheCaRunning, LeavesTheRunAsIfNoLoadWasTried) {
  TempDir dir;
  auto tried = runningCaWorld();
  auto untouched = runningCaWorld();
  ASSERT_EQ(runState(*tried), runState(*untouched));
  const std::string path = dir.file(GetParam().file);
  GetParam().make(path, experimentText(*tried), paramsText(*tried));

  std::string why;
  EXPECT_FALSE(openWorldFile(*tried, path, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(runState(*tried) == runState(*untouched)) << "the refused load changed the world";
  for (int k = 0; k < 400; ++k) {
    runCycle(*tried);
    runCycle(*untouched);
  }
  EXPECT_TRUE(runState(*tried) == runState(*untouched)) << "the runs diverged after " << why;
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedOpenWithTheCaRunning, ::testing::ValuesIn(kRefusedOpens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

TEST(FileCommands, EachDontRandomizeItemTogglesItsOwnMaskBit) {
  auto m = testing::startedModel();
  ASSERT_EQ(m->world.randomizerMask, 31);
  const int bits[] = {1, 2, 4, 8, 16};
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(toggleRandomizerMaskBit(*m, 400 + k)) << 400 + k;
    EXPECT_EQ(m->world.randomizerMask, 31 - bits[k]) << 400 + k;
    EXPECT_FALSE(toggleRandomizerMaskBit(*m, 400 + k)) << 400 + k;
    EXPECT_EQ(m->world.randomizerMask, 31) << 400 + k;
  }
}

}  // namespace
}  // namespace tumbits

namespace tumbits {
namespace {

// An experiment is the whole state of a run: opened into a model that ran
// for a while from one seed and into a fresh one from another, it runs the
// same from its first cycle on, for a flock, a solid world and a CA among
// the Tumbits (the window after an hour's work against a fresh batch run).
TEST(FileCommands, AnOpenedExperimentDrawsTheMixColoursOfEachColony) {
  // A trail drawn just after eating the trail of colony A or B: Green cyan
  // and yellow, Red yellow and magenta, Blue magenta and cyan.
  constexpr Colour kCyan = 0x00FFFF, kYellow = 0xFFFF00, kMagenta = 0xFF00FF;
  const Colour mixes[kColonies][2] = {{kCyan, kYellow}, {kYellow, kMagenta}, {kMagenta, kCyan}};
  TempDir dir;
  const std::string path = dir.file("run.kex");
  auto source = startedModel(7);
  for (int k = 0; k < 50; ++k) runStep(*source);
  ASSERT_TRUE(saveWorldFile(*source, path));
  auto m = startedModel(99);
  std::string why;
  ASSERT_TRUE(openWorldFile(*m, path, &why)) << why;
  for (int i = 0; i < m->world.population; ++i) {
    const Tumbit& t = m->atOrder(i);
    ASSERT_LT(t.colony, kColonies);
    EXPECT_EQ(t.mixColourA, mixes[t.colony][0]) << "slot " << +t.slot;
    EXPECT_EQ(t.mixColourB, mixes[t.colony][1]) << "slot " << +t.slot;
  }
}

TEST(FileCommands, AnExperimentRunsTheSameWhateverRanBeforeItsOpen) {
  struct Kind {
    const char* name;
    bool (*fits)(const Model&);
  };
  const Kind kinds[] = {
      {"a flock", [](const Model& m) { return m.world.anyBoidLike != 0 && !m.world.threeD; }},
      {"a solid world", [](const Model& m) { return m.world.threeD != 0; }},
      {"a CA among the Tumbits", [](const Model& m) { return m.world.caMode == 2; }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    const std::string path = dir.file("run.kex");
    bool found = false;
    for (uint16_t roll = 101; roll < 200 && !found; ++roll) {
      auto source = startedModel(7);
      rollWorld(*source, kRandomizeEverything, roll);
      if (!kind.fits(*source)) continue;
      found = true;
      for (int k = 0; k < 400; ++k) runStep(*source);
      ASSERT_TRUE(saveWorldFile(*source, path));
    }
    ASSERT_TRUE(found) << "no roll of 101..199 made " << kind.name;

    auto used = startedModel(4711);
    rollWorld(*used, kRandomizeEverything, 55);
    for (int k = 0; k < 700; ++k) runStep(*used);
    auto fresh = startedModel(99);
    std::string why;
    ASSERT_TRUE(openWorldFile(*used, path, &why)) << why;
    ASSERT_TRUE(openWorldFile(*fresh, path, &why)) << why;
    // What the file holds (the active Tumbits), the surface they sense, the
    // CA's cells and the generator; the resting slots keep what each model
    // had, as a load leaves them. Compared by hash: too long to print.
    auto hashOf = [](const Model& m) {
      Fnv1a64 h;
      const std::string text = experimentText(m);
      h.bytes(text.data(), text.size());
      const WorldSurface& surface = m.behaviour.surface;
      h.bytes(surface.pixels.data(), surface.pixels.size() * sizeof surface.pixels[0]);
      h.bytes(caInput(m), static_cast<size_t>(m.world.caWidth) * m.world.caHeight);
      h.value(m.rng.state());
      h.value(m.rng.counter());
      return h.digest();
    };
    ASSERT_EQ(hashOf(*used), hashOf(*fresh)) << "just after the open";
    for (int k = 1; k <= 300; ++k) {
      runStep(*used);
      runStep(*fresh);
      if (k <= 3 || k % 100 == 0) {
        ASSERT_EQ(hashOf(*used), hashOf(*fresh)) << "after " << k << " passes";
      }
    }
  }
}

}  // namespace
}  // namespace tumbits
