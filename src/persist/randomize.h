#pragma once
// Rolling new worlds: groups of parameters drawn afresh from the Rng under
// the randomizer mask (m.world.randomizerMask).

#include <cstdint>
#include <string_view>

namespace tumbits {

struct Model;

// The command ids of the "&Randomize" popup.
inline constexpr int kRandomizeEverything = 18;
inline constexpr int kRandomizeWorld = 19;
inline constexpr int kRandomizeEcology = 20;
inline constexpr int kRandomizeColony = 21;
inline constexpr int kRandomizeTumbit = 22;
inline constexpr int kRandomizeGenes = 23;
inline constexpr int kRandomizePositions = 24;

// Ids 18..22: takes a new seed from the clock, stores it in the World, seeds
// the Rng, throws away 46 draws, then rolls the groups of the id. Ids 23 and
// 24 go to randomizeTumbitGenes and randomizePositions. Other ids do nothing.
void randomize(Model& m, int id);
// The same roll with a seed given instead of the clock's (for headless runs
// that must repeat, and for tests).
void randomizeWithSeed(Model& m, int id, uint16_t seed);

// Id 23: new genes for every active Tumbit, expressed; the seed stays.
void randomizeTumbitGenes(Model& m);
// Id 24: every active Tumbit scattered to a new place and heading.
void randomizePositions(Model& m);

// The groups themselves, drawing from the Rng as it stands.
void rollWorldGroup(Model& m, int id);
void rollEcologyGroup(Model& m);
void rollColonyGroup(Model& m);
void rollTumbitGroup(Model& m, int id);

// "everything", "world", "tumbit", "genes", "ecology", "colony" or
// "positions" to its id; 0 for any other word.
int randomizeIdFromName(std::string_view name);

}  // namespace tumbits
