#pragma once
// The plain records the whole program works on: the World, the three
// Colonies and the 27 Tumbit slots. Subsystems add their own World fields
// through the *WorldFields bases, each kept in that subsystem's state header.

#include <algorithm>
#include <cstdint>

#include "behaviour/behaviour_state.h"
#include "ca/ca_state.h"
#include "core/limits.h"
#include "core/vector3.h"
#include "core/sound_bits.h"
#include "persist/persist_state.h"
#include "space3d/space3d_state.h"

namespace tumbits {

struct Model;
struct Tumbit;
struct Colony;

// Behaviour references: bound by setTumbitType, called by the per-Tumbit update.
using TumbitFn = void (*)(Model&, Tumbit&);
using BreedFn = void (*)(Model&, Colony&);

struct Point3 {
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
  friend bool operator==(const Point3&, const Point3&) = default;
};

// 0x00RRGGBB. 0xFFFFFFFF is never a drawable colour and marks "outside".
using Colour = uint32_t;
inline constexpr Colour kInvalidColour = 0xFFFFFFFFu;

struct World : BehaviourWorldFields, CaWorldFields, PersistWorldFields {
  // Geometry, fixed from the screen when the program starts.
  int16_t clientWidth = 0;
  int16_t clientHeight = 0;
  int16_t worldWidth = 0;
  int16_t worldHeight = 0;
  int16_t worldDepth = 0;
  int16_t maxX = 0;
  int16_t maxY = 0;
  int16_t maxZ = 0;
  int16_t halfWidth = 0;
  int16_t halfHeight = 0;
  int16_t halfDepth = 0;
  Point3 wallLow;
  Point3 wallHigh;

  uint8_t wrapped = 1;
  uint8_t threeD = 0;
  uint8_t maze = 0;
  uint8_t foodPatch = 0;
  uint8_t poisonPatch = 0;

  uint8_t population = 0;
  uint8_t order[kSlots] = {};
  uint8_t selectedTumbit = 0;
  uint8_t anyBoidLike = 0;
  uint16_t seed = 0;
  uint16_t breedingCounters[kColonies] = {};
  uint8_t hitMatrix[kSlots][kSlots] = {};
  // Bit i: row i of the hit matrix may hold a hit (set by recordHit).
  uint32_t hitRows = 0;
  uint8_t hitPending = 0;
  uint8_t recruitPending = 0;
  uint8_t scoresChanged = 0;

  // Until a file, the World dialog or the randomizer sets a budget, trails
  // are permanent (a limited ring or pool of length 0 would hold nothing),
  // in 2D and in 3D alike.
  uint8_t trailLimited[kColonies] = {0, 0, 0};
  uint16_t trailPixels[kColonies] = {kPermanentTrail2d, kPermanentTrail2d, kPermanentTrail2d};
  uint8_t trailLimited3d = 0;
  uint16_t trailLength3d = kPermanentTrail3d;

  uint8_t isolated = 0;
  uint8_t timerMode = 0;

  int32_t foodCount = 0;
  int32_t poisonCount = 0;
  int32_t foodLimit = 350;
  int32_t poisonLimit = 350;

  uint8_t eatPreset = 0;
  int16_t placementGrid = kPlacementGrid;

  // Which groups of sounds are on: the bits of core/sound_bits.h. Kept in
  // the profile.
  uint8_t soundFlag = 0;

  // Tool state the simulation needs to know about.
  uint8_t editedColony = 0;
  // 0 all Tumbits, 1 the edited colony, 2 the selected Tumbit.
  uint8_t individualsScope = 2;
  // Control number of the Individuals dialog's checked parameter (340 Speed).
  uint16_t individualsParameter = 340;
  // The drag tool is holding the selected Tumbit: its move follows the cursor.
  uint8_t dragHolding = 0;

  // World point shown at the top-left of the window (scroll position).
  int16_t viewOriginX = 0;
  int16_t viewOriginY = 0;
};

struct Colony {
  uint8_t memberCount = 0;
  uint8_t members[kSlots] = {};
  uint16_t cyclesBetweenBreeding = 800;
  uint8_t death = 3;
  uint8_t sex = 1;
  uint8_t mutating = 2;
  uint8_t zapping = 2;
  uint8_t transposing = 0;
  uint16_t thingsToZap = 64;
  int16_t boidHitRadius = 1;
  uint8_t exogamy = 0;
  uint8_t endogamy = 0;
  uint8_t preyRecruitment = 0;
  // This colony's row of the eat values for the non-colony columns.
  int16_t eatFood = 3;
  int16_t eatPoison = -2;
  int16_t eatWall = -1;
  int16_t eatPreyHead = 100;
  int16_t eatOther = 0;
  int16_t penalty = -20;
  int16_t minimumMotion = 100;
  int16_t targetEntropy = 20;
  int16_t maximumBonus = 0;
  uint8_t breedingOn = 1;
  int16_t averageScore = 0;
  int16_t previousAverageScore = 0;
  double fitnessSum = 0.0;
  int16_t eatOwn = 0;
  int16_t eatOtherA = 0;
  int16_t eatOtherB = 0;
  BreedFn breed = nullptr;
};

// A Tumbit's unit directions to the others, by order position. They are
// kept as rows of x, of y and of z, because the neighbour geometry works on
// whole rows of one component; an entry reads and writes as a Vector3.
struct NeighbourDirections {
  struct Entry {
    float& x;
    float& y;
    float& z;
    operator Vector3() const { return Vector3(x, y, z); }
    const Entry& operator=(const Vector3& v) const {
      x = v.x;
      y = v.y;
      z = v.z;
      return *this;
    }
  };
  NeighbourRows* rows = nullptr;
  Entry operator[](int i) const {
    return Entry{rows->directionX[i], rows->directionY[i], rows->directionZ[i]};
  }
};

struct Tumbit {
  uint8_t bodyIcon = 0;
  uint8_t trailNodes = 0;
  uint8_t trailLines = 0;
  uint8_t speed = 1;
  uint8_t tumbitType = kTurmite;
  uint8_t windrose = 3;
  uint8_t iq = 64;
  uint8_t slot = 0;
  uint8_t iconIndex = 0;
  uint8_t colony = kNoColony;
  uint8_t otherColonyA = 0;
  uint8_t otherColonyB = 0;
  uint8_t orderIndex = 0;
  uint8_t direction = 0;
  uint8_t state = 0;
  uint8_t neighbourState = 0;
  Colour seenColour = 0;
  uint8_t colourClass = 0;
  uint8_t neighbourClass = 1;
  uint8_t penColour = 0;
  uint8_t ateTumbit = 0;
  Point3 position;
  int32_t score = 0;
  uint8_t previousDirection = 0;
  Point3 movePosition;
  Point3 olderPosition;
  Point3 candidatePosition;
  int32_t lastScore = 0;
  uint8_t lastAte = 0;
  uint8_t trailColour = 0;
  uint8_t bodyIconShown = 0;
  uint8_t bodyShown = 0;
  Colour nodeColour = 0;
  Colour mixColourA = 0;
  Colour mixColourB = 0;
  double fitness = 0.0;
  float mutationCarry = 0.0f;
  Point3 motionAnchor;
  uint8_t motionSlack = 1;
  uint16_t* turnHistogram = nullptr;  // 128 counters
  float entropy = 0.0f;
  float lastEntropy = 0.0f;
  Vector3 velocity;
  Vector3 flockCentre;
  NeighbourDirections neighbourDirections;  // 27
  float currentSpeed = 1.0f;
  Tumbit* nearest = nullptr;
  Tumbit* secondNearest = nullptr;
  float nearestDistance = 0.0f;
  float secondDistance = 0.0f;
  Vector3 previousVelocity;
  uint8_t boidLike = 0;
  float* neighbourDistances = nullptr;         // 27
  float* neighbourSquaredDistances = nullptr;  // 27
  uint8_t directionCount = 0;
  const int16_t* directionTable[3] = {nullptr, nullptr, nullptr};  // dx, dy, dz
  uint8_t* penTable = nullptr;                                     // 800
  uint8_t* turnTable = nullptr;                                    // 800
  uint8_t* nextStateTable = nullptr;                               // 800
  uint8_t tracksSecondNeighbour = 1;
  uint16_t wallMargin = 40;
  uint16_t flockDistance = 30;
  uint8_t maxSpeedFactor = 6;
  float viewCosine = 0.0f;
  float alignWeight = 0.4f;
  float centreWeight = 0.2f;
  float chaseWeight = 0.5f;
  float fleeWeight = 0.4f;
  float wallPush = 0.5f;
  float speedChange = 1.1f;
  uint8_t* preyRange = nullptr;       // 100
  uint16_t* predatorRange = nullptr;  // 100
  uint16_t genomeLength = kGenomeBytes;
  uint16_t boidGeneEnd = kGenomeBytes;
  uint8_t* genome = nullptr;  // 2400
  TumbitFn move = nullptr;
  TumbitFn commitMove = nullptr;
  TumbitFn senseAndEat = nullptr;
};

// The Tumbit in slot `hitter` has hit the one in slot `hit`; hit breeding
// handles it after the hitter's move. In a tight flock hits come on nearly
// every move, so the rows that hold one are marked and only those are swept.
inline void recordHit(World& w, int hitter, int hit) {
  static_assert(kSlots <= 32, "a row bit per slot");
  w.hitMatrix[hitter][hit] = 1;
  w.hitRows |= uint32_t{1} << hitter;
  w.hitPending = 1;
}

// A score stays within +-kScoreLimit, which a saved score's 16 bits hold.
inline int32_t clampedScore(int32_t score) {
  return std::clamp(score, -kScoreLimit, kScoreLimit);
}
inline void keepScoreInRange(Tumbit& t) {
  t.score = clampedScore(t.score);
}

}  // namespace tumbits
