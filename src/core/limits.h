#pragma once
// Fixed capacities of the world. Every block is sized from these once, at
// start-up, and never resized.

#include <cstdint>

namespace tumbits {

inline constexpr int kSlots = 27;
inline constexpr int kColonies = 3;
inline constexpr uint8_t kNoColony = 3;
inline constexpr int kMaxIq = 100;
inline constexpr int kColourClasses = 8;
// The colour classes: what a Tumbit met, the input of its turmite tables.
inline constexpr uint8_t kClassNothing = 0;
inline constexpr uint8_t kClassOwnBright = 1;
inline constexpr uint8_t kClassOtherA = 2;
inline constexpr uint8_t kClassOtherB = 3;
inline constexpr uint8_t kClassFood = 4;
inline constexpr uint8_t kClassPoison = 5;
inline constexpr uint8_t kClassWall = 6;
inline constexpr uint8_t kClassOther = 7;
inline constexpr int kTableSize = kMaxIq * kColourClasses;  // 800
inline constexpr int kMaxDirections = 128;
inline constexpr int kGenomeBytes = 2400;
inline constexpr int kTrailRingEntries = 42666;
inline constexpr uint16_t kPermanentTrail2d = 42667;
inline constexpr int kTrailPoolEntries = 64000;
inline constexpr uint16_t kPermanentTrail3d = 64001;
inline constexpr int16_t kPlacementGrid = 24;
inline constexpr int32_t kScoreLimit = 32000;

// Tumbit types.
enum TumbitType : uint8_t { kTurmite = 0, kBoid = 1, kWolf = 2, kBeaver = 3, kDog = 4, kOwl = 5 };

// What a Tumbit shows of its body (bodyIcon): none, its body where it is, or
// a trail of bodies left behind.
enum BodyIcon : uint8_t { kNoBody = 0, kSingleBody = 1, kBodyTrail = 2 };

// Colony indices.
enum ColonyIndex : uint8_t { kGreen = 0, kRed = 1, kBlue = 2 };
inline constexpr const char* kColonyNames[kColonies] = {"Green", "Red", "Blue"};
// The same in lower case, as names in files, flags and tables (red.mutating).
inline constexpr const char* kColonyKeys[kColonies] = {"green", "red", "blue"};

}  // namespace tumbits
