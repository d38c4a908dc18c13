// A bounded, seeded mutation run over the three readers: whatever the bytes,
// a reader either refuses the text (leaving the model as it was) or accepts
// it, and an accepted file then loads and runs without reading or writing
// out of bounds. Meant to run under the sanitizers as well.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "behaviour/population.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "persist/after_load.h"
#include "persist/file_formats.h"
#include "persist_fixture.h"

namespace tumbits {
namespace {

using testing::snapshot;
using testing::startedModel;

// One of a few kinds of damage a file meets: lost or repeated lines, wild
// numbers, stray bytes, a cut at any point.
std::string mutate(const std::string& text, std::mt19937& rng) {
  auto lines = testing::splitLines(text);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % (n ? n : 1)); };
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !lines.empty(); ++e) {
    const size_t at = pick(lines.size());
    switch (rng() % 7) {
      case 0:
        lines.erase(lines.begin() + static_cast<long>(at));
        break;
      case 1:
        lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
        break;
      case 2: {
        static const char* wild[] = {"0",     "1",   "26",     "27",     "28",   "100",
                                     "101",   "255", "256",    "2400",   "2401", "32767",
                                     "65535", "-1",  "-32768", "0x7FFF", "077",  "99999"};
        lines[at] = wild[pick(std::size(wild))];
        break;
      }
      case 3:
        lines[at] = std::to_string(rng() % 70000);
        break;
      case 4:
        lines[at] += static_cast<char>(rng() % 256);
        break;
      case 5:
        lines.resize(at);
        break;
      default:
        std::swap(lines[at], lines[pick(lines.size())]);
        break;
    }
  }
  std::string out = testing::joinLines(lines);
  if (rng() % 5 == 0 && !out.empty()) out.resize(pick(out.size()));
  return out;
}

TEST(Fuzz, ParamsAndExperimentReadersSurviveDamagedFiles) {
  auto source = startedModel(1234);
  // A small world keeps each run short: 5 Tumbits with short genomes.
  uint8_t targets[3] = {2, 2, 1};
  setPopulations(*source, targets);
  const std::string texts[2] = {paramsText(*source), experimentText(*source)};
  std::mt19937 rng(20260101);
  auto m = startedModel(99);
  int accepted = 0;
  auto before = snapshot(*m);
  for (int round = 0; round < 1000; ++round) {
    const bool experiment = round % 2 == 1;
    const std::string text = mutate(texts[experiment], rng);
    std::string why;
    const bool ok =
        experiment ? applyExperimentText(*m, text, &why) : applyParamsText(*m, text, &why);
    if (!ok) {
      ASSERT_FALSE(why.empty());
      ASSERT_EQ(snapshot(*m), before) << why;
      continue;
    }
    ++accepted;
    afterLoad(*m);
    for (int c = 0; c < 3; ++c) runStep(*m);
    // The model stays one a file can describe: a valid order and colonies.
    bool seen[kSlots] = {};
    for (int i = 0; i < kSlots; ++i) {
      ASSERT_LT(m->world.order[i], kSlots);
      ASSERT_FALSE(seen[m->world.order[i]]);
      seen[m->world.order[i]] = true;
    }
    before = snapshot(*m);
  }
  EXPECT_GT(accepted, 0);
}

TEST(Fuzz, IndividualReaderSurvivesDamagedFiles) {
  auto m = startedModel(1234);
  const std::string text = individualText(m->atOrder(0));
  std::mt19937 rng(7);
  auto before = snapshot(*m);
  for (int round = 0; round < 1000; ++round) {
    Tumbit& t = m->atOrder(round % m->world.population);
    const std::string damaged = mutate(text, rng);
    std::string why;
    if (applyIndividualText(t, damaged, &why)) {
      afterIndividualLoad(*m, t);
      ASSERT_GE(t.iq, 1);
      ASSERT_LE(t.iq, kMaxIq);
      ASSERT_LT(t.state, kMaxIq);
      ASSERT_LE(t.genomeLength, kGenomeBytes);
      before = snapshot(*m);
    } else {
      ASSERT_EQ(snapshot(*m), before) << why;
    }
  }
  runStep(*m);
}

TEST(Fuzz, RandomBytesAreRefused) {
  std::mt19937 rng(3);
  auto m = startedModel(1);
  const auto before = snapshot(*m);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 400, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() % 256);
    EXPECT_FALSE(applyExperimentText(*m, bytes));
    EXPECT_FALSE(applyParamsText(*m, bytes));
    EXPECT_FALSE(applyIndividualText(m->atOrder(0), bytes));
  }
  EXPECT_EQ(snapshot(*m), before);
}

}  // namespace
}  // namespace tumbits
