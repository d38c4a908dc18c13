// One generation of each rule that no outside program can check, worked out
// by hand from the rule texts on a 16 x 16 grid, once on the torus and once
// with the border fixed. The expected grids were computed cell by cell on
// paper: they are not the implementation's output and not its own table.
//
// With the wrap off the border cells are never computed; after a blank both
// buffers are 0 there, so the new generation's border is 0, while the old
// border cells still count for their inner neighbours.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <utility>

#include "ca_fixture.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::cell;
using testing::setUpGrid;

constexpr int kSide = 16;

using Cells = std::map<std::pair<int, int>, int>;

struct HandCase {
  const char* name;
  int rule;
  bool wrap;
  int background;  // every input cell before the pattern
  Cells start;
  int otherwise;  // expected value of a computed cell not listed
  Cells expected;
};

// The same value at several cells.
Cells all(int value, std::initializer_list<std::pair<int, int>> at) {
  Cells c;
  for (const auto& p : at) c[p] = value;
  return c;
}

Cells operator+(Cells a, const Cells& b) {
  for (const auto& [k, v] : b) a[k] = v;
  return a;
}

// Rug and Melt: 80 at a corner and 40 two cells to its right and one up.
const Cells kRugStart{{{0, 0}, 80}, {{2, 1}, 40}};
// The corner's neighbours (across both seams), the other's, and the two
// cells that neighbour both.
const std::initializer_list<std::pair<int, int>> kNearCornerOnly = {{15, 15}, {0, 15}, {1, 15},
                                                                    {15, 0},  {15, 1}, {0, 1}};
const std::initializer_list<std::pair<int, int>> kNearOtherOnly = {{2, 0}, {3, 0}, {3, 1},
                                                                   {1, 2}, {2, 2}, {3, 2}};
const std::initializer_list<std::pair<int, int>> kNearOtherInside = {
    {3, 1}, {1, 2}, {2, 2}, {3, 2}};

// Zhabotinsky: three cells at the corner, and two small ones apart.
const Cells kZhabotinskyStart{{{0, 0}, 64}, {{2, 1}, 40}, {{1, 0}, 20}, {{8, 8}, 4}, {{10, 8}, 6}};
// Around the small ones: a sum of 10 between them and 6 beside the second
// give 2; beside the first alone the sum is 4, which stays 0.
const Cells kZhabotinskySmall =
    all(5, {{8, 8}, {10, 8}}) +
    all(2, {{9, 7}, {9, 8}, {9, 9}, {11, 7}, {11, 8}, {11, 9}, {10, 7}, {10, 9}});

// Faders: a firing pair across the x seam, a firing pair inside, fading
// values, and two border cells two apart whose middle neighbour inside
// sees exactly two.
const Cells kFadersStart{{{0, 0}, 1},    {{15, 0}, 1},  {{5, 5}, 1}, {{6, 5}, 1}, {{8, 8}, 63},
                         {{12, 12}, 64}, {{3, 10}, 10}, {{0, 5}, 1}, {{0, 7}, 1}};
const Cells kFadersInside = all(4, {{5, 5}, {6, 5}}) +
                            all(1, {{5, 4}, {6, 4}, {5, 6}, {6, 6}, {1, 6}}) +
                            Cells{{{8, 8}, 65}, {{3, 10}, 12}};

// Vote and the Ranch vote step: an L of five set cells, and a 2 x 2 block
// that exists only across both seams (the four corners).
const std::initializer_list<std::pair<int, int>> kL = {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {5, 7}};
const std::initializer_list<std::pair<int, int>> kCorners = {{0, 0}, {15, 0}, {0, 15}, {15, 15}};

// The Ranch vote step: the L and the corners hold 9 (vote bit and bit 0
// set), one cell 6 (life state 3, vote 0) and one 11 (vote 1, life state 1).
const Cells kRanchVoteStart = all(9, kL) + all(9, kCorners) + Cells{{{10, 10}, 6}, {{12, 3}, 11}};
// New value 128 + 16 b3 + 8 t + 4 b2 + 2 b1 + b1, t the vote of the nine.
const Cells kRanchVoteInside = Cells{{{5, 5}, 144}, {{6, 5}, 152},   {{7, 5}, 144}, {{5, 6}, 152},
                                     {{5, 7}, 144}, {{10, 10}, 135}, {{12, 3}, 147}};

// The Ranch life step: everything on the Brain layer at rest (128) but
// a firing pair inside (131), a firing pair across the x seam, a Life
// region (b3 = b4 = 1) holding a vertical blinker, and one cell whose vote
// has just turned (b3 = 1, b4 = 0) beside one firing cell.
Cells lifeRegion() {
  Cells c;
  for (int x = 9; x <= 11; ++x) {
    for (int y = 8; y <= 12; ++y) c[{x, y}] = 152;
  }
  return c + all(155, {{10, 9}, {10, 10}, {10, 11}});
}
const Cells kRanchLifeStart =
    all(131, {{5, 5}, {6, 5}, {0, 5}, {15, 5}, {2, 12}}) + lifeRegion() + Cells{{{3, 12}, 136}};
// Brain: firing -> 4 (refractory), at rest with two firing -> 2. Life:
// 25 + 2u, the blinker turning horizontal. Onset of one live neighbour: 11.
Cells lifeRegionAfter() {
  Cells c;
  for (int x = 9; x <= 11; ++x) {
    for (int y = 8; y <= 12; ++y) c[{x, y}] = 25;
  }
  return c + all(27, {{9, 10}, {10, 10}, {11, 10}});
}
const Cells kRanchLifeInside = all(4, {{5, 5}, {6, 5}, {2, 12}}) +
                               all(2, {{5, 4}, {6, 4}, {5, 6}, {6, 6}}) + lifeRegionAfter() +
                               Cells{{{3, 12}, 11}};

std::vector<HandCase> handCases() {
  return {
      // Rug: (s / 8 + 1) mod 256 over the sum of the eight values.
      {"rug_torus", kRug, true, 0, kRugStart, 1,
       all(11, kNearCornerOnly) + all(6, kNearOtherOnly) + all(16, {{1, 0}, {1, 1}})},
      {"rug_fixed", kRug, false, 0, kRugStart, 1, all(6, kNearOtherInside) + all(16, {{1, 1}})},
      // Melt: s / 8.
      {"melt_torus", kMelt, true, 0, kRugStart, 0,
       all(10, kNearCornerOnly) + all(5, kNearOtherOnly) + all(15, {{1, 0}, {1, 1}})},
      {"melt_fixed", kMelt, false, 0, kRugStart, 0, all(5, kNearOtherInside) + all(15, {{1, 1}})},
      // Zhabotinsky: a quiet cell by its sum (2 from 5, 3 from 100), a
      // cell of 1..30 to s / 8 + 5, a cell of 31 or more to 0.
      {"zhabotinsky_torus", kZhabotinsky, true, 0, kZhabotinskyStart, 0,
       all(2, {{15, 15},
               {0, 15},
               {1, 15},
               {2, 15},
               {15, 0},
               {15, 1},
               {0, 1},
               {2, 0},
               {3, 0},
               {3, 1},
               {1, 2},
               {2, 2},
               {3, 2}}) +
           Cells{{{1, 0}, 18}, {{1, 1}, 3}} + kZhabotinskySmall},
      {"zhabotinsky_fixed", kZhabotinsky, false, 0, kZhabotinskyStart, 0,
       all(2, kNearOtherInside) + Cells{{{1, 1}, 3}} + kZhabotinskySmall},
      // Faders: empty fires on exactly two, firing stays only on two and
      // else fades to 4, fading values step by 2 up to 64, then 0.
      {"faders_torus", kFaders, true, 0, kFadersStart, 0,
       kFadersInside + all(4, {{0, 0}, {15, 0}, {0, 5}, {0, 7}}) +
           all(1, {{15, 15}, {0, 15}, {15, 1}, {0, 1}, {15, 6}, {0, 6}})},
      {"faders_fixed", kFaders, false, 0, kFadersStart, 0, kFadersInside},
      // Vote: 1 from four of the nine set, 0 from three or five.
      {"vote_torus", kVote, true, 0, all(1, kL) + all(1, kCorners), 0,
       all(1, {{6, 5}, {5, 6}}) + all(1, kCorners)},
      {"vote_fixed", kVote, false, 0, all(1, kL) + all(1, kCorners), 0, all(1, {{6, 5}, {5, 6}})},
      // Ranch, a vote step (bit 7 clear) and a life step (bit 7 set).
      {"ranch_vote_torus", kRanch, true, 0, kRanchVoteStart, 128,
       kRanchVoteInside + all(152, kCorners)},
      {"ranch_vote_fixed", kRanch, false, 0, kRanchVoteStart, 128, kRanchVoteInside},
      {"ranch_life_torus", kRanch, true, 128, kRanchLifeStart, 0,
       kRanchLifeInside + all(4, {{0, 5}, {15, 5}}) + all(2, {{0, 4}, {15, 4}, {0, 6}, {15, 6}})},
      {"ranch_life_fixed", kRanch, false, 128, kRanchLifeStart, 0, kRanchLifeInside},
  };
}

class HandGeneration : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandGeneration, OneGenerationAsWorkedByHand) {
  const HandCase& k = GetParam();
  auto m = caModel();
  setUpGrid(*m, kSide, kSide, k.rule, k.wrap);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) cell(*m, x, y) = static_cast<uint8_t>(k.background);
  }
  for (const auto& [at, v] : k.start) cell(*m, at.first, at.second) = static_cast<uint8_t>(v);
  stepGeneration(*m);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool border = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
      int want = k.otherwise;
      if (!k.wrap && border) {
        want = 0;
      } else if (auto it = k.expected.find({x, y}); it != k.expected.end()) {
        want = it->second;
      }
      EXPECT_EQ(cell(*m, x, y), want) << k.name << " at (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, HandGeneration, ::testing::ValuesIn(handCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tumbits
