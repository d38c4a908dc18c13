#include "genetics/timed_breeding.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "behaviour/population.h"
#include "core/genome.h"
#include "core/limits.h"
#include "core/model.h"
#include "genetics/lineage.h"
#include "genetics/operators.h"

namespace tumbits {
namespace {

constexpr int kScoreShift = 32000;
constexpr int kDeathSound = 6;
constexpr int kRebirthSound = 7;
// Turn probabilities below this are left out of the entropy.
constexpr double kSmallestShare = 0.0001;

Tumbit& member(Model& m, const Colony& c, int place) {
  return m.tumbits[c.members[place]];
}

}  // namespace

void timedBreedingStep(Model& m, Colony& c) {
  motionPenalty(m, c);
  entropyBonus(m, c);
  rankColony(m, c);
  if (c.breed != nullptr) c.breed(m, c);
}

void motionPenalty(Model& m, Colony& c) {
  for (int q = 0; q < c.memberCount; ++q) {
    Tumbit& t = member(m, c, q);
    if (t.motionSlack) t.score += c.penalty;
    t.score = clampedScore(t.score);
    t.motionSlack = 1;
    t.motionAnchor.x = t.position.x;
    t.motionAnchor.y = t.position.y;
  }
}

float turnEntropy(const Tumbit& t) {
  const int w = t.directionCount;
  uint16_t sum = 0;  // a 16-bit total, as the counters themselves are
  for (int i = 0; i < w; ++i) sum = static_cast<uint16_t>(sum + t.turnHistogram[i]);
  if (sum == 0 || w <= 1) return 0.0f;
  double h = 0.0;
  for (int i = 0; i < w; ++i) {
    const double p = static_cast<double>(t.turnHistogram[i]) / sum;
    if (p >= kSmallestShare) h -= p * std::log(p);
  }
  return static_cast<float>(h / std::log(static_cast<double>(w)));
}

void entropyBonus(Model& m, Colony& c) {
  if (c.maximumBonus == 0) return;
  // The target is held as a 32-bit float like the entropy itself, so that an
  // entropy equal to the target earns the whole bonus.
  const float target = static_cast<float>(c.targetEntropy / 100.0);
  for (int q = 0; q < c.memberCount; ++q) {
    Tumbit& t = member(m, c, q);
    if (t.tumbitType == kBoid) continue;
    t.entropy = turnEntropy(t);
    std::memset(t.turnHistogram, 0, kMaxDirections * sizeof t.turnHistogram[0]);
    const double bonus = (1.0 - std::fabs(static_cast<double>(t.entropy) - target)) *
                         static_cast<double>(c.maximumBonus);
    t.score = clampedScore(static_cast<int32_t>(static_cast<double>(t.score) + bonus));
  }
}

void rankColony(Model& m, Colony& c) {
  const int n = c.memberCount;
  if (n == 0) return;
  // A random order first, so that ties are broken at random.
  m.rng.randomPermutation(c.memberCount);
  const uint8_t* permutation = m.rng.permutation();
  uint8_t old[kSlots];
  std::memcpy(old, c.members, sizeof old);
  for (int i = 0; i < n; ++i) c.members[i] = old[permutation[i]];

  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (member(m, c, i).score < member(m, c, j).score) {
        const uint8_t s = c.members[i];
        c.members[i] = c.members[j];
        c.members[j] = s;
      }
    }
  }

  c.previousAverageScore = c.averageScore;
  c.averageScore = colonyMeanScore(m, c);
}

void scaleFitness(Model& m, Colony& c, float multiple) {
  const int n = c.memberCount;
  if (n == 0) return;
  int32_t sum = 0;
  int32_t lowest = 0;
  int32_t highest = 0;
  for (int q = 0; q < n; ++q) {
    Tumbit& t = member(m, c, q);
    // The shift stays until the breeding routine resets the scores.
    t.score += kScoreShift;
    if (q == 0 || t.score < lowest) lowest = t.score;
    if (q == 0 || t.score > highest) highest = t.score;
    sum += t.score;
  }
  const double fmin = lowest;
  const double fmax = highest;
  const double favg = static_cast<double>(sum) / n;
  const double mm = multiple;

  double a = 1.0;
  double b = 0.0;
  if (multiple == 1.0f) {
    // A best worth once the average is no selection at all: every member
    // gets the average, the limit of the scaling below as the multiple
    // approaches 1 (whose formula would divide by zero here).
    a = 0.0;
    b = favg;
  } else if (fmin > (mm * favg - fmax) / (mm - 1.0)) {
    const double delta = fmax - favg;
    if (delta != 0.0) {
      a = (mm - 1.0) * favg / delta;
      b = favg * (fmax - mm * favg) / delta;
    }
  } else {
    // The plain scaling would push the worst below zero: pin it at zero.
    const double delta = favg - fmin;
    if (delta != 0.0) {
      a = favg / delta;
      b = -fmin * favg / delta;
    }
  }

  c.fitnessSum = 0.0;
  for (int q = 0; q < n; ++q) {
    Tumbit& t = member(m, c, q);
    t.fitness = static_cast<double>(t.score) * a + b;
    c.fitnessSum += t.fitness;
  }
}

void timedBreed(Model& m, Colony& c) {
  const int n = c.memberCount;
  if (n == 0) return;
  const LineageScope origin(m, LineageOrigin::Timed);
  uint8_t children[kSlots] = {};

  scaleFitness(m, c, deathMultiple(c.death));
  if (c.fitnessSum == 0.0) return;

  // Cumulative roulette shares; cum[n] is exactly 1 so every draw lands.
  float cum[kSlots + 1];
  cum[0] = 0.0f;
  for (int k = 1; k < n; ++k) {
    cum[k] = cum[k - 1] + static_cast<float>(member(m, c, k - 1).fitness / c.fitnessSum);
  }
  cum[n] = 1.0f;
  for (int draw = 0; draw < n; ++draw) {
    const float r = m.rng.unitFloat();
    int k = 1;
    while (k < n && !(cum[k] > r)) ++k;
    children[k - 1] = static_cast<uint8_t>(children[k - 1] + 1);
  }

  if (m.world.soundFlag & sound_flag::kBreeding) {
    for (int k = 0; k < n; ++k) {
      if (c.members[k] == m.world.selectedTumbit) {
        m.platform->playEventSound(children[k] > 0 ? kRebirthSound : kDeathSound);
      }
    }
  }

  // Members the roulette never chose are overwritten by copies of those it
  // chose more than once, best first.
  for (int q = 0; q < n; ++q) {
    if (children[q] != 0) continue;
    for (int r = 0; r < n; ++r) {
      if (children[r] > 1) {
        clone(m, member(m, c, r), member(m, c, q));
        children[r] = static_cast<uint8_t>(children[r] - 1);
        children[q] = 1;
        break;
      }
    }
  }

  if (c.sex > 0) {
    m.rng.randomPermutation(c.memberCount);
    uint8_t pairs[kSlots];
    std::memcpy(pairs, m.rng.permutation(), static_cast<size_t>(n));
    const float chance = sexProbability(c.sex);
    for (int q = 0; q + 1 < n; q += 2) {
      if (m.rng.unitFloat() <= chance)
        crossover(m, member(m, c, pairs[q]), member(m, c, pairs[q + 1]));
    }
  }

  if (c.mutating > 0) {
    const float rate = mutationRate(c.mutating);
    for (int q = 0; q < n; ++q) mutate(m, member(m, c, q), rate);
  }

  switch (c.zapping) {
    case 0:
      break;
    case 1:
      if (m.rng.unitFloat() <= 0.5f) zap(m, member(m, c, n - 1));
      break;
    case 2:
      zap(m, member(m, c, n - 1));
      break;
    default:
      zap(m, member(m, c, n - 1));
      if (n > 1) zap(m, member(m, c, n - 2));
      break;
  }

  switch (c.transposing) {
    case 0:
      break;
    case 1:
      if (static_cast<double>(m.rng.unitFloat()) <= 0.33) transpose(m, member(m, c, 0));
      break;
    case 2:
      if (static_cast<double>(m.rng.unitFloat()) <= 0.66) transpose(m, member(m, c, 0));
      break;
    default:
      transpose(m, member(m, c, 0));
      break;
  }

  for (int q = 0; q < n; ++q) {
    Tumbit& t = member(m, c, q);
    t.score = 0;
    express(m, t);
  }
}

void rankAndReset(Model& m, Colony& c) {
  rankColony(m, c);
  for (int q = 0; q < c.memberCount; ++q) member(m, c, q).score = 0;
}

}  // namespace tumbits
