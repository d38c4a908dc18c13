/*
 * Carries values between the model and the working copies that the control dialogs edit. One group
 * of functions fills a copy from the model or a preset, and the apply overloads write it back and
 * run what depends on the new values: rebinding and expressing Tumbits, laying furniture or
 * refreshing eat values. Applying a World copy only reports that something changed.
 * closeWorldDialog then does the rebuilding and clearing, so it has to come after it.
 */
#include "commands/dialog_commands.h"

#include <algorithm>

#include "behaviour/furniture.h"
#include "behaviour/sensing.h"
#include "behaviour/trails.h"
#include "behaviour/tumbit_setup.h"
#include "ca/cellular_automaton.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "genetics/colony_setup.h"

namespace tumbits {
namespace {

// Every active Tumbit gets its behaviour rebound and its genome re-expressed
// (after a change of the population or of the dimensionality).
void rebindActive(Model& m) {
  // Reads the population and dimensionality from the world, so both must already hold their new
  // values. For each Tumbit express comes last, after its windrose and type are set.
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    setWindrose(m, t);
    setTumbitType(m, t);
    express(m, t);
  }
}

// Presets 0..6 have a row in the matrix table; 7, the user's own set, has none.
constexpr int kPresets = 7;

// Rows: the eating colony Green, Red, Blue; columns: the eaten colony.
constexpr int16_t kPresetMatrix[kPresets][kColonies][kColonies] = {
    {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}},     // Dog Eat Dog
    {{0, -1, 2}, {2, 0, -1}, {-1, 2, 0}},  // Food Loop
    {{0, -1, 0}, {2, 0, -1}, {0, 2, 0}},   // Food Chain
    {{0, 1, 2}, {2, 0, -1}, {0, 2, 0}},    // UFOlogy
    {{0, 0, -1}, {0, 0, -1}, {2, 2, 0}},   // Two Prey
    {{0, -1, -1}, {2, 0, 0}, {2, 0, 0}},   // Two Pred
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},     // Food Only
};

// Writes just the one trait chosen by individualsParameter. regenerated is set but never cleared
// here, so a caller can pass one flag through a whole loop. Type, windrose and IQ are compared
// first, so a Tumbit that already has the value is not expressed again.
void applyTo(Model& m, const IndividualCopy& copy, Tumbit& t, bool& regenerated) {
  switch (individualsParameterIndex(m.world.individualsParameter)) {
    case kBodyIcon:
      // A single body picture would stay behind once the body becomes a trail.
      if (t.bodyIcon == kSingleBody && copy.bodyIcon == kBodyTrail) eraseBody(m, t);
      // Assigned after the test above, which needs the old icon.
      t.bodyIcon = copy.bodyIcon;
      break;
    case kTrailNodes:
      t.trailNodes = copy.trailNodes;
      break;
    case kTrailLines:
      t.trailLines = copy.trailLines;
      break;
    case kSpeed:
      if (t.speed != copy.speed) t.speed = copy.speed;
      break;
    case kType:
      if (t.tumbitType != copy.tumbitType) {
        t.tumbitType = copy.tumbitType;
        setTumbitType(m, t);
        express(m, t);
        regenerated = true;
      }
      break;
    case kWindrose:
      if (t.windrose != copy.windrose) {
        t.windrose = copy.windrose;
        setWindrose(m, t);
        express(m, t);
        regenerated = true;
      }
      break;
    case kIq:
      if (t.iq != copy.iq) {
        setIq(m, t, copy.iq);
        express(m, t);
        regenerated = true;
      }
      break;
    // An unknown control number gives index -1 and ends here with the Tumbit unchanged.
    default:
      break;
  }
}

}  // namespace

// Member counts come from the colonies, the rest from the world. When the copy is applied, the
// colony sizes are taken from members; population is not read back.
WorldCopy worldCopyOf(const Model& m) {
  const World& w = m.world;
  WorldCopy copy;
  copy.wrapped = w.wrapped;
  copy.threeD = w.threeD;
  copy.foodPatch = w.foodPatch;
  copy.poisonPatch = w.poisonPatch;
  copy.maze = w.maze;
  copy.caMode = w.caMode;
  copy.population = w.population;
  for (int c = 0; c < kColonies; ++c) {
    copy.members[c] = m.colonies[c].memberCount;
    copy.trailPixels[c] = w.trailPixels[c];
    copy.trailLimited[c] = w.trailLimited[c];
  }
  copy.trailLength3d = w.trailLength3d;
  copy.trailLimited3d = w.trailLimited3d;
  return copy;
}

// Works through the settings in a fixed order, comparing before writing, so an untouched copy
// reports no change. Populations go first and the trail budgets last, because the choice of budget
// depends on the dimensionality stored before it.
WorldApplied apply(Model& m, const WorldCopy& copy) {
  World& w = m.world;
  WorldApplied done;

  bool membersDiffer = false;
  // Compared colony by colony, not by total: going from 5, 5, 5 to 6, 4, 5 keeps 15 Tumbits but
  // still counts as a change.
  for (int c = 0; c < kColonies; ++c) membersDiffer |= copy.members[c] != m.colonies[c].memberCount;
  if (membersDiffer) {
    uint8_t targets[3] = {copy.members[0], copy.members[1], copy.members[2]};
    setPopulations(m, targets);
    rebindActive(m);
    done.changed = true;
  }

  if (w.wrapped != copy.wrapped) {
    w.wrapped = copy.wrapped;
    done.changed = true;
  }

  if (w.foodPatch != copy.foodPatch) {
    w.foodPatch = copy.foodPatch;
    // Switching on places the patch before laying it. Switching off only drops the flag; the old
    // picture stays until the screen is cleared, which is why changed is set either way.
    if (w.foodPatch) {
      placeFoodPatch(m);
      layFoodPatch(m, DrawTarget::Window);
    }
    done.changed = true;
  }
  if (w.poisonPatch != copy.poisonPatch) {
    w.poisonPatch = copy.poisonPatch;
    if (w.poisonPatch) {
      placePoisonPatch(m);
      layPoisonPatch(m, DrawTarget::Window);
    }
    done.changed = true;
  }
  if (w.maze != copy.maze) {
    w.maze = copy.maze;
    if (w.maze) {
      placeMaze(m);
      drawMaze(m, DrawTarget::Window);
    }
    done.changed = true;
  }

  if (w.threeD != copy.threeD) {
    w.threeD = copy.threeD;
    // The red-blue stereo view belongs to the 3D world only.
    if (!w.threeD) w.stereoView = 0;
    // Runs after threeD is stored. If the populations changed too, this second pass is still
    // needed, since the first one used the old dimensionality.
    rebindActive(m);
    done.changed = true;
    done.dimensionalityChanged = true;
  }

  // Only the mode is stored here; the CA itself is rebuilt in closeWorldDialog.
  if (w.caMode != copy.caMode) {
    w.caMode = copy.caMode;
    done.changed = true;
  }

  // This tests the new dimensionality. Only the trail settings of the world being entered are
  // stored, and edits to the other kind are dropped.
  if (w.threeD) {
    if (w.trailLength3d != copy.trailLength3d || w.trailLimited3d != copy.trailLimited3d) {
      w.trailLength3d = copy.trailLength3d;
      w.trailLimited3d = copy.trailLimited3d;
      done.changed = true;
    }
  } else {
    for (int c = 0; c < kColonies; ++c) {
      const bool budgetDiffers = w.trailPixels[c] != copy.trailPixels[c];
      if (!budgetDiffers && w.trailLimited[c] == copy.trailLimited[c]) continue;
      // A trail that starts being erased, or bodies left on the old one,
      // only go away with a cleared screen.
      bool bodyTrail = false;
      const Colony& col = m.colonies[c];
      for (int k = 0; k < col.memberCount; ++k)
        bodyTrail |= m.tumbits[col.members[k]].bodyIcon == kBodyTrail;
      // Needs the old flag, so it precedes the stores below. With an equal budget and no body
      // trails, going from unlimited to limited sets changed, while going from limited to
      // unlimited is stored without it.
      const bool becomesLimited = copy.trailLimited[c] && !w.trailLimited[c];
      if (becomesLimited || bodyTrail || budgetDiffers) done.changed = true;
      w.trailPixels[c] = copy.trailPixels[c];
      w.trailLimited[c] = copy.trailLimited[c];
    }
  }

  return done;
}

// Both rebuilds run even when nothing was applied; only the clear depends on changed, and it comes
// last.
void closeWorldDialog(Model& m, bool changed) {
  rebuildWorldBuffers(m);
  rebuildCa(m, CaCells::Keep);
  if (changed) clearScreen(m);
}

int16_t& EcologyCopy::cell(int id) {
  const int k = std::clamp(id - kFirstEcologyCell, 0, 23);
  if (k < 9) return matrix[k / 3][k % 3];
  const int column = (k - 9) / 3;
  const int e = (k - 9) % 3;
  // The order here fixes which control numbers reach which column.
  int16_t* columns[5] = {food, poison, wall, preyHead, other};
  return columns[column][e];
}

// A number outside 0..6 also leaves copy.preset as it was, so 7 is not recorded here.
void applyEcologyPreset(EcologyCopy& copy, int preset) {
  if (preset < 0 || preset >= kPresets) return;
  for (int e = 0; e < kColonies; ++e) {
    for (int t = 0; t < kColonies; ++t) copy.matrix[e][t] = kPresetMatrix[preset][e][t];
    // These five columns get the same values in each preset; only the matrix differs.
    copy.food[e] = 3;
    copy.poison[e] = -2;
    copy.wall[e] = 0;
    copy.preyHead[e] = 100;
    copy.other[e] = 0;
  }
  copy.preset = static_cast<uint8_t>(preset);
}

void apply(Model& m, const EcologyCopy& copy) {
  for (int e = 0; e < kColonies; ++e) {
    for (int t = 0; t < kColonies; ++t) m.world.eatMatrix[e][t] = copy.matrix[e][t];
    Colony& c = m.colonies[e];
    c.eatFood = copy.food[e];
    c.eatPoison = copy.poison[e];
    c.eatWall = copy.wall[e];
    c.eatPreyHead = copy.preyHead[e];
    c.eatOther = copy.other[e];
  }
  m.world.eatPreset = copy.preset;
  // Comes last because the matrix and colony values must be in place first.
  refreshEatValues(m);
}

// Mirrors storeInto field for field; a field added to one must be added to the other, or edits are
// lost or defaults written.
void ColonyCopy::loadFrom(const Colony& c) {
  death = c.death;
  sex = c.sex;
  mutating = c.mutating;
  zapping = c.zapping;
  transposing = c.transposing;
  thingsToZap = c.thingsToZap;
  cyclesBetweenBreeding = c.cyclesBetweenBreeding;
  breedingOn = c.breedingOn;
  minimumMotion = c.minimumMotion;
  penalty = c.penalty;
  targetEntropy = c.targetEntropy;
  maximumBonus = c.maximumBonus;
  boidHitRadius = c.boidHitRadius;
  endogamy = c.endogamy;
  exogamy = c.exogamy;
  preyRecruitment = c.preyRecruitment;
}

void ColonyCopy::storeInto(Colony& c) const {
  c.boidHitRadius = boidHitRadius;
  c.death = death;
  c.sex = sex;
  c.mutating = mutating;
  c.zapping = zapping;
  c.transposing = transposing;
  c.thingsToZap = thingsToZap;
  c.cyclesBetweenBreeding = cyclesBetweenBreeding;
  c.breedingOn = breedingOn;
  c.exogamy = exogamy;
  c.endogamy = endogamy;
  c.preyRecruitment = preyRecruitment;
  c.penalty = penalty;
  c.minimumMotion = minimumMotion;
  c.targetEntropy = targetEntropy;
  c.maximumBonus = maximumBonus;
}

// With All, the colonies end up with identical settings, whatever they held before.
void apply(Model& m, const ColonyCopy& copy, ColonyScope scope) {
  if (scope == ColonyScope::All) {
    for (Colony& c : m.colonies) copy.storeInto(c);
  } else {
    copy.storeInto(m.colonies[m.world.editedColony]);
  }
}

// The position found doubles as the IndividualsParameter value, so table and enum must keep the
// same order: 380 gives 6, kIq, while 370 gives -1.
int individualsParameterIndex(int id) {
  for (int i = 0; i < 7; ++i)
    if (kIndividualsParameterIds[i] == id) return i;
  return -1;
}

bool apply(Model& m, const IndividualCopy& copy) {
  const World& w = m.world;
  bool regenerated = false;
  switch (w.individualsScope) {
    case 0:
      for (int i = 0; i < w.population; ++i) applyTo(m, copy, m.atOrder(i), regenerated);
      break;
    case 1: {
      // The remainder keeps the index within the colonies.
      const Colony& c = m.colonies[w.editedColony % kColonies];
      for (int k = 0; k < c.memberCount; ++k)
        applyTo(m, copy, m.tumbits[c.members[k]], regenerated);
      break;
    }
    // Any scope other than 0 or 1 means the selected Tumbit.
    default:
      applyTo(m, copy, m.tumbits[w.selectedTumbit % kSlots], regenerated);
      break;
  }
  return regenerated;
}

}  // namespace tumbits
