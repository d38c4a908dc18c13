// tumbits-batch --set: parameters set by name as a loaded file would hold
// them, in the order given, and refused with the name, value and range.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_args.h"
#include "commands/file_commands.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

TEST(SetWorldParams, SetsEachNameInTheOrderGiven) {
  auto m = testing::startedModel();
  std::string why;
  // The list mixes the kinds of name: one colony's field, a matrix entry, a field of all Tumbits
  // and a field of one. The repeated red.mutating stands apart from its first setting, so the
  // result shows that order counts.
  ASSERT_TRUE(setWorldParams(*m,
                             {"red.mutating=3", "eat.green.red=-7", "red.mutating=4",
                              "tumbits.speed=9", "tumbit.1.iq=40", "blue.exogamy=1"},
                             &why))
      << why;
  EXPECT_EQ(m->colonies[1].mutating, 4) << "the later of two sets of one name holds";
  // The first colony in the name picks the matrix row and the second the column: green is 0 and
  // red is 1.
  EXPECT_EQ(m->world.eatMatrix[0][1], -7);
  EXPECT_EQ(m->colonies[2].exogamy, 1);
  // The plural prefix writes the field to the whole population, where tumbit.N reaches one Tumbit.
  for (int i = 0; i < m->world.population; ++i) EXPECT_EQ(m->atOrder(i).speed, 9) << i;
  // The number in tumbit.1 is a place in the order, counted from 0, so its neighbour at 0 must
  // keep its own iq. This needs a start in which that iq is not 40 already.
  EXPECT_EQ(m->atOrder(1).iq, 40);
  EXPECT_NE(m->atOrder(0).iq, 40);
}

TEST(SetWorldParams, RefusesWithTheNameTheValueAndTheRange) {
  struct Case {
    std::string set;
    std::vector<std::string> said;
  };
  // The numeric cases sit one step outside a limit, such as 256 for 0 to 255. The first text
  // expected of each message is the setting as it was given, so a user with many of them can tell
  // which one was refused.
  const std::vector<Case> cases = {
      {"red.mutating=256", {"red.mutating=256", "0 to 255"}},
      {"red.mutating=-1", {"red.mutating=-1", "0 to 255"}},
      {"tumbits.iq=0", {"tumbits.iq=0", "1 to 100"}},
      {"seed=65536", {"seed=65536", "0 to 65535"}},
      {"red.mutating=x", {"red.mutating=x", "whole number"}},
      {"red.mutating=3.5", {"red.mutating=3.5", "whole number"}},
      {"purple.mutating=1", {"purple.mutating=1", "--list-fields"}},
      {"red.colour=1", {"red.colour=1", "no such"}},
      {"tumbit.99.speed=3", {"tumbit.99.speed=3", "no Tumbit 99"}},
      {"population=3", {"population=3", "no such"}},  // the structure is not settable
      {"red.mutating", {"red.mutating", "NAME=VALUE"}},
  };
  // A fresh model for each case keeps one refused setting from affecting the next.
  for (const Case& c : cases) {
    auto m = testing::startedModel();
    std::string why;
    EXPECT_FALSE(setWorldParams(*m, {c.set}, &why)) << c.set;
    for (const std::string& s : c.said)
      EXPECT_NE(why.find(s), std::string::npos)
          << c.set << ": \"" << why << "\" does not say " << s;
  }
}

// The leading newline ties a name to the start of a line, and the trailing space stops it from
// matching a longer name that begins the same way. A name tested like this cannot be the very
// first text of the list.
TEST(BatchFieldList, ListsEveryKindOfName) {
  const std::string list = batchFieldList();
  for (const char* name :
       {"\nseed ", "\neat.green.red ", "\neat.blue.food ", "\nred.mutating ",
        "\ngreen.cyclesBetweenBreeding ", "\ntumbits.speed ", "\ncaRule ", "\nfoodPatchHalfWidth "})
    EXPECT_NE(list.find(name), std::string::npos) << name;
  // The spaces are part of the match, so a change of column width fails here too. The range is the
  // one that the refusal of tumbits.iq=0 quotes.
  EXPECT_NE(list.find("tumbits.iq                      1..100"), std::string::npos);
}

}  // namespace
}  // namespace tumbits
