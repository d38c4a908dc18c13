#pragma once
// The genetic algorithm's moves on single Tumbits. Every operator works byte
// by byte within genomeLength and draws from the Rng in a fixed order, so a
// seed replays a breeding exactly. Only mate expresses its result; after any
// other operator the caller runs express.

#include <cstdint>

namespace tumbits {

struct Model;
struct Tumbit;

// Level tables, indexed by a colony's Sex and Mutating levels (0 None ..
// 4 Very High) and its Death level (0 Low .. 4).
inline constexpr int kLevels = 5;
inline constexpr float sexProbabilities[kLevels] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
inline constexpr float mutationRates[kLevels] = {0.0f, 0.0005f, 0.001f, 0.005f, 0.01f};
inline constexpr float deathMultiples[kLevels] = {1.0f, 1.1f, 1.33f, 1.66f, 2.0f};

// Table look-ups that stay inside the tables whatever a file or the colony
// randomizer put in the level byte: a level past the end reads the last
// entry. In particular the randomizer's Death level 5 breeds like level 4
// (multiple 2.0), the strongest selection the table offers.
float sexProbability(uint8_t level);
float mutationRate(uint8_t level);
float deathMultiple(uint8_t level);

// Things To Zap bits, in the order zap tests them.
inline constexpr uint16_t kZapGenes = 0x40;
inline constexpr uint16_t kZapIq = 0x02;
inline constexpr uint16_t kZapSpeed = 0x04;
inline constexpr uint16_t kZapTrailNodes = 0x08;
inline constexpr uint16_t kZapTrailLines = 0x10;
inline constexpr uint16_t kZapType = 0x20;
inline constexpr uint16_t kZapWindrose = 0x01;

// Flips rate x 8 x genomeLength bits on average, carrying the fraction of an
// expected flip to the next call in mutationCarry.
void mutate(Model& m, Tumbit& t, float rate);
// Exchanges a head or a tail of the genes between a and b, cut inside a byte;
// two Wolves, Beavers or Dogs exchange a second segment of their boid genes.
void crossover(Model& m, Tumbit& a, Tumbit& b);
// Writes a cross of mother and father into child (which may be either
// parent) with the mother's traits, and expresses the child.
void mate(Model& m, const Tumbit& mother, const Tumbit& father, Tumbit& child);
// Swaps two equally long blocks inside the genome, wrapping at genomeLength.
void transpose(Model& m, Tumbit& t);
// Re-rolls the things selected by the Things To Zap mask of t's colony.
void zap(Model& m, Tumbit& t);

// Type, IQ, windrose, speed, trail settings and genome length; colony,
// position, score and genes stay.
void copyTraits(Model& m, const Tumbit& source, Tumbit& destination);
// The source's first genomeLength gene bytes.
void copyGenes(const Tumbit& source, Tumbit& destination);
// Genes, traits and state; nothing when both are the same slot. The caller
// expresses.
void clone(Model& m, const Tumbit& source, Tumbit& destination);

}  // namespace tumbits
