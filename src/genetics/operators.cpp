#include "genetics/operators.h"

#include <algorithm>
#include <cstring>

#include "behaviour/tumbit_setup.h"
#include "core/genome.h"
#include "core/limits.h"
#include "core/model.h"
#include "core/windrose.h"
#include "genetics/lineage.h"

namespace tumbits {
namespace {

float levelEntry(const float (&table)[kLevels], uint8_t level) {
  return table[level < kLevels ? level : kLevels - 1];
}

uint8_t maskFor(int shift) {
  return shift >= 8 ? 0 : static_cast<uint8_t>(0xFF >> shift);
}

// One pass of crossover over the bytes 0 .. longest - 1, split at a cut byte
// whose bits under mask stay with the tail (side != 0) or go with the head
// (side == 0).
void exchange(uint8_t* a, uint8_t* b, int longest, int cut, uint8_t mask, uint16_t side) {
  const auto keep = mask;
  const auto take = static_cast<uint8_t>(~mask);
  const uint8_t oldA = a[cut];
  if (side != 0) {
    a[cut] = static_cast<uint8_t>((oldA & keep) | (b[cut] & take));
    b[cut] = static_cast<uint8_t>((b[cut] & keep) | (oldA & take));
    for (int i = cut + 1; i < longest; ++i) std::swap(a[i], b[i]);
  } else {
    a[cut] = static_cast<uint8_t>((b[cut] & keep) | (oldA & take));
    b[cut] = static_cast<uint8_t>((oldA & keep) | (b[cut] & take));
    for (int i = 0; i < cut; ++i) std::swap(a[i], b[i]);
  }
}

bool hasBoidGenePass(const Tumbit& t) {
  return t.tumbitType == kWolf || t.tumbitType == kBeaver || t.tumbitType == kDog;
}

void crossGenes(Model& m, Tumbit& a, Tumbit& b) {
  int longest = std::max(a.genomeLength, b.genomeLength);
  int cut = m.rng.below(std::min(a.genomeLength, b.genomeLength));
  const uint16_t firstShift = m.rng.below(8);
  uint16_t side = m.rng.below(2);
  exchange(a.genome, b.genome, longest, cut, maskFor(firstShift), side);

  if (!hasBoidGenePass(a) || !hasBoidGenePass(b)) return;

  // The boid genes of two boid-walkers get a second, finer-grained exchange:
  // its mask is the first one shifted once more.
  longest = std::max(a.boidGeneEnd, b.boidGeneEnd);
  cut = m.rng.below(std::min(a.boidGeneEnd, b.boidGeneEnd));
  const uint16_t secondShift = m.rng.below(8);
  side = m.rng.below(2);
  exchange(a.genome, b.genome, longest, cut, maskFor(firstShift + secondShift), side);
}

}  // namespace

float sexProbability(uint8_t level) {
  return levelEntry(sexProbabilities, level);
}
float mutationRate(uint8_t level) {
  return levelEntry(mutationRates, level);
}
float deathMultiple(uint8_t level) {
  return levelEntry(deathMultiples, level);
}

void mutate(Model& m, Tumbit& t, float rate) {
  t.mutationCarry = static_cast<float>(static_cast<double>(t.mutationCarry) +
                                       static_cast<double>(rate) * 8.0 * t.genomeLength);
  if (t.mutationCarry < 1.0f) return;
  while (t.mutationCarry >= 1.0f) {
    const uint16_t position = m.rng.below(t.genomeLength);
    const uint16_t bit = m.rng.below(8);
    t.genome[position] = static_cast<uint8_t>(t.genome[position] ^ (1u << bit));
    t.mutationCarry -= 1.0f;
  }
  noteLineageChange(m, t, LineageOperator::Mutation);
}

void crossover(Model& m, Tumbit& a, Tumbit& b) {
  crossGenes(m, a, b);
  const LineageId idA = lineageIdOf(m, a);
  const LineageId idB = lineageIdOf(m, b);
  noteLineage(m, a, LineageOperator::Crossover, idA, idB);
  noteLineage(m, b, LineageOperator::Crossover, idB, idA);
}

void mate(Model& m, const Tumbit& mother, const Tumbit& father, Tumbit& child) {
  const LineageId motherId = lineageIdOf(m, mother);
  const LineageId fatherId = lineageIdOf(m, father);
  copyTraits(m, mother, child);
  const uint16_t cut = m.rng.below(std::min(mother.genomeLength, father.genomeLength));
  const uint8_t mask = maskFor(m.rng.below(8));
  const uint16_t side = m.rng.below(2);
  // With side 0 the father gives the head and the mother the tail.
  const uint8_t* head = side != 0 ? mother.genome : father.genome;
  const uint8_t* tail = side != 0 ? father.genome : mother.genome;
  // Each position reads only that position of the parents before writing
  // it, so the child may be one of them: the head before the cut, the cut
  // byte mixed by the mask, the tail after it, each moved as one block
  // (memmove, since the child's block may be a parent's own).
  const int length = child.genomeLength;
  const int before = std::min<int>(cut, length);
  std::memmove(child.genome, head, static_cast<size_t>(before));
  if (cut < length) {
    child.genome[cut] =
        static_cast<uint8_t>((head[cut] & mask) | (tail[cut] & static_cast<uint8_t>(~mask)));
    std::memmove(child.genome + cut + 1, tail + cut + 1, static_cast<size_t>(length - cut - 1));
  }
  express(m, child);
  noteLineage(m, child, LineageOperator::Mate, motherId, fatherId);
}

void transpose(Model& m, Tumbit& t) {
  // At most 2400 / 8 - 1 = 299 bytes per block.
  uint8_t x[kGenomeBytes / 8];
  uint8_t y[kGenomeBytes / 8];
  const int length = t.genomeLength;
  int n = m.rng.below(static_cast<uint16_t>(length / 8));
  if (n < 4) n = 4;
  const int a = m.rng.below(static_cast<uint16_t>(length));
  const int b = m.rng.below(static_cast<uint16_t>(length));
  for (int j = 0; j < n; ++j) {
    x[j] = t.genome[(a + j) % length];
    y[j] = t.genome[(b + j) % length];
  }
  // Where the blocks overlap the second write wins.
  for (int j = 0; j < n; ++j) t.genome[(a + j) % length] = y[j];
  for (int j = 0; j < n; ++j) t.genome[(b + j) % length] = x[j];
  noteLineageChange(m, t, LineageOperator::Transposition);
}

void zap(Model& m, Tumbit& t) {
  // Only colony members are zapped; a slot outside every colony has no mask.
  if (t.colony >= kColonies) return;
  const uint16_t mask = m.colonies[t.colony].thingsToZap;
  // The genes are re-rolled first, over the length of the last expression.
  if (mask & kZapGenes) randomizeGenes(m, t);
  if (mask & kZapIq) setIq(m, t, m.rng.below(100) + 1);
  if (mask & kZapSpeed) t.speed = static_cast<uint8_t>(m.rng.below(4) + 1);
  if (mask & kZapTrailNodes) {
    t.trailNodes = m.rng.below(4) != 0 ? 0 : static_cast<uint8_t>(m.rng.below(3) + 1);
  }
  if (mask & kZapTrailLines) t.trailLines = static_cast<uint8_t>(m.rng.below(2));
  if (mask & kZapType) {
    t.tumbitType = static_cast<uint8_t>(m.rng.below(6));
    setTumbitType(m, t);
  }
  if (mask & kZapWindrose) {
    t.windrose = static_cast<uint8_t>(m.world.threeD ? m.rng.below(2) : m.rng.below(5));
    setWindrose(m, t);
  }
  if (mask != 0) noteLineageChange(m, t, LineageOperator::Zap);
}

void copyTraits(Model& m, const Tumbit& source, Tumbit& destination) {
  destination.windrose = source.windrose;
  destination.tumbitType = source.tumbitType;
  destination.iq = source.iq;
  destination.speed = source.speed;
  destination.trailNodes = source.trailNodes;
  destination.trailLines = source.trailLines;
  destination.genomeLength = source.genomeLength;
  if (destination.state >= destination.iq) destination.state = 0;
  setTumbitType(m, destination);
  setWindrose(m, destination);
}

void copyGenes(const Tumbit& source, Tumbit& destination) {
  if (&source == &destination) return;
  std::memcpy(destination.genome, source.genome, source.genomeLength);
}

void clone(Model& m, const Tumbit& source, Tumbit& destination) {
  if (source.slot == destination.slot) return;
  copyGenes(source, destination);
  copyTraits(m, source, destination);
  destination.state = source.state;
  noteLineage(m, destination, LineageOperator::Copy, lineageIdOf(m, source));
}

}  // namespace tumbits
