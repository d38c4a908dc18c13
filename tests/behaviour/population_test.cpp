/*
 * Exercises the bookkeeping that ties three records together: the update order, the colonies'
 * member lists and each Tumbit's own colony number. The membership tests change a started model
 * through calls such as setPopulations and leavePopulation, then read the records back, and
 * expectConsistent compares all three after start-up and after target changes. Further tests cover
 * colours, icons, IQ limits, world and wall sizes, and placement. No model is shared between
 * tests, so they can run in any order.
 */
#include "behaviour/population.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "behaviour/tumbit_setup.h"
#include "core/model.h"
#include "cycle/placement.h"
#include "genetics/colony_setup.h"
#include "support/recording_platform.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

using testing::startedModel;

// order is a permutation and the colonies list exactly the active slots.
void expectConsistent(const Model& m) {
  // kSlots entries, each below kSlots and none seen twice, can only be a permutation. The range
  // check is an ASSERT because the value then indexes seen; it leaves this helper only, and the
  // calling test goes on.
  bool seen[kSlots] = {};
  for (int i = 0; i < kSlots; ++i) {
    ASSERT_LT(m.world.order[i], kSlots);
    EXPECT_FALSE(seen[m.world.order[i]]);
    seen[m.world.order[i]] = true;
  }
  // Each listed slot must carry the number of the colony that lists it, so one slot cannot pass in
  // two colonies. The sum then ties the lists to the population count.
  int members = 0;
  for (int c = 0; c < kColonies; ++c) {
    members += m.colonies[c].memberCount;
    for (int k = 0; k < m.colonies[c].memberCount; ++k) {
      EXPECT_EQ(m.tumbits[m.colonies[c].members[k]].colony, c);
    }
  }
  EXPECT_EQ(members, m.world.population);
  // The population count divides order in two: places before it hold Tumbits with a colony, and
  // places from it to the end hold free slots.
  for (int i = 0; i < kSlots; ++i) {
    const Tumbit& t = m.tumbits[m.world.order[i]];
    if (i < m.world.population) {
      EXPECT_LT(t.colony, kColonies);
    } else {
      EXPECT_EQ(t.colony, kNoColony);
    }
  }
}

TEST(Population, StartUpHasSixPerColony) {
  auto m = startedModel();
  EXPECT_EQ(m->world.population, 18);
  for (const Colony& c : m->colonies) EXPECT_EQ(c.memberCount, 6);
  expectConsistent(*m);
}

// in is what the caller asks for, out what must stand both in the corrected array and in the
// member counts.
struct TargetCase {
  uint8_t in[3];
  uint8_t out[3];
};

class SetPopulationsTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(SetPopulationsTargets, AdjustsTargetsAndMembership) {
  auto m = startedModel();
  // A copy that can be changed, because setPopulations writes the corrected targets back into the
  // array it is given.
  TargetCase tc = GetParam();
  setPopulations(*m, tc.in);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(tc.in[c], tc.out[c]);
    EXPECT_EQ(m->colonies[c].memberCount, tc.out[c]);
  }
  expectConsistent(*m);
}

// Requests for 60 and for 30 Tumbits both come down to 9 each, 27 in all. Three zeros become one
// Green, so the world is not left empty. Totals of 27 and 16 pass unchanged, however unevenly they
// are shared out.
INSTANTIATE_TEST_SUITE_P(Cases, SetPopulationsTargets,
                         ::testing::Values(TargetCase{{20, 20, 20}, {9, 9, 9}},
                                           TargetCase{{0, 0, 0}, {1, 0, 0}},
                                           TargetCase{{27, 0, 0}, {27, 0, 0}},
                                           TargetCase{{3, 12, 1}, {3, 12, 1}},
                                           TargetCase{{10, 10, 10}, {9, 9, 9}}));

TEST(Population, ShrinkingRemovesLastJoinedAndClearsWhenEmpty) {
  auto m = startedModel();
  // The model clears the screen itself; the window hears only that its
  // whole picture must be painted again.
  testing::RecordingPlatform platform;
  m->platform = &platform;
  // The sixth of six members, so a target of 5 must free exactly this slot.
  const uint8_t lastRed = m->colonies[1].members[5];
  uint8_t t[3] = {6, 5, 6};
  setPopulations(*m, t);
  EXPECT_EQ(m->tumbits[lastRed].colony, kNoColony);
  EXPECT_EQ(platform.repaints, 0);
  WorldSurface& s = m->behaviour.surface;
  // A reference into the surface, so the check after the second call reads the pixel as that call
  // left it. The marker colour put there shows whether the picture was really cleared when Red
  // went from 5 to 0.
  uint32_t& middle = s.pixels[static_cast<size_t>(s.height / 2) * s.width + s.width / 2];
  middle = 0x00123456;
  uint8_t t2[3] = {6, 0, 6};
  setPopulations(*m, t2);
  EXPECT_EQ(platform.repaints, 1);
  EXPECT_NE(middle, 0x00123456u);
  expectConsistent(*m);
}

// The leaver goes to the last place of the old active part, which the smaller count then leaves
// just outside. With 18 active, the first Tumbit ends at place 17 and the population is 17.
TEST(Population, LeavingFromFrontShiftsOrder) {
  auto m = startedModel();
  const uint8_t first = m->world.order[0];
  const uint8_t second = m->world.order[1];
  const uint8_t pop = m->world.population;
  leavePopulation(*m, m->tumbits[first]);
  EXPECT_EQ(m->world.order[0], second);
  EXPECT_EQ(m->world.order[pop - 1], first);
  EXPECT_EQ(m->world.population, pop - 1);
  EXPECT_EQ(m->tumbits[first].colony, kNoColony);
}

TEST(Population, SelectionPassesOnWhenSelectedLeaves) {
  auto m = startedModel();
  // The selected Tumbit stands at place 3, so its leaving does not shift place 0, where the
  // selection must go.
  m->world.selectedTumbit = m->world.order[3];
  leavePopulation(*m, m->tumbits[m->world.order[3]]);
  EXPECT_EQ(m->world.selectedTumbit, m->world.order[0]);
}

TEST(Population, IconIndexOnJoinAndAfterRefresh) {
  auto m = startedModel();
  uint8_t t[3] = {9, 0, 0};
  setPopulations(*m, t);
  const Colony& g = m->colonies[0];
  EXPECT_EQ(m->tumbits[g.members[0]].iconIndex, 1);  // first member: 0 * 9 + 1
  EXPECT_EQ(m->tumbits[g.members[8]].iconIndex, 0);  // ninth: 9 mod 9
  // The refresh numbers by place in the member list, starting from 0, so the first member changes
  // from 1 to 0 and the second has 1.
  refreshColonyLinks(*m, m->tumbits[g.members[0]]);
  refreshColonyLinks(*m, m->tumbits[g.members[1]]);
  EXPECT_EQ(m->tumbits[g.members[0]].iconIndex, 0);
  EXPECT_EQ(m->tumbits[g.members[1]].iconIndex, 1);
}

TEST(Population, ColonyColoursFollowParityOfOldColour) {
  auto m = startedModel();
  Tumbit& t = m->tumbits[m->colonies[1].members[0]];
  t.penTable[0] = 3;  // odd -> bright red 5
  t.penTable[1] = 8;  // even -> dark red 6
  // The trail colour follows the same parity rule as the pen table: 7 is odd, so it becomes the
  // bright 5.
  t.trailColour = 7;
  adoptColonyColours(*m, t);
  EXPECT_EQ(t.penTable[0], 5);
  EXPECT_EQ(t.penTable[1], 6);
  EXPECT_EQ(t.trailColour, 5);
  EXPECT_EQ(t.mixColourA, 0xFFFF00u);
  EXPECT_EQ(t.mixColourB, 0xFF00FFu);
  EXPECT_EQ(t.otherColonyA, 0);
  EXPECT_EQ(t.otherColonyB, 2);
}

// Both directions of the lookup must change together: order leads from place to slot, orderIndex
// from Tumbit to place. If only one were swapped, code that uses the other would reach the wrong
// Tumbit.
TEST(Population, SwapOrderExchangesPlaces) {
  auto m = startedModel();
  Tumbit& a = m->tumbits[m->world.order[2]];
  Tumbit& b = m->tumbits[m->world.order[7]];
  swapOrder(*m, a, b);
  EXPECT_EQ(m->world.order[2], b.slot);
  EXPECT_EQ(m->world.order[7], a.slot);
  EXPECT_EQ(b.orderIndex, 2);
  EXPECT_EQ(a.orderIndex, 7);
}

struct IqCase {
  int from, to, state, expectIq, expectState;
};

// The IQ is held within 1 to 100, and a state must stay below it. When the IQ grows, the state
// jumps to the old IQ, the first of the new states: 8 to 12 gives state 8. When it shrinks, a
// state that still fits is kept (4 under 10) and one that does not goes to 0 (15 under 10).
TEST(Population, SetIqClampsAndKeepsStatesValid) {
  const IqCase cases[] = {{64, 0, 5, 1, 0},
                          {64, 200, 5, 100, 64},
                          {8, 12, 3, 12, 8},
                          {20, 10, 15, 10, 0},
                          {20, 10, 4, 10, 4}};
  auto m = startedModel();
  for (const IqCase& c : cases) {
    Tumbit& t = m->tumbits[0];
    t.iq = static_cast<uint8_t>(c.from);
    t.state = static_cast<uint8_t>(c.state);
    t.neighbourState = static_cast<uint8_t>(c.state);
    setIq(*m, t, c.to);
    EXPECT_EQ(t.iq, c.expectIq) << c.from << "->" << c.to;
    EXPECT_EQ(t.state, c.expectState) << c.from << "->" << c.to;
    EXPECT_EQ(t.neighbourState, c.expectState);
  }
}

TEST(Population, ResetColoniesEmptiesEveryColony) {
  auto m = startedModel();
  const uint8_t firstGreen = m->colonies[0].members[0];
  // A value other than the expected 800, so the check shows that the reset wrote this field.
  m->colonies[2].cyclesBetweenBreeding = 5;
  resetColonies(*m);
  for (const Colony& c : m->colonies) {
    EXPECT_EQ(c.memberCount, 0);
    EXPECT_EQ(c.cyclesBetweenBreeding, 800);
    EXPECT_EQ(c.breedingOn, 1);
  }
  // The member list itself is kept; only its count starts again.
  EXPECT_EQ(m->colonies[0].members[0], firstGreen);
}

TEST(WorldGeometry, TrailsStartPermanentIn2dAnd3d) {
  // A World built directly, with no start-up run, so these are the values its members begin with.
  const World w;
  for (int c = 0; c < kColonies; ++c) {
    EXPECT_EQ(w.trailLimited[c], 0);
    EXPECT_EQ(w.trailPixels[c], kPermanentTrail2d);
  }
  EXPECT_EQ(w.trailLimited3d, 0);
  EXPECT_EQ(w.trailLength3d, kPermanentTrail3d);
}

TEST(WorldGeometry, MultipleOf24AndWalls) {
  auto m = startedModel();
  const World& w = m->world;
  // The division drops the remainder before 24 is added: 1010 / 24 is 42, giving 1032, and 700 /
  // 24 is 29, giving 720.
  EXPECT_EQ(w.worldWidth, (1010 / 24) * 24 + 24);
  EXPECT_EQ(w.worldHeight, (700 / 24) * 24 + 24);
  EXPECT_EQ(w.worldDepth, w.worldHeight);
  EXPECT_EQ(w.wallHigh.x, w.maxX);
  m->world.wrapped = 0;
  // Set before setWallBounds, which must bring a Tumbit standing outside the new walls in to the
  // low wall at 10. The high walls lie ten inside 1010 and 700, not inside the rounded 1032 and
  // 720.
  m->tumbits[0].position.x = 3;
  setWallBounds(*m);
  EXPECT_EQ(m->tumbits[0].position.x, 10);
  EXPECT_EQ(w.wallHigh.x, 1000);
  EXPECT_EQ(w.wallHigh.y, 690);
}

TEST(Placement, ScatterKeepsTheGridAndResetPlacesOnIt) {
  auto m = startedModel();
  for (int round = 0; round < 20; ++round) {
    scatterTumbits(*m);
    for (int i = 0; i < m->world.population; ++i) {
      const Tumbit& t = m->atOrder(i);
      EXPECT_EQ(t.position.x % 24, 0);
      EXPECT_EQ(t.position.y % 24, 0);
      EXPECT_EQ(t.position.z % 24, 0);
      EXPECT_LT(t.position.x, m->world.worldWidth);
      EXPECT_EQ(t.movePosition, t.position);
    }
  }
  // This pass takes in the free slots too, which the loop above leaves out.
  for (const Tumbit& t : m->tumbits) EXPECT_EQ(t.position.x % 24, 0);
}

TEST(Placement, LineUpUsesOneCorner) {
  auto m = startedModel();
  lineUpTumbits(*m);
  const World& w = m->world;
  for (int i = 0; i < w.population; ++i) {
    // One shared point: the low x wall, the high y wall and halfway between the z walls. The cast
    // is needed because the sum is an int, which braces would not narrow to int16_t.
    const Tumbit& t = m->atOrder(i);
    EXPECT_EQ(t.position, (Point3{w.wallLow.x, w.wallHigh.y,
                                  static_cast<int16_t>((w.wallLow.z + w.wallHigh.z) / 2)}));
  }
}

}  // namespace
}  // namespace tumbits
