#include "behaviour/sensing.h"

#include <gtest/gtest.h>

#include "world2d_fixture.h"

namespace tumbits {
namespace {

using testing::World2d;

class Sensing : public World2d {
 protected:
  // Puts colour c under T and lets it sense.
  void landOn(Tumbit& t, Colour c) {
    writePixel(*m, t.position.x, t.position.y, c);
    t.colourClass = 0;
    senseAndEat2d(*m, t);
  }
};

struct Case {
  const char* what;
  int colourIndex;  // -1: a colour of no meaning
  uint8_t colourClass;
  int scoreChange;
  uint8_t ateTumbit;
};

// A Green Tumbit, with its own column made worth 2 so that it shows.
TEST_F(Sensing, GreenClassesAndScores) {
  m->world.eatMatrix[kGreen][kGreen] = 2;
  m->colonies[kGreen].eatOther = 7;
  refreshEatValues(*m);
  const Case cases[] = {
      {"background", 0, 0, 0, 0},
      {"own dark trail", 4, 0, 2, 0},
      {"own bright trail", 3, 1, 2, 0},
      {"Red's dark trail (other colony B)", 6, 3, 1, 2},
      {"Red's bright trail", 5, 3, 1, 2},
      {"Blue's bright trail (other colony A)", 7, 2, 1, 1},
      {"Blue's dark trail", 8, 2, 1, 1},
      {"food", 1, 4, 3, 0},
      {"poison", 2, 5, -2, 0},
      {"a random colour", 12, 7, 7, 0},
      {"a mix colour", -1, 7, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tumbit& t = green();
    t.score = 10;
    landOn(t, c.colourIndex >= 0 ? base(c.colourIndex) : m->world.yellowColour);
    EXPECT_EQ(t.colourClass, c.colourClass);
    EXPECT_EQ(t.score, 10 + c.scoreChange);
    EXPECT_EQ(t.ateTumbit, c.ateTumbit);
  }
}

// Colours can be made equal (the colour table is the player's). Then the
// first test in the order decides, and a class met earlier on a line stays
// unless the deciding test sets one.
TEST_F(Sensing, CoincidingColoursGoToTheFirstTest) {
  m->world.eatMatrix[kGreen][kGreen] = 2;
  refreshEatValues(*m);
  const Colour background = m->world.backgroundColour;
  const Colour dark = base(4);
  const Colour bright = base(3);
  struct Coinciding {
    const char* what;
    int madeEqual;  // index into BaseColors given the seen colour, or -1
    Colour seen;
    uint8_t colourClass;
    int scoreChange;
  };
  const Coinciding cases[] = {
      {"plain background", -1, background, 3, 0},
      {"plain own dark", -1, dark, 3, 2},
      {"plain own bright", -1, bright, kClassOwnBright, 2},
      {"own dark drawn in the background colour", 4, background, 3, 0},
      {"own bright drawn in the background colour", 3, background, 3, 0},
      {"own bright drawn in the dark colour", 3, dark, 3, 2},
      {"the wall in the background colour", 9, background, kClassWall, -1},
  };
  for (const Coinciding& c : cases) {
    SCOPED_TRACE(c.what);
    buildBaseColors(*m);
    if (c.madeEqual >= 0) m->behaviour.baseColors[c.madeEqual] = c.seen;
    if (c.madeEqual == kWallIndex) m->world.wallColour = c.seen;
    Tumbit& t = green();
    t.score = 10;
    t.colourClass = 3;
    t.seenColour = c.seen;
    eat(*m, t);
    EXPECT_EQ(t.colourClass, c.colourClass);
    EXPECT_EQ(t.score, 10 + c.scoreChange);
    EXPECT_EQ(t.ateTumbit, 0);
  }
}

TEST_F(Sensing, EatValuesFollowTheMatrixRelativeToEachColony) {
  int16_t v = 1;
  for (auto& row : m->world.eatMatrix) {
    for (int16_t& e : row) e = v++;
  }
  refreshEatValues(*m);
  // Red (1): own E(1,1) = 5, other A is Green E(1,0) = 4, other B is Blue E(1,2) = 6.
  EXPECT_EQ(m->colonies[kRed].eatOwn, 5);
  EXPECT_EQ(m->colonies[kRed].eatOtherA, 4);
  EXPECT_EQ(m->colonies[kRed].eatOtherB, 6);
  // Blue (2): other A is Red, other B is Green.
  EXPECT_EQ(m->colonies[kBlue].eatOtherA, 8);
  EXPECT_EQ(m->colonies[kBlue].eatOtherB, 7);
}

TEST_F(Sensing, WrappedCommitCorrectsOnce) {
  ASSERT_EQ(m->world.worldWidth, 648);
  struct {
    int16_t in, out;
  } xs[] = {{-3, 645}, {650, 2}, {0, 0}, {647, 647}, {648, 0}, {-1, 647}};
  Tumbit& t = green();
  for (auto c : xs) {
    t.candidatePosition = {c.in, 20, 0};
    commitMove2d(*m, t);
    EXPECT_EQ(t.position.x, c.out) << c.in;
    EXPECT_EQ(t.position.y, 20);
  }
  t.candidatePosition = {5, -2, 0};
  commitMove2d(*m, t);
  EXPECT_EQ(t.position.y, 310);
}

TEST_F(Sensing, WallRefusesTheMoveAndThePayIsTaken) {
  m->world.wrapped = 0;
  setWallBounds(*m);
  ASSERT_EQ(m->world.wallLow.x, 10);
  Tumbit& t = green();
  placeAt(t, {10, 50, 0});
  t.movePosition = {11, 50, 0};  // where the cycle began
  t.candidatePosition = {9, 50, 0};
  t.colourClass = 0;
  commitMove2d(*m, t);
  EXPECT_EQ(t.colourClass, kClassWall);
  EXPECT_EQ(t.position.x, 10);
  senseAndEat2d(*m, t);
  EXPECT_EQ(t.seenColour, m->world.wallColour);
  EXPECT_EQ(t.score, -1);
  EXPECT_EQ(t.colourClass, kClassWall);
  EXPECT_EQ(t.position.x, 11);
  EXPECT_EQ(t.position.y, 50);
}

TEST_F(Sensing, WallColouredPixelSendsBackXYButNotZ) {
  Tumbit& t = green();
  t.movePosition = {90, 91, 7};
  t.position = {100, 100, 33};
  landOn(t, m->world.wallColour);
  EXPECT_EQ(t.position.x, 90);
  EXPECT_EQ(t.position.y, 91);
  EXPECT_EQ(t.position.z, 33);
  EXPECT_EQ(t.colourClass, kClassWall);
}

TEST_F(Sensing, FoodAndPoisonCountersNeverGoBelowZero) {
  Tumbit& t = green();
  m->world.foodCount = 0;
  landOn(t, m->world.foodColour);
  EXPECT_EQ(t.score, 3);
  EXPECT_EQ(m->world.foodCount, 0);
  m->world.foodCount = 2;
  landOn(t, m->world.foodColour);
  EXPECT_EQ(m->world.foodCount, 1);
  m->world.poisonCount = -5;  // a broken count is set to 0
  landOn(t, m->world.poisonColour);
  EXPECT_EQ(m->world.poisonCount, 0);
  EXPECT_EQ(t.score, 3 + 3 - 2);
}

TEST_F(Sensing, WhiteBackgroundSwapsGroundAndHeads) {
  setWhiteBackground(*m, true);
  EXPECT_EQ(m->world.backgroundColour, kWhite);
  EXPECT_EQ(m->world.headColour, kBlack);
  EXPECT_EQ(base(0), kWhite);
  EXPECT_EQ(base(10), kBlack);
  Tumbit& g = green();
  Tumbit& r = red();
  placeAt(r, {100, 100, 0});  // standing on Green's place
  landOn(g, kWhite);
  EXPECT_EQ(g.colourClass, 0);
  EXPECT_EQ(m->world.hitPending, 0);
  landOn(g, kBlack);
  EXPECT_EQ(g.colourClass, kClassOther);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(m->world.hitPending, 1);
  EXPECT_EQ(m->world.hitMatrix[g.slot][r.slot], 1);
  setWhiteBackground(*m, false);
  EXPECT_EQ(m->world.backgroundColour, kBlack);
  EXPECT_EQ(base(10), kWhite);
}

TEST_F(Sensing, HeadHitsOnlyWhileTheOwnerStillStandsThere) {
  Tumbit& g = green();
  Tumbit& r = red();
  // Red's head from the last cycle is at (200, 80).
  placeAt(r, {200, 80, 0});
  writePixel(*m, 200, 80, m->world.headColour);
  g.position = {200, 80, 0};
  g.colourClass = 0;
  senseAndEat2d(*m, g);
  EXPECT_EQ(m->world.hitMatrix[g.slot][r.slot], 1);
  EXPECT_EQ(m->world.hitPending, 1);
  EXPECT_EQ(g.colourClass, kClassOther);
  EXPECT_EQ(g.score, 0);

  // The owner has moved on: nobody is hit, and the head pays nothing.
  m->world.hitMatrix[g.slot][r.slot] = 0;
  m->world.hitPending = 0;
  r.position = {201, 80, 0};
  senseAndEat2d(*m, g);
  EXPECT_EQ(m->world.hitPending, 0);
  EXPECT_EQ(m->world.hitMatrix[g.slot][r.slot], 0);
  EXPECT_EQ(g.score, 0);
}

TEST_F(Sensing, EatingSoundsOnlyForTheSelectedTumbit) {
  useRecorder();
  m->world.soundFlag = sound_flag::kEating;
  Tumbit& g = green();
  Tumbit& r = red();
  m->world.selectedTumbit = g.slot;
  m->world.eatMatrix[kGreen][kBlue] = -1;  // Blue is Green's other colony A
  refreshEatValues(*m);
  landOn(g, base(7));
  landOn(g, base(5));
  landOn(g, m->world.foodColour);
  landOn(g, m->world.poisonColour);
  landOn(g, m->world.wallColour);
  landOn(g, base(13));
  landOn(g, base(3));              // own colour: silent
  landOn(g, m->world.headColour);  // a head: silent
  const std::vector<int> expected = {kSoundPredator, kSoundPrey, kSoundFood,
                                     kSoundPoison,   kSoundWall, kSoundOther};
  EXPECT_EQ(recorder.sounds, expected);
  recorder.sounds.clear();
  landOn(r, m->world.foodColour);
  EXPECT_TRUE(recorder.sounds.empty());
  m->world.soundFlag = 0;
  landOn(g, m->world.foodColour);
  EXPECT_TRUE(recorder.sounds.empty());
}

TEST_F(Sensing, QuietEatingKeepsClassAndPlace) {
  Tumbit& g = green();
  m->colonies[kGreen].eatOther = 4;
  g.colourClass = 3;
  g.movePosition = {1, 1, 0};
  g.seenColour = m->world.wallColour;
  eatQuietly(*m, g);
  EXPECT_EQ(g.score, -1);
  EXPECT_EQ(g.position.x, 100);
  EXPECT_EQ(g.colourClass, 3);
  g.seenColour = base(5);
  eatQuietly(*m, g);
  EXPECT_EQ(g.ateTumbit, 2);
  EXPECT_EQ(g.colourClass, 3);
  // A head is paid the Other value before the hit search.
  g.seenColour = m->world.headColour;
  eatQuietly(*m, g);
  EXPECT_EQ(g.score, -1 + 1 + 4);
  EXPECT_EQ(g.ateTumbit, 0);
}

}  // namespace
}  // namespace tumbits
