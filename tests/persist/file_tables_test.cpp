/*
 * Checks the settable parameters from three sides: the list of names, the setting of one value by
 * name, and the text that saves the parameters and is loaded again. The model tests build a model
 * from a seed, change it through setParam and then read the fields, or compare whole snapshots or
 * params texts. Refusals are rows of name, value and exact message, run through one parameterized
 * test. State that follows from the set values is looked at only after afterLoad has run.
 */
#include "persist/file_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/model.h"
#include "persist/after_load.h"
#include "persist_fixture.h"

namespace tumbits {
namespace {

using testing::snapshot;
using testing::startedModel;

// Reads through the getters of the table itself, so a new parameter needs no code here. A field
// with getTumbit is read from the Tumbit whose slot stands at orderEntry, and colony is then
// ignored; other fields are read with getModel, and orderEntry is ignored.
int32_t valueOf(const Model& m, const ParamName& p, int colony, int orderEntry) {
  const FileField& f = *p.field;
  return f.getTumbit ? f.getTumbit(m.tumbits[m.world.order[orderEntry]], 0)
                     : f.getModel(m, colony, 0);
}

// Matches only at the start of the name, with or without "eat.", so the eater decides and not the
// eaten: "eat.green.red" gives 0 and "eat.blue.preyHead" gives 2. The order of keys has to stay
// that of the colony indices.
int colonyOfName(const std::string& name) {
  for (int c = 0; c < kColonies; ++c) {
    const char* keys[] = {"green", "red", "blue"};
    if (name.find(keys[c]) == 0 || name.find(std::string("eat.") + keys[c]) == 0) return c;
  }
  // Names without a colony, such as "seed", end here too, so 0 does not prove that the name
  // belongs to green.
  return 0;
}

// The names are those of the records' fields, in the order of the file.
TEST(ParamNames, FollowTheFileAndAreUnique) {
  const auto names = settableParams();
  std::set<std::string> seen;
  for (const ParamName& p : names) EXPECT_TRUE(seen.insert(p.name).second) << p.name;
  std::vector<std::string> listed;
  for (const ParamName& p : names) listed.push_back(p.name);
  const std::vector<std::string> world = {"seed", "trailLength3d", "wrapped",     "threeD",
                                          "maze", "foodPatch",     "poisonPatch", "eatPreset"};
  // Has to stop the test when it fails, because begin() + 8 below would run past the end of a
  // shorter list.
  ASSERT_GE(listed.size(), world.size());
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 8), world);
  for (const char* n :
       {"eat.green.red", "eat.blue.preyHead", "red.mutating", "blue.trailPixels", "green.exogamy",
        "tumbits.speed", "tumbits.iq", "poisonPatchHalfHeight", "caMode", "caHeight"}) {
    EXPECT_TRUE(seen.count(n)) << n;
  }
  // The structure of the block is not set one line at a time.
  for (const char* n :
       {"population", "order", "green.memberCount", "green.member", "tumbits.colony"}) {
    EXPECT_FALSE(seen.count(n)) << n;
  }
  EXPECT_EQ(listed.back(), "caHeight");
}

// Every parameter set at either end of its range is written by the params
// writer and read back to the same value by the params reader: the set,
// the writer, the reader and the commit follow one table.
TEST(ParamNames, EachSetValueSurvivesASaveAndLoad) {
  for (const ParamName& p : settableParams()) {
    const FileField& f = *p.field;
    // The CA wrap flag keeps only whether it is on.
    const int32_t hi = p.name == "caWrap" ? 1 : f.hi;
    // Each end of the range gets a fresh model, so no value set earlier can hide a failure.
    for (int32_t v : {f.lo, hi}) {
      auto m = startedModel(1234);
      std::string why;
      ASSERT_TRUE(setParam(*m, p.name, std::to_string(v), &why)) << p.name << ": " << why;
      const int c = colonyOfName(p.name);
      EXPECT_EQ(valueOf(*m, p, c, 3), v) << p.name;
      // The target starts from another seed than the source, so equal texts at the end come from
      // the load and not from two equal starts.
      auto loaded = startedModel(99);
      const std::string text = paramsText(*m);
      if (!applyParamsText(*loaded, text, &why)) {
        // Only a range of the file itself may refuse what was set; the
        // set would have refused it first.
        ADD_FAILURE() << p.name << "=" << v << " set, then refused: " << why;
        continue;
      }
      EXPECT_EQ(valueOf(*loaded, p, c, 3), v) << p.name;
      // Comparing the whole text also catches a load that gets this value right but disturbs
      // another written one.
      EXPECT_EQ(paramsText(*loaded), text) << p.name;
    }
  }
}

TEST(SetParam, TumbitTraitsForAllOrOneEntryOfTheOrder) {
  auto m = startedModel(1234);
  ASSERT_GE(m->world.population, 4);
  ASSERT_TRUE(setParam(*m, "tumbits.speed", "9", nullptr));
  for (int i = 0; i < m->world.population; ++i) EXPECT_EQ(m->atOrder(i).speed, 9);
  // The number counts entries of the order, not slots: only atOrder(2) changes, and the others
  // keep the 9 set for all.
  ASSERT_TRUE(setParam(*m, "tumbit.2.speed", "13", nullptr));
  for (int i = 0; i < m->world.population; ++i) EXPECT_EQ(m->atOrder(i).speed, i == 2 ? 13 : 9);
  ASSERT_TRUE(setParam(*m, "eat.red.green", "-7", nullptr));
  // The eater is the row and the eaten the column: red is 1, green is 0.
  EXPECT_EQ(m->world.eatMatrix[1][0], -7);
  ASSERT_TRUE(setParam(*m, "eat.blue.food", "+4", nullptr));
  EXPECT_EQ(m->colonies[2].eatFood, 4);
  // 42667 is above 32767, so this also shows that the field is not cut to a signed 16-bit value.
  ASSERT_TRUE(setParam(*m, "red.trailPixels", "42667", nullptr));
  EXPECT_EQ(m->world.trailPixels[1], 42667);
  // Like a load, afterLoad makes the rest follow: the permanent trail, the
  // generator reseeded with the seed set.
  ASSERT_TRUE(setParam(*m, "seed", "4711", nullptr));
  afterLoad(*m);
  EXPECT_EQ(m->world.trailLimited[1], 0);
  Rng twin;
  twin.setSeed(4711);
  // Comparing states, not one drawn number, also shows that afterLoad leaves the generator exactly
  // as the seeding made it.
  EXPECT_EQ(m->rng.state(), twin.state());
}

struct BadSetting {
  const char* name;
  const char* value;
  const char* why;
};

// The rows tell apart kinds of refusal that lie close together. "tumbit.-1" and "tumbit.x" are no
// parameter names at all, while "tumbit.18" is well formed but one past the last entry, 17. A
// number too long to read is "not a whole number", but 65536 for the seed is read and then found
// out of range. Hex, exponents and trailing blanks are refused.
const BadSetting kBadSettings[] = {
    {"speed", "3", "speed=3: no such parameter (tumbits-batch --list-fields lists them)"},
    {"population", "3", "population=3: no such parameter (tumbits-batch --list-fields lists them)"},
    {"tumbits.colony", "1",
     "tumbits.colony=1: no such parameter (tumbits-batch --list-fields lists them)"},
    {"green.memberCount", "1",
     "green.memberCount=1: no such parameter (tumbits-batch --list-fields lists them)"},
    {"purple.mutating", "1",
     "purple.mutating=1: no such parameter (tumbits-batch --list-fields lists them)"},
    {"eat.green", "1", "eat.green=1: no such parameter (tumbits-batch --list-fields lists them)"},
    {"tumbit.x.speed", "1",
     "tumbit.x.speed=1: no such parameter (tumbits-batch --list-fields lists them)"},
    {"tumbit.-1.speed", "1",
     "tumbit.-1.speed=1: no such parameter (tumbits-batch --list-fields lists them)"},
    {"tumbit.18.speed", "1",
     "tumbit.18.speed=1: there is no Tumbit 18 in the order (18 active, from 0)"},
    {"red.mutating", "", "red.mutating=: not a whole number"},
    {"red.mutating", "0x10", "red.mutating=0x10: not a whole number"},
    {"red.mutating", "4 ", "red.mutating=4 : not a whole number"},
    {"red.mutating", "1e3", "red.mutating=1e3: not a whole number"},
    {"red.mutating", "++4", "red.mutating=++4: not a whole number"},
    {"red.mutating", "99999999999999999999999",
     "red.mutating=99999999999999999999999: not a whole number"},
    {"red.mutating", "256", "red.mutating=256: out of range (0 to 255)"},
    {"seed", "-1", "seed=-1: out of range (0 to 65535)"},
    {"seed", "65536", "seed=65536: out of range (0 to 65535)"},
    {"caWidth", "32768", "caWidth=32768: out of range (-32768 to 32767)"},
    {"tumbits.iq", "0", "tumbits.iq=0: out of range (1 to 100)"},
    {"tumbit.0.iq", "101", "tumbit.0.iq=101: out of range (1 to 100)"},
};

class RefusedSetting : public ::testing::TestWithParam<BadSetting> {};

TEST_P(RefusedSetting, NamesTheParameterTheValueAndTheRangeAndChangesNothing) {
  const BadSetting& bad = GetParam();
  auto m = startedModel(1234);
  // The expected message for "tumbit.18.speed" contains this count, so another population would
  // make that row fail for the wrong reason.
  ASSERT_EQ(m->world.population, 18);
  const auto before = snapshot(*m);
  std::string why;
  EXPECT_FALSE(setParam(*m, bad.name, bad.value, &why));
  EXPECT_EQ(why, bad.why);
  EXPECT_EQ(snapshot(*m), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedSetting, ::testing::ValuesIn(kBadSettings));

// A loaded file and a set value meet the same range.
TEST(FileRanges, TheTurmiteStatesOfALoadedFileAndOfASetAgree) {
  const FileField* iq = nullptr;
  for (const ParamName& p : settableParams()) {
    if (p.name == "tumbits.iq") iq = p.field;
  }
  // The pointer is dereferenced below, so a missing name has to end the test here. It is used
  // after the loop, so the field has to outlive the list it was found in.
  ASSERT_NE(iq, nullptr);
  // An empty string means the value is accepted. 100 is the last value allowed and 101 the first
  // refused; the final argument, 5, is the slot the message names.
  EXPECT_EQ(rangeRefusal(*iq, 100, 12, 0, 5), "");
  EXPECT_EQ(rangeRefusal(*iq, 101, 12, 0, 5),
            "the Tumbit in slot 5 has 101 turmite states, but 1 to 100 are possible");
}

}  // namespace
}  // namespace tumbits
