/*
 * Drives ctrlKeyCommand with single letters on a started model and checks both the number it
 * returns and what it wrote. A key carried out on the spot returns 0, a key that stands for a menu
 * command returns that command's number, and a letter without effect also returns 0. The
 * CtrlKeySettings handed in lives across presses and holds where the shared settings stand, so a
 * sequence needs the same instance from its first press to its last.
 */
#include "commands/key_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "behaviour/tumbit_setup.h"
#include "core/model.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

using testing::startedModel;

// Collects the value each press leaves behind, read from the first Tumbit in order once the whole
// population is seen to hold the same one. The member pointer lets one helper serve the body icon,
// the trail nodes and the trail lines.
std::vector<int> pressAndRead(Model& m, CtrlKeySettings& s, char letter, int presses,
                              uint8_t Tumbit::*field) {
  std::vector<int> seen;
  for (int i = 0; i < presses; ++i) {
    EXPECT_EQ(ctrlKeyCommand(m, s, letter), 0);
    const uint8_t first = m.atOrder(0).*field;
    for (int k = 0; k < m.world.population; ++k) EXPECT_EQ(m.atOrder(k).*field, first);
    seen.push_back(first);
  }
  return seen;
}

TEST(CtrlKeys, SharedSettingsCycleFromZeroForEveryActiveTumbit) {
  auto m = startedModel();
  CtrlKeySettings s;
  EXPECT_EQ(pressAndRead(*m, s, 'B', 3, &Tumbit::bodyIcon), (std::vector<int>{0, 1, 0}));
  // Dot, Small and Medium Squares, never Large Squares.
  EXPECT_EQ(pressAndRead(*m, s, 'N', 4, &Tumbit::trailNodes), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(pressAndRead(*m, s, 'L', 3, &Tumbit::trailLines), (std::vector<int>{0, 1, 0}));
  // The three flat presses gave 0, 1, 0, so the five below start at 1 and wrap from 4 back to 0.
  m->world.threeD = 1;
  // In 3D the line setting goes on from where it stood, through five values.
  EXPECT_EQ(pressAndRead(*m, s, 'L', 5, &Tumbit::trailLines), (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST(CtrlKeys, TypeKeyRebindsTheMotionOfEveryTumbitItChanges) {
  auto m = startedModel();
  CtrlKeySettings s;
  ASSERT_EQ(ctrlKeyCommand(*m, s, 'T'), 0);  // 0: Turmites, as they start
  ASSERT_EQ(ctrlKeyCommand(*m, s, 'T'), 0);  // 1: Boids
  for (int i = 0; i < m->world.population; ++i) {
    Tumbit& t = m->atOrder(i);
    EXPECT_EQ(t.tumbitType, kBoid);
    EXPECT_TRUE(t.boidLike);
    // Running setTumbitType again serves as the check: it binds move to suit the type, so a key
    // that wrote only tumbitType would leave an outdated pointer here and the two would differ.
    TumbitFn bound = t.move;
    setTumbitType(*m, t);
    EXPECT_EQ(t.move, bound) << "slot " << int(t.slot) << " was not rebound";
  }
  EXPECT_TRUE(m->world.anyBoidLike);
}

TEST(CtrlKeys, StereoKeyActsIn3dOnlyAndUnwrapsWhenItTurnsOn) {
  auto m = startedModel();
  CtrlKeySettings s;
  m->world.wrapped = 1;
  EXPECT_EQ(ctrlKeyCommand(*m, s, 'O'), 0);
  EXPECT_EQ(m->world.stereoView, 0);
  EXPECT_EQ(m->world.wrapped, 1);
  m->world.threeD = 1;
  ctrlKeyCommand(*m, s, 'O');
  EXPECT_EQ(m->world.stereoView, 1);
  EXPECT_EQ(m->world.wrapped, 0);
  // Set again by hand, so that the next press shows that turning stereo off leaves wrapping alone.
  m->world.wrapped = 1;
  ctrlKeyCommand(*m, s, 'O');
  EXPECT_EQ(m->world.stereoView, 0);
  EXPECT_EQ(m->world.wrapped, 1);
}

TEST(CtrlKeys, SoundKeyTogglesBetweenEatingAndBreedingAndNoneStartingWithNone) {
  auto m = startedModel();
  CtrlKeySettings s;
  // A value outside the key's own 0 and 3, so the leading 0 must have been written by the first
  // press.
  m->world.soundFlag = 7;
  std::vector<int> flags;
  for (int i = 0; i < 3; ++i) {
    ctrlKeyCommand(*m, s, 'S');
    flags.push_back(m->world.soundFlag);
  }
  EXPECT_EQ(flags, (std::vector<int>{0, 3, 0}));
}

TEST(CtrlKeys, MenuKeysNameTheirCommandAndOtherLettersChangeNothing) {
  struct Case {
    char letter;
    int command;
  };
  const Case cases[] = {{'D', 2007}, {'G', 23}, {'V', 18}, {'Z', 130}, {'A', 0},
                        {'C', 0},    {'K', 0},  {'Q', 0},  {'Y', 0}};
  for (const Case& c : cases) {
    auto m = startedModel();
    // An untouched twin from the same default start, so a difference below can only come from the
    // key.
    auto before = startedModel();
    CtrlKeySettings s;
    EXPECT_EQ(ctrlKeyCommand(*m, s, c.letter), c.command) << c.letter;
    // The menu keys leave the world to their command.
    EXPECT_EQ(m->world.caMode, before->world.caMode) << c.letter;
    EXPECT_EQ(m->world.caRule, before->world.caRule) << c.letter;
    EXPECT_EQ(m->world.soundFlag, before->world.soundFlag) << c.letter;
    EXPECT_EQ(m->world.stereoView, before->world.stereoView) << c.letter;
    EXPECT_EQ(m->behaviour.surface.pixels, before->behaviour.surface.pixels) << c.letter;
    for (int i = 0; i < kSlots; ++i) {
      EXPECT_EQ(m->tumbits[i].bodyIcon, before->tumbits[i].bodyIcon) << c.letter;
      EXPECT_EQ(m->tumbits[i].tumbitType, before->tumbits[i].tumbitType) << c.letter;
      EXPECT_EQ(std::memcmp(m->tumbits[i].genome, before->tumbits[i].genome, kGenomeBytes), 0)
          << c.letter;
    }
  }
}

}  // namespace
}  // namespace tumbits
