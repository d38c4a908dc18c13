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

// Colony indices.
enum ColonyIndex : uint8_t { kGreen = 0, kRed = 1, kBlue = 2 };
inline constexpr const char* kColonyNames[kColonies] = {"Green", "Red", "Blue"};

}  // namespace tumbits
