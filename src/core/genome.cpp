#include "core/genome.h"

#include <cmath>
#include <cstring>

#include "core/limits.h"
#include "core/model.h"
#include "core/turmite_tables.h"

namespace tumbits {
namespace {

// Trail colours (BaseColors indices) a pen gene chooses between, per colony.
// A slot outside every colony (colony 3) is given Green's pair: the parity
// (odd bright, even dark) is what matters, since joining a colony recolours
// the table by parity.
constexpr uint8_t kDarkPen[kColonies + 1] = {4, 6, 8, 4};
constexpr uint8_t kBrightPen[kColonies + 1] = {3, 5, 7, 3};

// pi - pi/180 as the 32-bit float the view angle is scaled by, and pi/180.
constexpr float kViewSpan = 3.1241393f;
constexpr double kOneDegree = 0.017453292519943295;

// The weights read the first byte of a 16-bit pair twice, (256 b + b) / 65535,
// which is b / 255.
double pairFraction(uint8_t b) {
  return (256.0 * b + b) / 65535.0;
}

// Traits shared by the boid block and the Owl blocks; the two differ in the
// view cosine and the base of speedChange only.
void expressBoidTraits(Tumbit& t, const uint8_t* b, bool owl) {
  t.tracksSecondNeighbour = b[0] >= 128 ? 1 : 0;
  t.maxSpeedFactor = static_cast<uint8_t>(6 * b[1] / 256 + 3);
  t.flockDistance = static_cast<uint16_t>(70 * b[2] / 256 + 10);
  t.wallMargin = static_cast<uint16_t>(30 * b[3] / 256 + 30);
  if (owl) {
    t.viewCosine = static_cast<float>(2.0 * b[4] / 255.0 - 1.0);
  } else {
    const double angle =
        (256.0 * b[4] + b[5]) / 65535.0 * static_cast<double>(kViewSpan) + kOneDegree;
    t.viewCosine = static_cast<float>(std::cos(angle));
  }
  t.alignWeight = static_cast<float>(pairFraction(b[6]) * 0.5);
  t.centreWeight = static_cast<float>(pairFraction(b[8]) * 0.5);
  t.chaseWeight = static_cast<float>(pairFraction(b[10]) * 0.5);
  t.fleeWeight = static_cast<float>(pairFraction(b[12]) * 0.5);
  t.wallPush = static_cast<float>(pairFraction(b[14]) * 0.4 + 0.4);
  t.speedChange = static_cast<float>(pairFraction(b[16]) * 0.3 + (owl ? 1.0 : 1.01));
}

}  // namespace

void express(Model& m, Tumbit& t) {
  (void)m;
  const uint8_t* b = t.genome;
  if (t.tumbitType != kBoid) {
    const int colony = t.colony < kColonies ? t.colony : kNoColony;
    const uint8_t dark = kDarkPen[colony];
    const uint8_t bright = kBrightPen[colony];
    const int entries = t.iq * kColourClasses;
    fillTurmiteTables(TurmiteTableRows{b, t.turnTable, t.nextStateTable, t.penTable, entries,
                                       t.directionCount, t.iq, bright, dark});
    const int p = 3 * entries;
    // A loaded Tumbit may keep a state equal to its IQ, one row past the
    // expressed ones; that row and the rest are made plain (no turn, back
    // to state 0, the dark pen) so that what it reads there comes from its
    // own file and not from the genome the slot held before.
    const int expressed = t.iq * kColourClasses;
    if (expressed < kTableSize) {
      const size_t rest = static_cast<size_t>(kTableSize - expressed);
      std::memset(t.turnTable + expressed, 0, rest);
      std::memset(t.nextStateTable + expressed, 0, rest);
      std::memset(t.penTable + expressed, dark, rest);
    }
    t.genomeLength = static_cast<uint16_t>(p);
  }
  if (t.tumbitType == kTurmite || t.tumbitType == kOwl) return;

  expressBoidTraits(t, b, false);
  switch (t.tumbitType) {
    case kBoid:
      t.genomeLength = kBoidBlockBytes;
      t.boidGeneEnd = kBoidBlockBytes;
      break;
    case kWolf:
      t.boidGeneEnd = kBoidBlockBytes;
      break;
    case kBeaver:
    case kDog:
      for (int s = 0; s < t.iq; ++s) {
        t.preyRange[s] = b[kBoidBlockBytes + 2 * s];
        t.predatorRange[s] = static_cast<uint16_t>(b[kBoidBlockBytes + 1 + 2 * s] + 256);
      }
      t.boidGeneEnd = static_cast<uint16_t>(kBoidBlockBytes + 2 * t.iq);
      break;
    default:
      break;
  }
}

void randomizeGenes(Model& m, Tumbit& t) {
  for (int i = 0; i < t.genomeLength; ++i) t.genome[i] = m.rng.randomByte();
  // The flee weight of every block starts in the middle; being a multiple of
  // 3, the same byte is the turn gene of every sixth turmite triple. One block
  // per possible state, whatever genomeLength is.
  for (int i = 0; i < kMaxIq; ++i) {
    t.genome[kBoidBlockBytes * i + 12] = 128;
  }
}

void expressOwlBlock(Tumbit& t, int state) {
  if (state < 0) state = 0;
  if (state >= kMaxIq) state = kMaxIq - 1;
  expressBoidTraits(t, t.genome + kBoidBlockBytes * state, true);
}

}  // namespace tumbits
