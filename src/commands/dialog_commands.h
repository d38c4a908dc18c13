#pragma once
// The model side of the control dialogs. Each dialog edits a working copy of
// its values and changes nothing until its "DO IT" button; then it hands the
// copy to its apply here, the one place that writes it into the world, so
// the window and a test or headless run apply the same copy the same way.

#include <cstdint>

#include "core/limits.h"

namespace tumbits {

struct Model;
struct Colony;

// World dialog.
// The values the dialog edits.
struct WorldCopy {
  uint8_t wrapped = 1;
  uint8_t threeD = 0;
  uint8_t foodPatch = 0;
  uint8_t poisonPatch = 0;
  uint8_t maze = 0;
  uint8_t caMode = 0;
  uint8_t population = 0;
  uint8_t members[kColonies] = {};
  uint16_t trailPixels[kColonies] = {};
  uint8_t trailLimited[kColonies] = {};
  uint16_t trailLength3d = 0;
  uint8_t trailLimited3d = 0;
};

// The copy of the world as it stands, which the dialog opens on.
WorldCopy worldCopyOf(const Model& m);

// What applying a World copy did: changed (the window then clears the
// screen) and whether the dimensionality changed (an open Individuals
// dialog's lists depend on it).
struct WorldApplied {
  bool changed = false;
  bool dimensionalityChanged = false;
};

// Writes the copy's populations, topology, furniture, dimensionality, CA
// mode and trail budgets into the world; furniture switched on is laid at
// once.
WorldApplied apply(Model& m, const WorldCopy& copy);
// What follows the modal World dialog however it was left: the world
// buffers and a running CA made to fit, then "&Clear Screen" when a DO IT
// changed the world.
void closeWorldDialog(Model& m, bool changed);

// Ecology dialog.
inline constexpr int kFirstEcologyCell = 400;
// The values the dialog edits: the colony matrix and each colony's other
// five columns, with the preset they came from (7 "User Set" once edited).
struct EcologyCopy {
  int16_t matrix[kColonies][kColonies] = {};
  int16_t food[kColonies] = {};
  int16_t poison[kColonies] = {};
  int16_t wall[kColonies] = {};
  int16_t preyHead[kColonies] = {};
  int16_t other[kColonies] = {};
  uint8_t preset = 0;

  // The value behind cell control 400..423.
  int16_t& cell(int id);
};

inline constexpr int kUserSetPreset = 7;

// Sets the copy to preset 0..6 ("Dog Eat Dog" .. "Food Only"); 7 and any
// other number leave the values alone. The preset number is recorded.
void applyEcologyPreset(EcologyCopy& copy, int preset);

// The eat matrix, each colony's other eat values and the preset, then the
// Tumbits' eat values refreshed.
void apply(Model& m, const EcologyCopy& copy);

// Colonies dialog.
// The colony values the dialog edits.
struct ColonyCopy {
  uint8_t death = 0;
  uint8_t sex = 0;
  uint8_t mutating = 0;
  uint8_t zapping = 0;
  uint8_t transposing = 0;
  uint16_t thingsToZap = 0;
  uint16_t cyclesBetweenBreeding = 0;
  uint8_t breedingOn = 0;
  int16_t minimumMotion = 0;
  int16_t penalty = 0;
  int16_t targetEntropy = 0;
  int16_t maximumBonus = 0;
  int16_t boidHitRadius = 0;
  uint8_t endogamy = 0;
  uint8_t exogamy = 0;
  uint8_t preyRecruitment = 0;

  void loadFrom(const Colony& c);
  // Breeding counters, members and scores are not touched.
  void storeInto(Colony& c) const;
};

enum class ColonyScope : uint8_t { Edited, All };
// The copy into the edited colony ("&DO IT!") or into all three.
void apply(Model& m, const ColonyCopy& copy, ColonyScope scope);

// Individuals dialog.
// The traits the dialog edits, loaded from the selected Tumbit.
struct IndividualCopy {
  uint8_t bodyIcon = 0;
  uint8_t trailNodes = 0;
  uint8_t trailLines = 0;
  uint8_t windrose = 0;
  uint8_t iq = 1;
  uint8_t speed = 1;
  uint8_t tumbitType = 0;
};

// The parameters by the control number the world keeps in
// individualsParameter (310 Body Icon .. 380 IQ).
enum IndividualsParameter { kBodyIcon, kTrailNodes, kTrailLines, kSpeed, kType, kWindrose, kIq };
inline constexpr int kIndividualsParameterIds[7] = {310, 320, 330, 340, 350, 360, 380};
// The parameter of a control number; -1 for any other number.
int individualsParameterIndex(int id);

// The checked parameter (individualsParameter) of the copy into the
// Tumbits of the scope (individualsScope: all, the edited colony or the
// selected Tumbit). True when a genome was expressed anew.
bool apply(Model& m, const IndividualCopy& copy);

}  // namespace tumbits
