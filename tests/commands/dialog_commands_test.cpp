/*
 * Checks the way from a dialog's copy to the model: a test starts a model, edits a copy of the
 * values, applies it and looks at what arrived in the World, the colonies or the Tumbits. Applying
 * a World copy also reports what changed, and closing that dialog takes such a flag to decide
 * whether the screen is cleared. Colony and individual values go only as far as the chosen scope.
 */
#include "commands/dialog_commands.h"

#include <gtest/gtest.h>

#include "behaviour/sensing_3d.h"
#include "behaviour/tumbit_setup.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

using testing::startedModel;

TEST(WorldApply, AnUntouchedCopyChangesNothing) {
  auto m = startedModel();
  const WorldApplied done = apply(*m, worldCopyOf(*m));
  EXPECT_FALSE(done.changed);
  EXPECT_FALSE(done.dimensionalityChanged);
}

TEST(WorldApply, MembersAndDimensionalityReachTheWorldAndRebindEveryTumbit) {
  auto m = startedModel();
  WorldCopy c = worldCopyOf(*m);
  c.members[0] = 2;
  c.members[1] = 9;
  c.members[2] = 0;
  c.threeD = 1;
  const WorldApplied done = apply(*m, c);
  EXPECT_TRUE(done.changed);
  EXPECT_TRUE(done.dimensionalityChanged);
  EXPECT_EQ(m->colonies[0].memberCount, 2);
  EXPECT_EQ(m->colonies[1].memberCount, 9);
  EXPECT_EQ(m->colonies[2].memberCount, 0);
  EXPECT_EQ(m->world.population, 11);
  EXPECT_EQ(m->world.threeD, 1);
  for (int i = 0; i < m->world.population; ++i) {
    // Each Tumbit holds its own function pointers, so one that was missed would go on moving and
    // sensing by the flat rules in a 3D world.
    EXPECT_EQ(m->atOrder(i).commitMove, commitMove3d) << "order " << i;
    EXPECT_EQ(m->atOrder(i).senseAndEat, senseAndEat3d) << "order " << i;
  }
}

TEST(WorldApply, AFlatTrailBudgetThatStartsBeingErasedAsksForAClearScreen) {
  auto m = startedModel();
  WorldCopy c = worldCopyOf(*m);
  c.trailLimited[1] = 1;
  c.trailPixels[1] = 500;
  EXPECT_TRUE(apply(*m, c).changed);
  EXPECT_EQ(m->world.trailLimited[1], 1);
  EXPECT_EQ(m->world.trailPixels[1], 500);
}

TEST(WorldApply, ClosingTheDialogClearsTheScreenOnlyAfterAChange) {
  auto m = startedModel();
  for (int i = 0; i < 50; ++i) runCycle(*m);
  // A copy of the pixels, not a reference, so it keeps the trails for comparison after the dialog
  // closes.
  const auto trails = m->behaviour.surface.pixels;
  closeWorldDialog(*m, false);
  EXPECT_EQ(m->behaviour.surface.pixels, trails);
  closeWorldDialog(*m, true);
  EXPECT_NE(m->behaviour.surface.pixels, trails);
  // A second model runs the same fifty cycles and is cleared directly; equal surfaces show that
  // closing after a change does the same. This relies on startedModel giving the same start each
  // time.
  auto cleared = startedModel();
  for (int i = 0; i < 50; ++i) runCycle(*cleared);
  clearScreen(*cleared);
  EXPECT_EQ(m->behaviour.surface.pixels, cleared->behaviour.surface.pixels);
}

TEST(EcologyApply, ThePresetAndEveryEatValueReachTheColonies) {
  auto m = startedModel();
  EcologyCopy c;
  applyEcologyPreset(c, 1);            // Food Loop
  // Offset 9 lands in the eatFood of colony 0, while colony 1 keeps its 3.
  c.cell(kFirstEcologyCell + 9) = -7;  // Green's food
  apply(*m, c);
  EXPECT_EQ(m->world.eatPreset, 1);
  EXPECT_EQ(m->world.eatMatrix[0][1], -1);
  EXPECT_EQ(m->world.eatMatrix[0][2], 2);
  EXPECT_EQ(m->colonies[0].eatFood, -7);
  EXPECT_EQ(m->colonies[1].eatFood, 3);
  // The colonies' own and other-colony values follow from the matrix: A is
  // the colony before (Blue for Green), B the one after.
  EXPECT_EQ(m->colonies[0].eatOwn, 0);
  // The colony before 0 wraps round to 2, so A is eatMatrix[0][2] = 2 and B is eatMatrix[0][1] =
  // -1.
  EXPECT_EQ(m->colonies[0].eatOtherA, 2);
  EXPECT_EQ(m->colonies[0].eatOtherB, -1);
}

TEST(ColonyApply, DoItReachesTheEditedColonyAndDoItAllEveryColony) {
  auto m = startedModel();
  ColonyCopy c;
  c.loadFrom(m->colonies[0]);
  c.cyclesBetweenBreeding = 123;
  // The target differs from colony 0, which the copy was loaded from, so a write to the wrong one
  // would show.
  m->world.editedColony = 2;
  apply(*m, c, ColonyScope::Edited);
  EXPECT_EQ(m->colonies[2].cyclesBetweenBreeding, 123);
  EXPECT_EQ(m->colonies[0].cyclesBetweenBreeding, 800);
  apply(*m, c, ColonyScope::All);
  for (const Colony& col : m->colonies) EXPECT_EQ(col.cyclesBetweenBreeding, 123);
}

TEST(IndividualApply, OnlyTheCheckedParameterReachesTheScope) {
  auto m = startedModel();
  IndividualCopy c;
  c.iq = 7;
  // Both values differ from the model's, but only the IQ is checked: the speeds must stay 1
  // although the copy holds 4.
  c.speed = 4;
  m->world.individualsScope = 2;  // the selected Tumbit
  m->world.individualsParameter = kIndividualsParameterIds[kIq];
  const int selected = m->world.selectedTumbit;
  EXPECT_TRUE(apply(*m, c));
  for (int i = 0; i < m->world.population; ++i) {
    const Tumbit& t = m->atOrder(i);
    EXPECT_EQ(t.iq, t.slot == selected ? 7 : 64) << int(t.slot);
    EXPECT_EQ(t.speed, 1) << int(t.slot);
  }
  m->world.individualsScope = 0;  // every active Tumbit
  m->world.individualsParameter = kIndividualsParameterIds[kSpeed];
  EXPECT_FALSE(apply(*m, c));  // a speed expresses no genome
  for (int i = 0; i < m->world.population; ++i) EXPECT_EQ(m->atOrder(i).speed, 4);
}

}  // namespace
}  // namespace tumbits
