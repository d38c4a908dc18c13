/*
 * Checks the text formats for parameters, experiments and single Tumbits by writing a model out,
 * reading it into another one and comparing. Loading has two stages: an apply function parses and
 * validates the text and must leave the model untouched when it refuses; then afterLoad or
 * afterIndividualLoad rebuilds derived state and corrects values that are readable but unusable.
 * Refusal tests edit a good text at line positions given by layoutOf and compare snapshots of the
 * model. The last tests go through real files, including window titles and failed saves.
 */
#include "persist/file_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/model.h"
#include "persist/after_load.h"
#include "persist_fixture.h"
#include "support/recording_platform.h"

namespace tumbits {
namespace {

using testing::joinLines;
using testing::layoutOf;
using testing::snapshot;
using testing::splitLines;
using testing::startedModel;
using testing::TempDir;

// Binary mode keeps the CR LF pairs for the byte comparisons. A file that can't be opened reads as
// an empty string, so a caller has to check for that itself.
std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeBytes(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// Sets a value of every kind of the parameter block away from its start value.
void makeDistinct(Model& m) {
  // The values stay inside the limits the loader enforces, so the text made from them still loads:
  // iq is 1 to 100, and the patch half height and maze step are at most 1024. Negative numbers,
  // values above 255 and values that differ per colony make lost signs, cut widths and mixed-up
  // colonies visible.
  World& w = m.world;
  w.trailLength3d = 1234;
  w.wrapped = 0;
  w.maze = 1;
  w.foodPatch = 1;
  w.poisonPatch = 0;
  w.eatPreset = 5;
  w.eatMatrix[0][1] = -2;
  w.eatMatrix[2][2] = 7;
  // The last two values sit on either side of the trail limit: 42666 is the longest limited trail,
  // 42667 means a permanent one.
  w.trailPixels[0] = 100;
  w.trailPixels[1] = 42666;
  w.trailPixels[2] = 42667;
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    col.cyclesBetweenBreeding = static_cast<uint16_t>(300 + c);
    col.death = static_cast<uint8_t>(c + 1);
    col.sex = static_cast<uint8_t>(c);
    col.mutating = 4;
    col.zapping = 3;
    col.transposing = 1;
    col.thingsToZap = 127;
    col.exogamy = c == 0 ? 1 : 0;
    col.endogamy = c == 1 ? 1 : 0;
    col.preyRecruitment = c == 2 ? 1 : 0;
    col.boidHitRadius = 3;
    col.penalty = static_cast<int16_t>(-50 - c);
    col.minimumMotion = 150;
    col.targetEntropy = 33;
    col.maximumBonus = 190;
    col.eatFood = 2;
    col.eatPoison = -3;
    col.eatWall = 1;
    col.eatPreyHead = -100;
    col.eatOther = -1;
  }
  // The moduli differ, so the traits repeat at different intervals and a swap between fields or
  // Tumbits tends to show. For i = 14, iq is 1 + 98 = 99; for i = 15 it wraps to 1 + 5 = 6.
  for (int i = 0; i < w.population; ++i) {
    Tumbit& t = m.atOrder(i);
    t.bodyIcon = static_cast<uint8_t>(i % 3);
    t.trailNodes = static_cast<uint8_t>(i % 4);
    t.trailLines = static_cast<uint8_t>(i % 5);
    t.speed = static_cast<uint8_t>(1 + i % 16);
    t.tumbitType = static_cast<uint8_t>(i % 6);
    t.windrose = static_cast<uint8_t>(i % 9);
    t.iq = static_cast<uint8_t>(1 + (i * 7) % 100);
  }
  w.mazeX = 40;
  w.mazeY = -3;
  w.mazeStep = 12;
  w.foodPatchX = 500;
  w.poisonPatchHalfHeight = 9;
  w.caWrap = 0;
  w.caStretched = 1;
  w.caRule = 4;
  w.caMode = 2;
  w.lambdaLevel = 3;
  w.reservedWord = 9;
  w.caStepCounter = 2;
  w.caWidth = 120;
  w.caHeight = 88;
}

TEST(ParamsFile, RoundTripRestoresEveryFieldAndLeavesPositionsAndGenes) {
  auto a = startedModel(1234);
  makeDistinct(*a);
  const std::string text = paramsText(*a);

  auto b = startedModel(999);
  // Remembered from the target before the load: a parameter text carries no positions or genes, so
  // these must survive it.
  const Point3 position = b->tumbits[5].position;
  const uint8_t gene = b->tumbits[5].genome[17];
  std::string why;
  ASSERT_TRUE(applyParamsText(*b, text, &why)) << why;
  // Written again, the loaded block is the same text: every field came back.
  EXPECT_EQ(paramsText(*b), text);
  for (int c = 0; c < kColonies; ++c) {
    EXPECT_EQ(b->colonies[c].exogamy, c == 0 ? 1 : 0);
    EXPECT_EQ(b->colonies[c].endogamy, c == 1 ? 1 : 0);
    EXPECT_EQ(b->colonies[c].thingsToZap, 127);
  }
  EXPECT_EQ(b->world.eatMatrix[0][1], -2);
  EXPECT_EQ(b->world.mazeY, -3);
  EXPECT_EQ(b->tumbits[5].position, position);
  EXPECT_EQ(b->tumbits[5].genome[17], gene);
}

TEST(ParamsFile, LinesAreCrLfAndSignedWhereTheFormatSaysSo) {
  auto m = startedModel(1234);
  m->world.mazeY = -3;           // 16-bit signed field written with "%u"
  m->colonies[0].penalty = -20;  // "%i"
  const std::string text = paramsText(*m);
  const auto lines = splitLines(text);
  const auto layout = layoutOf(*m);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  EXPECT_EQ(lines[0], "1234");
  // 65536 - 3 = 65533: the minus sign is lost in the text, and the value becomes -3 again when it
  // is stored in the signed 16-bit field. The penalty below keeps its sign in the text.
  EXPECT_EQ(lines[layout.furniture + 1], "65533");
  EXPECT_EQ(lines[layout.colony[0] + 13], "-20");
  // A parameter text ends exactly at layout.end, which is why the experiment tests use that index
  // for the first motion line.
  EXPECT_EQ(static_cast<int>(lines.size()), layout.end);
}

TEST(ParamsFile, CanonicalFileLoadsAndSavesBackByteForByte) {
  const std::string fixture = std::string(TUMBITS_TEST_DATA) + "/persist/canonical.kl";
  const std::string original = readBytes(fixture);
  ASSERT_FALSE(original.empty());
  auto m = startedModel(77);
  std::string why;
  ASSERT_TRUE(loadParams(*m, fixture, &why)) << why;
  // afterLoad runs between load and save, so this also requires that its corrections change
  // nothing that is saved for this file.
  afterLoad(*m);
  TempDir dir;
  ASSERT_TRUE(saveParams(*m, dir.file("back.kl"), &why)) << why;
  EXPECT_EQ(readBytes(dir.file("back.kl")), original);
}

TEST(ParamsFile, AnyWhiteSpaceAndHexOrOctalSignedLinesReadTheSame) {
  auto a = startedModel(1234);
  makeDistinct(*a);
  std::string text = paramsText(*a);
  auto lines = splitLines(text);
  const auto layout = layoutOf(*a);
  // The replaced lines keep their values, because signed fields take C-style prefixes: 0x marks
  // hexadecimal and a leading 0 octal, so 0276 is 128 + 56 + 6 = 190.
  lines[layout.eat + 1] = "-0x2";         // Green's value for Red, -2
  lines[layout.colony[0] + 16] = "0276";  // Green's maximumBonus, 190
  std::string loose;
  for (size_t k = 0; k < lines.size(); ++k) loose += lines[k] + (k % 3 ? "\n" : " \t ");

  auto b = startedModel(5);
  std::string why;
  ASSERT_TRUE(applyParamsText(*b, loose, &why)) << why;
  EXPECT_EQ(paramsText(*b), text);
}

TEST(ParamsFile, EightBitFieldsTakeTheLowByteAndTheReservedWordToo) {
  auto a = startedModel(1234);
  const auto layout = layoutOf(*a);
  auto lines = splitLines(paramsText(*a));
  // 300 - 256 = 44, and likewise 263 - 256 = 7 below: a number too large for these fields is cut
  // to its low byte, not refused.
  lines[layout.reserved] = "300";
  lines[layout.colony[1] + 8] = "383";  // thingsToZap 0x17F: low 8 bits 127
  lines[layout.eatPreset] = "263";      // 7
  auto b = startedModel(5);
  ASSERT_TRUE(applyParamsText(*b, joinLines(lines)));
  EXPECT_EQ(b->world.reservedWord, 44);
  EXPECT_EQ(b->colonies[1].thingsToZap, 127);
  EXPECT_EQ(b->world.eatPreset, 7);
}

TEST(ParamsFile, AParamsLoadOfAnExperimentReadsItsParameterBlock) {
  auto a = startedModel(1234);
  makeDistinct(*a);
  auto b = startedModel(5);
  // An experiment text starts with the full parameter block, so the parameter loader reads that
  // and leaves the motion and genes after it unused.
  ASSERT_TRUE(applyParamsText(*b, experimentText(*a)));
  EXPECT_EQ(paramsText(*b), paramsText(*a));
}

TEST(ExperimentFile, RoundTripRestoresMotionAndGenesAndScoresStartAtZero) {
  auto a = startedModel(1234);
  Tumbit& first = a->atOrder(0);
  first.position = {11, -12, 13};
  first.movePosition = {14, 15, -16};
  first.direction = 2;
  first.state = 3;
  first.score = -5;
  first.genome[0] = 201;
  const std::string text = experimentText(*a);
  const auto lines = splitLines(text);
  const int motion = layoutOf(*a).end;
  EXPECT_EQ(lines[motion], "11");
  EXPECT_EQ(lines[motion + 1], "-12");
  // From layout.end on, a Tumbit has three values of position, three of movePosition, direction,
  // state and then the score, at offset 8. 65536 - 5 = 65531.
  EXPECT_EQ(lines[motion + 8], "65531");  // the score's low 16 bits

  auto b = startedModel(42);
  std::string why;
  ASSERT_TRUE(applyExperimentText(*b, text, &why)) << why;
  const Tumbit& loaded = b->tumbits[first.slot];
  EXPECT_EQ(loaded.score, -5);
  EXPECT_EQ(loaded.position, first.position);
  EXPECT_EQ(loaded.movePosition, first.movePosition);
  EXPECT_EQ(loaded.direction, 2);
  EXPECT_EQ(loaded.state, 3);
  for (int i = 0; i < a->world.population; ++i) {
    const Tumbit& s = a->atOrder(i);
    const Tumbit& t = b->tumbits[s.slot];
    ASSERT_EQ(t.genomeLength, s.genomeLength);
    EXPECT_EQ(0, std::memcmp(t.genome, s.genome, s.genomeLength)) << "slot " << int(s.slot);
  }
  afterLoad(*b);
  // The text restores the score, as checked above, and afterLoad then clears it, so a loaded
  // experiment starts counting from zero.
  for (int i = 0; i < b->world.population; ++i) EXPECT_EQ(b->atOrder(i).score, 0);
  EXPECT_EQ(b->tumbits[first.slot].position, first.position);
  // Loaded and re-expressed, it writes the same experiment again (scores now 0).
  first.score = 0;
  // afterLoad cleared the scores in b, so the source needs the same before the two texts can be
  // compared.
  for (int i = 0; i < a->world.population; ++i) a->atOrder(i).score = 0;
  EXPECT_EQ(experimentText(*b), experimentText(*a));
}

// A params text with N = 3 and the order 7, 2, 20: Green holds 7 and 2, Red 20.
std::string threeTumbitParams() {
  // population, order, member lists and colony numbers describe the same three Tumbits from
  // different sides and have to agree, because the loader refuses texts in which they contradict
  // each other. A change to one of them here needs a matching change in the others.
  auto m = startedModel(1234);
  World& w = m->world;
  w.population = 3;
  w.order[0] = 7;
  w.order[1] = 2;
  w.order[2] = 20;
  m->colonies[0].memberCount = 2;
  m->colonies[0].members[0] = 7;
  m->colonies[0].members[1] = 2;
  m->colonies[1].memberCount = 1;
  m->colonies[1].members[0] = 20;
  m->colonies[2].memberCount = 0;
  m->tumbits[7].colony = 0;
  m->tumbits[2].colony = 0;
  m->tumbits[20].colony = 1;
  return paramsText(*m);
}

TEST(AfterLoad, CompletesTheOrderAndFreesTheOtherSlots) {
  auto m = startedModel(555);
  std::string why;
  ASSERT_TRUE(applyParamsText(*m, threeTumbitParams(), &why)) << why;
  afterLoad(*m);
  // The order from the file comes first, then the free slots in rising order, leaving out 2, 7 and
  // 20.
  const uint8_t expected[kSlots] = {7,  2,  20, 0,  1,  3,  4,  5,  6,  8,  9,  10, 11, 12,
                                    13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26};
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(m->world.order[i], expected[i]) << i;
  // orderIndex is the inverse of order: slot 0 follows the three active ones, so order[3] is 0 and
  // the orderIndex of slot 0 is 3.
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(m->tumbits[m->world.order[i]].orderIndex, i);
  EXPECT_EQ(m->tumbits[7].orderIndex, 0);
  EXPECT_EQ(m->tumbits[0].orderIndex, 3);
  for (int i = 3; i < kSlots; ++i) EXPECT_EQ(m->atOrder(i).colony, kNoColony);
  EXPECT_EQ(m->world.selectedTumbit, 7);
  // Colony links come from the members list: 7 is Green's first, 2 its second.
  EXPECT_EQ(m->tumbits[7].iconIndex, 0);
  EXPECT_EQ(m->tumbits[2].iconIndex, 1);
  // Slot 20 is third in the order but first in Red. Its index of 9, not 2, shows that Red's
  // numbering has a base of its own and doesn't continue Green's.
  EXPECT_EQ(m->tumbits[20].iconIndex, 9);
}

TEST(AfterLoad, ReseedsEndsIsolationAndRestartsBreedingCounters) {
  auto a = startedModel(4321);
  auto b = startedModel(5);
  b->world.isolated = 1;
  b->world.breedingCounters[1] = 77;
  ASSERT_TRUE(applyParamsText(*b, paramsText(*a)));
  afterLoad(*b);
  // A fresh generator with the file's seed must give the same next number, so afterLoad has to
  // reseed from the loaded value and leave no draw taken.
  Rng expected;
  expected.setSeed(4321);
  EXPECT_EQ(b->rng.next(), expected.next());
  EXPECT_EQ(b->world.isolated, 0);
  EXPECT_EQ(b->world.breedingCounters[1], 0);
}

// One row of a trail table: the number in the file, the number after afterLoad, and whether the
// trail is still limited (1) or permanent (0).
struct BudgetCase {
  uint16_t loaded;
  uint16_t kept;
  uint8_t limited;
};

void PrintTo(const BudgetCase& c, std::ostream* os) {
  *os << c.loaded;
}

class TrailBudget2d : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(TrailBudget2d, AboveTheRingBecomesAPermanentTrail) {
  auto m = startedModel(1);
  m->world.trailPixels[1] = GetParam().loaded;
  auto b = startedModel(2);
  ASSERT_TRUE(applyParamsText(*b, paramsText(*m)));
  afterLoad(*b);
  EXPECT_EQ(b->world.trailPixels[1], GetParam().kept);
  EXPECT_EQ(b->world.trailLimited[1], GetParam().limited);
}

// 42667 is one past the largest limited length and stands for permanent. Larger numbers are
// brought down to it, so 50000 is kept as 42667, while 42666 stays as it is. Zero still counts as
// a limited trail.
INSTANTIATE_TEST_SUITE_P(Table, TrailBudget2d,
                         ::testing::Values(BudgetCase{0, 0, 1}, BudgetCase{42666, 42666, 1},
                                           BudgetCase{42667, 42667, 0}, BudgetCase{50000, 42667, 0},
                                           BudgetCase{65535, 42667, 0}));

class TrailBudget3d : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(TrailBudget3d, AboveThePoolBecomesAPermanentTrail) {
  auto m = startedModel(1);
  m->world.trailLength3d = GetParam().loaded;
  auto b = startedModel(2);
  ASSERT_TRUE(applyParamsText(*b, paramsText(*m)));
  afterLoad(*b);
  EXPECT_EQ(b->world.trailLength3d, GetParam().kept);
  EXPECT_EQ(b->world.trailLimited3d, GetParam().limited);
}

// The same rule with another limit: 64000 is still limited, 64001 is permanent, and 65535 comes
// down to 64001.
INSTANTIATE_TEST_SUITE_P(Table, TrailBudget3d,
                         ::testing::Values(BudgetCase{64000, 64000, 1}, BudgetCase{64001, 64001, 0},
                                           BudgetCase{65535, 64001, 0}));

TEST(AfterLoad, SixteenThousandThreeHundredEightyThreeCyclesMeanNoBreeding) {
  auto m = startedModel(1);
  m->colonies[0].cyclesBetweenBreeding = 16383;
  m->colonies[1].cyclesBetweenBreeding = 16382;
  m->colonies[2].cyclesBetweenBreeding = 65535;  // written as -1 by "%i"
  auto b = startedModel(2);
  ASSERT_TRUE(applyParamsText(*b, paramsText(*m)));
  afterLoad(*b);
  EXPECT_EQ(b->colonies[0].breedingOn, 0);
  EXPECT_EQ(b->colonies[1].breedingOn, 1);
  // The -1 in the text returns as 65535 in the unsigned 16-bit field. It isn't brought down to
  // 16383 in the way trail lengths are brought down to their limits, yet breeding is off.
  EXPECT_EQ(b->colonies[2].cyclesBetweenBreeding, 65535);
  EXPECT_EQ(b->colonies[2].breedingOn, 0);
}

TEST(AfterLoad, AnExperimentLoadedIn3dTurnsTheCaOff) {
  auto m = startedModel(1);
  m->world.threeD = 1;
  m->world.caMode = 2;
  auto b = startedModel(2);
  ASSERT_TRUE(applyExperimentText(*b, experimentText(*m)));
  // The loader keeps the mode as written; switching it off because threeD is set is the work of
  // afterLoad.
  EXPECT_EQ(b->world.caMode, 2);
  afterLoad(*b);
  EXPECT_EQ(b->world.caMode, 0);
}

TEST(AfterLoad, StatesPastIqOrPastTheTablesStartAgain) {
  auto m = startedModel(1);
  Tumbit& a = m->atOrder(0);
  Tumbit& b = m->atOrder(1);
  Tumbit& c = m->atOrder(2);
  // 60 is past an iq of 50, so this state goes back to 0. That check alone isn't enough: the third
  // Tumbit's state is not above its iq, but it is past the last table row, 99.
  a.iq = 50;
  a.state = 60;
  b.iq = 50;
  b.state = 50;  // equal to iq: kept
  c.iq = 100;
  c.state = 100;  // row 100 is past the 100-row tables
  auto l = startedModel(2);
  ASSERT_TRUE(applyExperimentText(*l, experimentText(*m)));
  afterLoad(*l);
  EXPECT_EQ(l->tumbits[a.slot].state, 0);
  EXPECT_EQ(l->tumbits[b.slot].state, 50);
  EXPECT_EQ(l->tumbits[c.slot].state, 0);
}

// ------------------------------------------------------------ individuals

TEST(IndividualFile, RoundTripKeepsSlotColonyPositionAndScore) {
  auto a = startedModel(1234);
  Tumbit& source = a->atOrder(0);
  source.direction = 1;
  source.state = 2;
  const std::string text = individualText(source);
  auto b = startedModel(99);
  // This Tumbit sits at another place in another model, so its own slot, colony, position and
  // score can be told apart from what the file brings in.
  Tumbit& target = b->atOrder(5);
  const uint8_t colony = target.colony;
  const Point3 position = target.position;
  target.score = 321;
  const uint8_t slot = target.slot;
  std::string why;
  ASSERT_TRUE(applyIndividualText(target, text, &why)) << why;
  afterIndividualLoad(*b, target);
  EXPECT_EQ(target.colony, colony);
  EXPECT_EQ(target.position, position);
  EXPECT_EQ(target.score, 321);
  EXPECT_EQ(target.slot, slot);
  EXPECT_EQ(target.iq, source.iq);
  EXPECT_EQ(target.tumbitType, source.tumbitType);
  ASSERT_EQ(target.genomeLength, source.genomeLength);
  EXPECT_EQ(0, std::memcmp(target.genome, source.genome, source.genomeLength));
}

struct IndividualCase {
  int iq;
  int state;
  int iqAfter;
  int stateAfter;
};

void PrintTo(const IndividualCase& c, std::ostream* os) {
  *os << "iq " << c.iq << " state " << c.state;
}

class IndividualIq : public ::testing::TestWithParam<IndividualCase> {};

TEST_P(IndividualIq, IqIsClampedAndTheStateKeptValid) {
  const IndividualCase& c = GetParam();
  // The iq is the seventh value and the state the ninth; after them come the gene count, 3, and
  // the genes 1, 2 and 3.
  std::string text = "1\r\n0\r\n0\r\n1\r\n0\r\n3\r\n" + std::to_string(c.iq) + "\r\n0\r\n" +
                     std::to_string(c.state) + "\r\n3\r\n1\r\n2\r\n3\r\n";
  auto m = startedModel(1);
  Tumbit& t = m->atOrder(0);
  ASSERT_TRUE(applyIndividualText(t, text));
  afterIndividualLoad(*m, t);
  EXPECT_EQ(t.iq, c.iqAfter);
  EXPECT_EQ(t.state, c.stateAfter);
}

// An iq above 100 is clamped here, while the parameter loader refuses 101. A state above the iq
// returns to 0; one equal to it stays, except at 100, where the tables have no such row.
INSTANTIATE_TEST_SUITE_P(Table, IndividualIq,
                         ::testing::Values(IndividualCase{200, 5, 100, 5},
                                           IndividualCase{50, 60, 50, 0},
                                           IndividualCase{50, 50, 50, 50},
                                           IndividualCase{100, 100, 100, 0},
                                           IndividualCase{1, 0, 1, 0}));

TEST(IndividualFile, AStateEqualToTheIqStepsByTheFileAloneInAnySlot) {
  // One IQ, state 1: the state is kept, one row past the expressed ones.
  // The genome is whole (8 colour classes x 3 bytes), so only that row
  // could come from elsewhere.
  std::string text = "1\r\n0\r\n0\r\n1\r\n0\r\n3\r\n1\r\n0\r\n1\r\n24\r\n";
  for (int k = 0; k < 24; ++k) text += std::to_string(k * 10) + "\r\n";
  auto m = startedModel(1234);
  Tumbit& a = m->atOrder(0);
  Tumbit& b = m->atOrder(5);
  // If the two slots had equal tables to begin with, the comparison at the end would pass without
  // proving anything.
  ASSERT_NE(std::memcmp(a.nextStateTable, b.nextStateTable, kTableSize), 0);
  for (Tumbit* t : {&a, &b}) {
    ASSERT_TRUE(applyIndividualText(*t, text));
    afterIndividualLoad(*m, *t);
    ASSERT_EQ(t->state, 1);
  }
  // What the two read in state 1 is the same and leads back to state 0,
  // whatever genomes the slots held before.
  for (int k = 0; k < kColourClasses; ++k) {
    // The tables are laid out by state with kColourClasses entries to a row, so this offset reads
    // the row of state 1.
    EXPECT_EQ(a.nextStateTable[kColourClasses + k], 0) << k;
    EXPECT_EQ(b.nextStateTable[kColourClasses + k], 0) << k;
    EXPECT_EQ(a.turnTable[kColourClasses + k], b.turnTable[kColourClasses + k]) << k;
  }
}

TEST(IndividualFile, BadFilesAreRefusedAndTheTumbitStaysAsItWas) {
  const std::string good = "1\r\n0\r\n0\r\n1\r\n0\r\n3\r\n9\r\n0\r\n1\r\n3\r\n1\r\n2\r\n3\r\n";
  const char* bad[] = {
      "",
      "1\r\n0\r\n0\r\n1\r\n0\r\n3\r\n0\r\n0\r\n1\r\n3\r\n1\r\n2\r\n3\r\n",  // iq 0
      "1\r\n0\r\n0\r\n1\r\n0\r\n3\r\n9\r\n0\r\n1\r\n5000\r\n1\r\n",         // L 5000
      "1\r\n0\r\n0\r\n1\r\n0\r\n3\r\n9\r\n0\r\n1\r\n3\r\n1\r\n2\r\n",       // a gene short
      "1\r\n0\r\n0\r\nfast\r\n0\r\n3\r\n9\r\n0\r\n1\r\n3\r\n1\r\n2\r\n3\r\n",
  };
  auto m = startedModel(1);
  Tumbit& t = m->atOrder(3);
  // The unedited text must load, so that the refusals below can be put down to the edits. It is
  // tried on another Tumbit, and before the snapshot, because it changes the model.
  ASSERT_TRUE(applyIndividualText(m->atOrder(4), good));
  const auto before = snapshot(*m);
  for (const char* text : bad) {
    std::string why;
    EXPECT_FALSE(applyIndividualText(t, text, &why)) << text;
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(snapshot(*m), before) << why;
  }
}

// ------------------------------------------------------------ bad files

struct BadFile {
  // Becomes part of the test's name with punctuation and blanks turned into underscores, so two
  // names must not differ in those characters alone.
  const char* name;
  // Chooses the experiment writer and loader; otherwise the parameter pair is used.
  bool experiment;
  // Edits the lines of a good text of a started world (18 Tumbits, 6 in
  // each colony); returns the new text.
  std::string (*edit)(std::vector<std::string> lines, const testing::ParamsLayout& at);
};

void PrintTo(const BadFile& b, std::ostream* os) {
  *os << b.name;
}

// Keeps the lines before the given index, so cutting at the index of a value makes that value the
// first one missing. The index must lie within the text, since resize would otherwise append empty
// lines.
std::string truncateAt(std::vector<std::string> lines, int line) {
  lines.resize(static_cast<size_t>(line));
  return joinLines(lines);
}

const BadFile kBadFiles[] = {
    {"empty", false,
     [](std::vector<std::string>, const testing::ParamsLayout&) { return std::string(); }},
    {"only white space", false,
     [](std::vector<std::string>, const testing::ParamsLayout&) {
       return std::string(" \r\n\t\r\n");
     }},
    {"cut after the seed", false,
     [](std::vector<std::string> l, const testing::ParamsLayout&) { return truncateAt(l, 1); }},
    {"cut in the order", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       return truncateAt(l, at.order + 4);
     }},
    {"cut in the eat values", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       return truncateAt(l, at.eat + 10);
     }},
    {"cut in a colony group", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       return truncateAt(l, at.colony[1] + 5);
     }},
    {"cut in a member list", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       return truncateAt(l, at.members[2] + 2);
     }},
    {"cut in the traits", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // A Tumbit has eight trait lines, so the cut leaves one whole Tumbit and five lines of the
       // second.
       return truncateAt(l, at.traits + 13);
     }},
    {"cut in the furniture", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       return truncateAt(l, at.furniture + 3);
     }},
    {"cut before the CA height", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       return truncateAt(l, at.caHeight);
     }},
    {"cut before the motion", true,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // What is left is a complete parameter text, which isn't enough for an experiment.
       return truncateAt(l, at.end);
     }},
    {"cut in the genes", true,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // Nine motion values and the gene count take ten lines, so this cut falls ten lines into
       // the first Tumbit's genes.
       return truncateAt(l, at.end + 20);
     }},
    {"cut in the last genome", true,
     [](std::vector<std::string> l, const testing::ParamsLayout&) {
       return truncateAt(l, static_cast<int>(l.size()) - 1);
     }},
    {"a word instead of a number", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.colony[0] + 3] = "three";
       return joinLines(l);
     }},
    {"a number with a tail", true,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // The digits alone would read as 12; the loader must refuse the whole word rather than stop
       // at the p.
       l[at.end + 2] = "12px";
       return joinLines(l);
     }},
    {"N = 40", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.order - 1] = "40";
       return joinLines(l);
     }},
    {"a repeated slot", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // One slot now stands in the order twice, and another active one is missing from it.
       l[at.order + 1] = l[at.order];
       return joinLines(l);
     }},
    {"slot 30", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.order + 2] = "30";
       return joinLines(l);
     }},
    {"M = 30", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // A colony's group starts with its member count, which can't exceed the 27 slots.
       l[at.colony[1]] = "30";
       return joinLines(l);
     }},
    {"a member in slot 30", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.members[0]] = "30";
       return joinLines(l);
     }},
    {"a member in two colonies", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.members[1]] = l[at.members[0]];
       return joinLines(l);
     }},
    {"a member of another colony", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // Green's first Tumbit in the traits claims to be Blue.
       l[at.traits] = "2";
       return joinLines(l);
     }},
    {"a member list naming an inactive slot", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // Slots 18..26 are free in the started world.
       l[at.members[2] + 5] = "25";
       return joinLines(l);
     }},
    {"an active Tumbit in no colony", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // Blue drops its last member: its count says 5, the list keeps 5.
       l[at.colony[2]] = "5";
       // Taking the line out as well keeps the later values in their places, so the refusal comes
       // from the Tumbit left without a colony and not from a shifted text.
       l.erase(l.begin() + at.members[2] + 5);
       return joinLines(l);
     }},
    {"iq 0", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.traits + 7] = "0";
       return joinLines(l);
     }},
    {"iq 101", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // Eight lines for each of the three Tumbits before it, plus 7, lead to the fourth Tumbit's
       // iq; 101 is one above the maximum.
       l[at.traits + 8 * 3 + 7] = "101";
       return joinLines(l);
     }},
    // Half sizes that would lay billions of pixels at every Clear Screen.
    {"a food patch half width of 32767", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.furniture + 5] = "32767";
       return joinLines(l);
     }},
    {"a poison patch half height of 1025", false,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.furniture + 10] = "1025";
       return joinLines(l);
     }},
    {"a maze step of 65535", true,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.furniture + 2] = "65535";
       return joinLines(l);
     }},
    {"L = 5000", true,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       // Offset 9 is the first Tumbit's gene count, right after its score.
       l[at.end + 9] = "5000";
       return joinLines(l);
     }},
    {"L = -1", true,
     [](std::vector<std::string> l, const testing::ParamsLayout& at) {
       l[at.end + 9] = "-1";
       return joinLines(l);
     }},
};

class RefusedFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedFile, IsRefusedWithAReasonAndTheWorldUnchanged) {
  const BadFile& bad = GetParam();
  auto source = startedModel(1234);
  const auto layout = layoutOf(*source);
  const std::string text =
      bad.edit(splitLines(bad.experiment ? experimentText(*source) : paramsText(*source)), layout);

  // The target has another seed than the source, so even a text applied only in part would change
  // the snapshot.
  auto m = startedModel(77);
  const auto before = snapshot(*m);
  std::string why;
  const bool accepted =
      bad.experiment ? applyExperimentText(*m, text, &why) : applyParamsText(*m, text, &why);
  EXPECT_FALSE(accepted);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(snapshot(*m), before) << why;
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           // GoogleTest takes letters, digits and underscores in these names, so
                           // "N = 40" becomes N___40. The cast matters because isalnum is
                           // undefined for negative char values.
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p) {
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return n;
                         });

TEST(BadFiles, FurnitureUpToTheLargestARollMakesIsTaken) {
  auto source = startedModel(1234);
  const auto at = layoutOf(*source);
  auto lines = splitLines(paramsText(*source));
  // These offsets are the maze step and the half widths and half heights of the food and poison
  // patches. 1024 is the largest value taken for them.
  for (int k : {2, 5, 6, 9, 10}) lines[at.furniture + k] = "1024";
  auto m = startedModel(1);
  std::string why;
  ASSERT_TRUE(applyParamsText(*m, joinLines(lines), &why)) << why;
  EXPECT_EQ(m->world.foodPatchHalfWidth, 1024);
  EXPECT_EQ(m->world.poisonPatchHalfHeight, 1024);
  EXPECT_EQ(m->world.mazeStep, 1024);
  lines[at.furniture + 6] = "1025";
  EXPECT_FALSE(applyParamsText(*m, joinLines(lines), &why));
  // Reasons count lines from 1 while the list counts from 0, so index furniture + 6 is reported as
  // line furniture + 7.
  EXPECT_EQ(why, "line " + std::to_string(at.furniture + 7) +
                     ": foodPatchHalfHeight is 1025, but 0 to 1024 are possible");
}

TEST(BadFiles, ReasonsNameTheProblem) {
  auto source = startedModel(1234);
  const auto at = layoutOf(*source);
  auto lines = splitLines(paramsText(*source));
  lines[at.order - 1] = "40";
  auto m = startedModel(1);
  std::string why;
  EXPECT_FALSE(applyParamsText(*m, joinLines(lines), &why));
  EXPECT_EQ(why, "line 8: 40 active Tumbits, but there are only 27 slots");
  // Starts from a good text again, since the wrong count would be refused on its own and hide the
  // wrong slot.
  lines = splitLines(paramsText(*source));
  lines[at.order + 2] = "30";
  EXPECT_FALSE(applyParamsText(*m, joinLines(lines), &why));
  EXPECT_EQ(why, "the order names slot 30, but slots are 0 to 26");
}

// ------------------------------------------------------------ the files themselves

TEST(Files, LoadsAndSavesShowThePathAndRefusedLoadsDoNot) {
  TempDir dir;
  auto m = startedModel(1234);
  testing::RecordingPlatform platform;
  m->platform = &platform;
  const std::string kex = dir.file("run.kex");
  ASSERT_TRUE(saveExperiment(*m, kex));
  ASSERT_TRUE(loadExperiment(*m, kex));
  writeBytes(dir.file("short.kex"), "12\r\n");
  std::string why;
  EXPECT_FALSE(loadExperiment(*m, dir.file("short.kex"), &why));
  EXPECT_FALSE(loadParams(*m, dir.file("missing.kl"), &why));
  EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
  ASSERT_EQ(platform.titles.size(), 2u);
  EXPECT_EQ(platform.titles[0], kex);
  EXPECT_EQ(platform.titles[1], kex);
  // The individual writer and reader leave the title alone.
  ASSERT_TRUE(saveIndividual(m->atOrder(0), dir.file("one.tum")));
  ASSERT_TRUE(loadIndividual(m->atOrder(1), dir.file("one.tum")));
  EXPECT_EQ(platform.titles.size(), 2u);
  // platform is destroyed before m at the end of the test, so the model must not keep pointing at
  // it.
  m->platform = &m->headless;
}

TEST(Files, FileExistsOnlyForReadableFiles) {
  TempDir dir;
  writeBytes(dir.file("a.kl"), "1");
  EXPECT_TRUE(fileExists(dir.file("a.kl")));
  EXPECT_FALSE(fileExists(dir.file("b.kl")));
  // A folder can exist under a fitting name without being a readable file, so a plain check for
  // existence would pass here wrongly.
  std::filesystem::create_directory(dir.file("folder.kex"));
  EXPECT_FALSE(fileExists(dir.file("folder.kex")));
}

TEST(Files, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  auto m = startedModel(1234);
  const std::string path = dir.file("keep.kex");
  ASSERT_TRUE(saveExperiment(*m, path));
  const std::string old = readBytes(path);
  // Lists the folder itself, without going into subfolders. Sorting is needed because directory
  // order is unspecified and two names are compared at the end.
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("")))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(entries(), std::vector<std::string>{"keep.kex"});

  // What an earlier, killed save may have left under an obvious temporary
  // name neither blocks the next save nor is written into.
  std::filesystem::create_directory(path + ".tmp");
  // Changes the first line of the text, so a completed save must differ from the old file.
  m->world.seed = 4711;
  std::string why;
  EXPECT_TRUE(saveExperiment(*m, path, &why)) << why;
  EXPECT_FALSE(readBytes(path) == old) << "the new file was not written";
  EXPECT_TRUE(std::filesystem::is_empty(path + ".tmp"));
  std::filesystem::remove(path + ".tmp");
  // (A temporary that cannot be created at all: the read-only and full
  // disk cases of safe_file_test.cpp.)

  // The target cannot be replaced (it is a folder): nothing is left behind.
  const std::string folder = dir.file("folder.kl");
  // The folder has something in it, so a rename can't put a file in its place.
  std::filesystem::create_directories(folder + "/inside");
  EXPECT_FALSE(saveParams(*m, folder, &why));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
  EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));

  // A save into a folder that does not exist fails at once.
  EXPECT_FALSE(saveParams(*m, dir.file("nowhere/x.kl"), &why));
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder.kl", "keep.kex"}));
}

TEST(Files, ARefusedFileOnDiskLeavesTheWorldAsItWas) {
  TempDir dir;
  auto source = startedModel(1234);
  auto lines = splitLines(experimentText(*source));
  lines.resize(lines.size() / 2);
  writeBytes(dir.file("half.kex"), joinLines(lines));
  auto m = startedModel(5);
  const auto before = snapshot(*m);
  std::string why;
  EXPECT_FALSE(loadExperiment(*m, dir.file("half.kex"), &why));
  EXPECT_NE(why.find("the file ends before"), std::string::npos) << why;
  EXPECT_EQ(snapshot(*m), before);
}

}  // namespace
}  // namespace tumbits
