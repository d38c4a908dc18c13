// tumbits-batch's command line: what each good argument list asks for, and
// that each bad one is refused with a message naming the argument and why.

#include "batch_args.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tumbits {
namespace {

// Drives parseBatchArgs in-process on lists of words and checks its three results: the verdict,
// the options it fills and the message it writes. The helper here turns a word list into a C-style
// argument array, so a table row reads like the command line it stands for. Accepted rows are
// judged by a predicate over the options, refused rows by fragments the message has to contain.
// Rows start from fresh options and a fresh message, so no row depends on an earlier one. The last
// test calls parseWhole, the strict number reader, directly.
BatchParse parse(const std::vector<std::string>& words, BatchOptions& o, std::string& message) {
  // The program name fills slot 0, as in main, so the rows begin with the first real argument. No
  // null pointer closes the array; the count passed along is what marks its end.
  std::vector<const char*> argv{"tumbits-batch"};
  // The loop variable has to stay a reference. The array borrows each string's characters, and a
  // copy would die at the end of its pass and leave a dangling pointer behind.
  for (const std::string& w : words) argv.push_back(w.c_str());
  return parseBatchArgs(static_cast<int>(argv.size()), argv.data(), o, message);
}

// Labels a failure with the command line that caused it, since many rows share one test. Each word
// gets a space in front, so an empty last word shows up as a trailing space.
std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += " " + w;
  return s;
}

TEST(BatchArgs, NothingGivenKeepsTheDefaults) {
  BatchOptions o;
  std::string message;
  ASSERT_EQ(parse({}, o, message), BatchParse::Run) << message;
  // Zero lies outside the accepted 1..65535, so it can stand for a seed that was not given.
  EXPECT_EQ(o.seed, 0);
  // Here 0 is a legal request (the table below accepts "--cycles 0"), so "not given" needs a value
  // no argument can produce: "-1" is refused as text.
  EXPECT_EQ(o.cycles, -1);
  EXPECT_EQ(o.breedings, -1);
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(o.height, 768);
  EXPECT_FALSE(o.quiet);
  EXPECT_FALSE(o.ca.active);
  EXPECT_EQ(o.ca.rule, -1);
  // Three states: -1 not given, 0 for "off", 1 for "on".
  EXPECT_EQ(o.ca.wrap, -1);
}

TEST(BatchArgs, GoodArgumentsAreTakenAsGiven) {
  struct Case {
    std::vector<std::string> words;
    // Each lambda has its own type; std::function lets them share one column. A predicate vouches
    // just for the fields it names, so a change to some other field goes unnoticed by that row.
    std::function<bool(const BatchOptions&)> holds;
  };
  const std::vector<Case> cases = {
      {{"--seed", "1"}, [](auto& o) { return o.seed == 1; }},
      {{"--seed", "65535"}, [](auto& o) { return o.seed == 65535; }},
      {{"--seed=42"}, [](auto& o) { return o.seed == 42; }},
      {{"--cycles", "0"}, [](auto& o) { return o.cycles == 0; }},
      {{"--cycles", "1000000000000000"}, [](auto& o) { return o.cycles == 1000000000000000L; }},
      {{"--breedings", "5", "--cycles", "70"},
       [](auto& o) { return o.breedings == 5 && o.cycles == 70; }},
      {{"--screen", "100x8000"}, [](auto& o) { return o.width == 100 && o.height == 8000; }},
      {{"--screen", "640x480"}, [](auto& o) { return o.width == 640 && o.height == 480; }},
      {{"--load", "a.kex", "--save", "b.kl"},
       [](auto& o) { return o.load == "a.kex" && o.save == "b.kl"; }},
      {{"--randomize", "ecology"}, [](auto& o) { return o.randomize == "ecology"; }},
      {{"--csv", "c.csv", "--scores", "s.csv", "--snapshot", "w.png", "--plot", "p.png"},
       [](auto& o) {
         return o.csv == "c.csv" && o.scores == "s.csv" && o.snapshot == "w.png" &&
                o.plot == "p.png";
       }},
      {{"--quiet"}, [](auto& o) { return o.quiet; }},
      // Repeatable, kept in the order given; the values are checked against
      // the model when they are applied.
      {{"--set", "red.mutating=3", "--set", "eat.green.red=-7", "--set=tumbits.speed=9"},
       [](auto& o) {
         // Comparing the whole vector checks count and order together. The third entry was written
         // "--set=tumbits.speed=9": the first equals sign ends the option's name and the second
         // stays in the value.
         return o.sets ==
                std::vector<std::string>{"red.mutating=3", "eat.green.red=-7", "tumbits.speed=9"};
       }},
      {{"--list-fields"}, [](auto& o) { return o.listFields; }},
      {{"--every", "100", "--csv-long", "l.csv"},
       [](auto& o) { return o.every == 100 && o.csvLong == "l.csv"; }},
      {{"--every", "1", "--cycles", "1000000", "--csv", "w.csv"},
       [](auto& o) { return o.every == 1 && o.csv == "w.csv"; }},
      {{"--movie", "m.mp4"},
       [](auto& o) { return o.movie == "m.mp4" && o.movieEvery == 0 && o.movieFps == 30; }},
      {{"--movie", "m.mp4", "--movie-every", "50", "--movie-fps", "120"},
       [](auto& o) { return o.movieEvery == 50 && o.movieFps == 120; }},
      {{"--ca-rule", "2", "--ca-size", "48x32", "--generations", "7", "--ca-wrap", "off",
        "--ca-cells-in", "in.txt", "--ca-cells-out", "out.txt"},
       [](auto& o) {
         // No separate switch turns the CA on: giving one of its options sets active, as the
         // shorter rows below show with a single option each. The size 48x32 is 1536 cells, well
         // inside the capacity.
         return o.ca.active && o.ca.rule == 2 && o.ca.width == 48 && o.ca.height == 32 &&
                o.ca.generations == 7 && o.ca.wrap == 0 && o.ca.cellsIn == "in.txt" &&
                o.ca.cellsOut == "out.txt";
       }},
      // 240 x 240 is exactly the CA's capacity of 57600 cells.
      {{"--ca-size", "240x240"}, [](auto& o) { return o.ca.active && o.ca.width == 240; }},
      {{"--ca-wrap", "on"}, [](auto& o) { return o.ca.wrap == 1; }},
      {{"--generations", "3"}, [](auto& o) { return o.ca.active && o.ca.generations == 3; }},
      // The seed, the screen and the progress bar belong to both runs.
      {{"--ca-rule", "1", "--seed", "9", "--screen", "800x600", "--quiet"},
       [](auto& o) { return o.ca.active && o.seed == 9 && o.width == 800 && o.quiet; }},
  };
  for (const Case& c : cases) {
    BatchOptions o;
    std::string message;
    // A refused row ends the test here, because its options would not be worth checking; a failed
    // predicate on the next line lets the remaining rows run.
    ASSERT_EQ(parse(c.words, o, message), BatchParse::Run) << joined(c.words) << ": " << message;
    EXPECT_TRUE(c.holds(o)) << joined(c.words);
  }
}

TEST(BatchArgs, BadArgumentsAreRefusedWithWhatAndWhy) {
  struct Case {
    std::vector<std::string> words;
    // Matching is by fragment, so messages can be reworded as long as the option, the quoted value
    // and the listed reason survive.
    std::vector<std::string> said;  // each must appear in the message
  };
  // Several values sit just past a limit or just past 32 bits. 4294967297 is 2^32 + 1 and would
  // pass as seed 1 if cut to 32 bits; likewise 4294968320 would become 1024 and 4294967312 would
  // become 16, all legal. 240x244 has sides that are multiples of 4 but makes 58560 cells, over
  // the 57600 allowed. 1000001 cycles at one row each is one more than the accepted table holds.
  const std::vector<Case> cases = {
      // Numbers: strict, in range, never saturated.
      {{"--cycles", "99999999999999999999999"}, {"--cycles", "99999999999999999999999", "0.."}},
      {{"--cycles", "1000000000000001"}, {"--cycles", "1000000000000001"}},
      {{"--cycles", "many"}, {"--cycles", "'many'"}},
      {{"--cycles", "-1"}, {"--cycles", "'-1'"}},
      {{"--cycles", "+5"}, {"--cycles", "'+5'"}},
      {{"--cycles", " 5"}, {"--cycles"}},
      {{"--cycles", "5 "}, {"--cycles"}},
      {{"--cycles", "12abc"}, {"--cycles", "'12abc'"}},
      {{"--cycles", "0x10"}, {"--cycles", "'0x10'"}},
      {{"--cycles", ""}, {"--cycles"}},
      {{"--breedings", "1e3"}, {"--breedings", "'1e3'"}},
      {{"--seed", "0"}, {"--seed", "1..65535", "'0'"}},
      {{"--seed", "65536"}, {"--seed", "1..65535", "'65536'"}},
      {{"--seed", "4294967297"}, {"--seed", "'4294967297'"}},
      {{"--generations", "-1"}, {"--generations", "'-1'"}},
      {{"--ca-rule", "9"}, {"--ca-rule", "0..8", "'9'"}},
      {{"--ca-rule", "x"}, {"--ca-rule", "'x'"}},
      // Sizes: both sides strict, nothing after them, no wrapping around.
      {{"--screen", "1024x768junk"}, {"--screen", "'1024x768junk'", "100..8000"}},
      {{"--screen", "1024"}, {"--screen", "'1024'"}},
      {{"--screen", "99x768"}, {"--screen", "'99x768'"}},
      {{"--screen", "1024x8001"}, {"--screen", "'1024x8001'"}},
      {{"--screen", "x768"}, {"--screen"}},
      {{"--screen", "4294968320x768"}, {"--screen", "'4294968320x768'"}},
      {{"--ca-size", "4294967312x16"}, {"--ca-size", "'4294967312x16'", "57600 cells"}},
      {{"--ca-size", "10x10"}, {"--ca-size", "at least 16"}},
      {{"--ca-size", "240x244"}, {"--ca-size", "'240x244'"}},
      {{"--ca-size", "50x48"}, {"--ca-size", "multiples of 4"}},
      {{"--ca-size", "64x64x"}, {"--ca-size", "'64x64x'"}},
      {{"--every", "0", "--csv", "w.csv"}, {"--every", "'0'"}},
      {{"--every", "10"}, {"--every", "--csv"}},
      {{"--every", "1", "--cycles", "1000001", "--csv", "w.csv"}, {"--every", "rows"}},
      {{"--ca-rule", "1", "--every", "5"}, {"--every", "--ca-rule"}},
      {{"--set", "red.mutating"}, {"--set", "NAME=VALUE", "'red.mutating'"}},
      {{"--set", "=3"}, {"--set", "'=3'"}},
      {{"--set", "red.mutating="}, {"--set", "'red.mutating='"}},
      {{"--set", "a=1", "b=2"}, {"unknown", "b=2"}},
      {{"--ca-rule", "1", "--set", "red.mutating=1"}, {"--set", "--ca-rule"}},
      {{"--movie-every", "5"}, {"--movie-every", "needs --movie"}},
      {{"--movie-fps", "25"}, {"--movie-fps", "needs --movie"}},
      {{"--movie", "m.mp4", "--movie-every", "0"}, {"--movie-every", "'0'"}},
      {{"--movie", "m.mp4", "--movie-fps", "121"}, {"--movie-fps", "'121'"}},
      {{"--movie", "m.mp4", "--movie-fps", "0"}, {"--movie-fps", "'0'"}},
      {{"--ca-rule", "1", "--movie", "m.mp4"}, {"--movie", "--ca-rule"}},
      // Words.
      {{"--randomize", "all"}, {"--randomize", "'all'", "everything"}},
      {{"--ca-wrap", "yes"}, {"--ca-wrap", "on or off", "'yes'"}},
      // The shape of the command line.
      {{"--ca-cells-in"}, {"--ca-cells-in"}},
      {{"--seed"}, {"--seed"}},
      {{"--frobnicate"}, {"unknown", "--frobnicate"}},
      {{"stray.kex"}, {"unknown", "stray.kex"}},
      {{"--seed", "3", "--seed", "4"}, {"--seed", "once"}},
      // A CA option runs the CA alone: the Tumbits run's options would be
      // silently ignored, so they are refused.
      {{"--ca-rule", "1", "--load", "a.kex"}, {"--load", "--ca-rule", "cellular automaton"}},
      {{"--load", "missing.kex", "--ca-size", "64x64"}, {"--load", "--ca-size"}},
      {{"--ca-rule", "1", "--save", "a.kex"}, {"--save", "--ca-rule"}},
      {{"--generations", "4", "--csv", "a.csv"}, {"--csv", "--generations"}},
      {{"--ca-wrap", "on", "--cycles", "10"}, {"--cycles", "--ca-wrap"}},
      {{"--ca-cells-out", "o.txt", "--breedings", "2"}, {"--breedings", "--ca-cells-out"}},
      {{"--ca-rule", "1", "--randomize", "world"}, {"--randomize"}},
      {{"--ca-rule", "1", "--scores", "s.csv"}, {"--scores"}},
      {{"--ca-rule", "1", "--snapshot", "s.png"}, {"--snapshot"}},
      {{"--ca-rule", "1", "--plot", "p.png"}, {"--plot"}},
  };
  for (const Case& c : cases) {
    BatchOptions o;
    std::string message;
    // Unlike the accepted table, a wrong verdict does not stop the loop, so one run reports every
    // row that fails. The options are not examined after a refusal.
    EXPECT_EQ(parse(c.words, o, message), BatchParse::Refused) << joined(c.words);
    for (const std::string& s : c.said)
      EXPECT_NE(message.find(s), std::string::npos)
          << joined(c.words) << ": the message \"" << message << "\" does not say " << s;
  }
}

TEST(BatchArgs, HelpListsEveryOptionAndTheExitStatuses) {
  BatchOptions o;
  std::string message;
  // The help text comes back through the same string that carries refusals, so the verdict tells
  // the caller which of the two it holds.
  ASSERT_EQ(parse({"--help"}, o, message), BatchParse::Help);
  for (const char* name :
       {"--screen",   "--seed",        "--quiet",     "--load",        "--randomize",
        "--cycles",   "--breedings",   "--save",      "--csv",         "--every",
        "--csv-long", "--scores",      "--snapshot",  "--plot",        "--ca-rule",
        "--ca-size",  "--generations", "--ca-wrap",   "--ca-cells-in", "--ca-cells-out",
        "--movie",    "--movie-every", "--movie-fps", "Exit status"})
    EXPECT_NE(message.find(name), std::string::npos) << name;
  // Help is also honoured after a complete, valid option; it need not come first.
  EXPECT_EQ(parse({"--cycles", "5", "--help"}, o, message), BatchParse::Help);
}

TEST(ParseWhole, AcceptsOnlyPlainDigitsInRange) {
  // Every range below starts at 0, so -7 can't be the result of a successful parse and shows
  // whether the value was written.
  long v = -7;
  // Both bounds are inclusive: 0 passes here as the minimum, and the largest long passes below as
  // its own maximum.
  EXPECT_TRUE(parseWhole("0", 0, 10, v));
  EXPECT_EQ(v, 0);
  // Leading zeros are allowed; the value counts, not the number of digits.
  EXPECT_TRUE(parseWhole("007", 0, 10, v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(parseWhole("9223372036854775807", 0, 9223372036854775807L, v));
  EXPECT_EQ(v, 9223372036854775807L);
  // The successful calls above overwrote the marker, so it is set again. One check after the loop
  // covers all the refusals, since a later write could not bring -7 back.
  v = -7;
  // "11" is one above the maximum, while "-0" is refused for its sign although its value would
  // fit. 9223372036854775808 is 2^63, one more than a 64-bit long can hold.
  for (const char* bad : {"", "11", "-0", "+1", " 1", "1 ", "1.0", "9223372036854775808", "1\n"})
    EXPECT_FALSE(parseWhole(bad, 0, 10, v)) << "'" << bad << "'";
  EXPECT_EQ(v, -7) << "a refused text leaves the value as it was";
}

}  // namespace
}  // namespace tumbits
