// The breeding operators: what each changes and the order of its draws.
// Expected draws come from a copy of the generator taken just before the
// call (`probe`), read in the order the operator is documented to draw.

#include "genetics/operators.h"

#include <gtest/gtest.h>

#include <bit>

#include "genetics_fixture.h"

namespace tumbits {
namespace {

using testing::drawsSince;
using testing::fillGenome;
using testing::sameGenome;
using testing::shape;
using testing::startedModel;

// Each test gets a fresh started model. The members initialize in declaration order, so `model`
// must stay first: the references below bind into the object it owns. `a`, `b` and `c` are the
// first three Green members, so a change to Green's settings applies to all of them.
class OperatorsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Model> model = startedModel();
  Model& m = *model;
  Tumbit& a = m.tumbits[m.colonies[kGreen].members[0]];
  Tumbit& b = m.tumbits[m.colonies[kGreen].members[1]];
  Tumbit& c = m.tumbits[m.colonies[kGreen].members[2]];
};

// The bytes one crossover pass leaves, straight from its rules.
void referencePass(uint8_t* x, uint8_t* y, int longest, int cut, uint8_t mask, bool tail) {
  // Both old bytes are saved first, because each new cut byte mixes bits of the two.
  const uint8_t ox = x[cut];
  const uint8_t oy = y[cut];
  const auto inv = static_cast<uint8_t>(~mask);
  // On a tail exchange each genome keeps its own bits under the mask and takes the other's
  // remaining bits. With x = 0x0F, y = 0xF0 and mask 0x1F, x[cut] becomes 0x0F | 0xE0 = 0xEF and
  // y[cut] becomes 0x10.
  if (tail) {
    x[cut] = static_cast<uint8_t>((ox & mask) | (oy & inv));
    y[cut] = static_cast<uint8_t>((oy & mask) | (ox & inv));
    for (int i = cut + 1; i < longest; ++i) std::swap(x[i], y[i]);
  } else {
    // A head exchange swaps the bits under the mask instead, so the example above gives x[cut] =
    // 0x10 and y[cut] = 0xEF. Bytes after the cut stay put, which is why `longest` matters to the
    // tail branch alone.
    x[cut] = static_cast<uint8_t>((oy & mask) | (ox & inv));
    y[cut] = static_cast<uint8_t>((ox & mask) | (oy & inv));
    for (int i = 0; i < cut; ++i) std::swap(x[i], y[i]);
  }
}

TEST(LevelTables, LevelsPastTheTablesReadTheLastEntry) {
  EXPECT_EQ(deathMultiple(0), 1.0f);
  EXPECT_EQ(deathMultiple(3), 1.66f);
  EXPECT_EQ(deathMultiple(4), 2.0f);
  // The colony randomizer can set Death level 5.
  EXPECT_EQ(deathMultiple(5), 2.0f);
  EXPECT_EQ(sexProbability(2), 0.5f);
  EXPECT_EQ(sexProbability(200), 1.0f);
  EXPECT_EQ(mutationRate(1), 0.0005f);
  EXPECT_EQ(mutationRate(7), 0.01f);
}

TEST_F(OperatorsTest, MutateAtRateZeroChangesNothing) {
  shape(m, a, kTurmite, 10);
  // A carry other than zero shows that rate 0 neither adds to the stored fraction nor clears it.
  a.mutationCarry = 0.25f;
  uint8_t genes[kGenomeBytes];
  std::memcpy(genes, a.genome, sizeof genes);
  const Rng rng = m.rng;
  mutate(m, a, 0.0f);
  EXPECT_EQ(a.mutationCarry, 0.25f);
  EXPECT_EQ(std::memcmp(genes, a.genome, sizeof genes), 0);
  EXPECT_EQ(drawsSince(rng, m.rng), 0);
}

// 24 bytes hold 192 bits, so a rate of 0.0005 expects 0.096 flips a call. Ten calls accumulate
// 0.96, still short of a whole flip; the eleventh reaches 1.056, spends 1 and leaves 0.056 in
// `mutationCarry`.
TEST_F(OperatorsTest, LowRateOnTwentyFourBytesFlipsItsFirstBitOnTheEleventhCall) {
  shape(m, a, kTurmite, 1);
  a.mutationCarry = 0.0f;
  uint8_t genes[24];
  std::memcpy(genes, a.genome, sizeof genes);
  for (int call = 1; call <= 10; ++call) {
    mutate(m, a, mutationRates[1]);
    ASSERT_EQ(std::memcmp(genes, a.genome, sizeof genes), 0) << call;
  }
  mutate(m, a, mutationRates[1]);
  int flipped = 0;
  // The XOR leaves a one for each differing bit, so the sum counts flipped bits and not merely
  // changed bytes.
  for (int i = 0; i < 24; ++i)
    flipped += std::popcount(static_cast<unsigned>(genes[i] ^ a.genome[i]));
  EXPECT_EQ(flipped, 1);
  EXPECT_NEAR(a.mutationCarry, 11 * 0.096 - 1, 1e-5);
}

TEST_F(OperatorsTest, MutateDrawsPositionThenBit) {
  // Worked by hand: after seed 1 the generator gives 0x8003 = 32771, then
  // 0x4007 = 16391. Rate 0.01 on 24 bytes expects 1.92 flips: one flip at
  // position 32771 mod 24 = 11, bit 16391 mod 8 = 7; 0.92 carries over.
  shape(m, a, kTurmite, 1);
  // On a zeroed genome the flipped bit is the whole value of its byte: bit 7 gives 0x80.
  fillGenome(a, 0);
  a.mutationCarry = 0.0f;
  m.rng.setSeed(1);
  mutate(m, a, 0.01f);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(a.genome[i], i == 11 ? 0x80 : 0) << i;
  EXPECT_NEAR(a.mutationCarry, 0.92f, 1e-6f);
  EXPECT_EQ(m.rng.counter(), 2);
}

TEST_F(OperatorsTest, CrossoverOfABoidAndATurmiteSwapsUpToTheLongerGenome) {
  shape(m, a, kBoid, 64);
  shape(m, b, kTurmite, 10);
  bool sawTail = false;
  bool sawHead = false;
  bool sawWholeByte = false;
  for (uint16_t seed = 1; seed < 60; ++seed) {
    // Crossover rewrites both genomes in place, so each seed starts from fresh fills. 0x0F and
    // 0xF0 share no bits, which makes the origin of every exchanged bit visible.
    fillGenome(a, 0x0F);
    fillGenome(b, 0xF0);
    m.rng.setSeed(seed);
    Rng probe = m.rng;
    // The cut is drawn below the shorter length, 18, so it falls inside both genomes even though
    // the exchange runs on to byte 239.
    const int cut = probe.below(18);
    const int s = probe.below(8);
    const bool tail = probe.below(2) != 0;
    crossover(m, a, b);
    ASSERT_EQ(drawsSince(probe, m.rng), 0) << seed;  // three draws, no second pass
    uint8_t x[kGenomeBytes];
    uint8_t y[kGenomeBytes];
    std::memset(x, 0x0F, sizeof x);
    std::memset(y, 0xF0, sizeof y);
    referencePass(x, y, 240, cut, static_cast<uint8_t>(0xFF >> s), tail);
    ASSERT_EQ(std::memcmp(x, a.genome, sizeof x), 0) << seed;
    ASSERT_EQ(std::memcmp(y, b.genome, sizeof y), 0) << seed;
    if (tail) {
      // Bytes 18..239 of the Boid, which no Boid trait reads, are the Turmite's now.
      EXPECT_EQ(a.genome[239], 0xF0);
      EXPECT_EQ(a.genome[240], 0x0F);
      sawTail = true;
    } else {
      EXPECT_EQ(a.genome[239], 0x0F);
      sawHead = true;
    }
    if (s == 0) {
      // A whole cut byte stays with its owner on a tail exchange, goes with the head otherwise.
      EXPECT_EQ(a.genome[cut], tail ? 0x0F : 0xF0);
      sawWholeByte = true;
    }
    // Only bytes are exchanged: each parent keeps its own genome length.
    EXPECT_EQ(a.genomeLength, 18);
    EXPECT_EQ(b.genomeLength, 240);
  }
  // These flags prove that the seeds reached both directions and the unshifted mask; otherwise the
  // conditional checks could pass without running.
  EXPECT_TRUE(sawTail && sawHead && sawWholeByte);
}

TEST_F(OperatorsTest, TwoWolvesGetASecondPassWithTheFirstMaskShiftedFurther) {
  shape(m, a, kWolf, 1);
  shape(m, b, kWolf, 1);
  bool sawEmptyMask = false;
  for (uint16_t seed = 1; seed < 80; ++seed) {
    for (int i = 0; i < kGenomeBytes; ++i) {
      // The two patterns differ at each of the first 24 positions, so a byte that is wrongly
      // swapped or wrongly left alone shows up in the comparison.
      a.genome[i] = static_cast<uint8_t>(i * 7 + 1);
      b.genome[i] = static_cast<uint8_t>(255 - i * 3);
    }
    uint8_t x[kGenomeBytes];
    uint8_t y[kGenomeBytes];
    std::memcpy(x, a.genome, sizeof x);
    std::memcpy(y, b.genome, sizeof y);
    m.rng.setSeed(seed);
    Rng probe = m.rng;
    const int cut1 = probe.below(24);
    const int s1 = probe.below(8);
    const bool tail1 = probe.below(2) != 0;
    // The second pass draws its own cut, shift and side after the first pass has made all its
    // draws. Its cut lies below 18, not below the 24 bytes of an IQ 1 Wolf.
    const int cut2 = probe.below(18);
    const int s2 = probe.below(8);
    const bool tail2 = probe.below(2) != 0;
    crossover(m, a, b);
    ASSERT_EQ(drawsSince(probe, m.rng), 0) << seed;
    referencePass(x, y, 24, cut1, static_cast<uint8_t>(0xFF >> s1), tail1);
    // The shifts add up: s1 = 3 and s2 = 2 leave 0xFF >> 5 = 0x07. The sum can reach 14, and from
    // 8 on no bit is left. With that empty mask a tail exchange swaps the whole cut byte and a
    // head exchange leaves it alone.
    const uint8_t mask2 = s1 + s2 >= 8 ? 0 : static_cast<uint8_t>(0xFF >> (s1 + s2));
    if (s1 + s2 >= 8) sawEmptyMask = true;
    // This pass works on the result of the first and stops at byte 17, so bytes 18 to 23 keep what
    // the first pass left.
    referencePass(x, y, 18, cut2, mask2, tail2);
    ASSERT_EQ(std::memcmp(x, a.genome, sizeof x), 0) << seed;
    ASSERT_EQ(std::memcmp(y, b.genome, sizeof y), 0) << seed;
  }
  EXPECT_TRUE(sawEmptyMask);
}

TEST_F(OperatorsTest, SecondPassOnlyWhenNeitherIsTurmiteBoidOrOwl) {
  struct Case {
    uint8_t typeA;
    uint8_t typeB;
    int draws;
  };
  // A pass costs three draws, so 6 means two passes and 3 means one. The excluded types appear on
  // either side, since one such parent is enough to prevent the second pass.
  const Case cases[] = {{kWolf, kBeaver, 6}, {kDog, kBeaver, 6}, {kWolf, kTurmite, 3},
                        {kDog, kOwl, 3},     {kBoid, kWolf, 3},  {kTurmite, kTurmite, 3}};
  for (const Case& k : cases) {
    shape(m, a, k.typeA, 5);
    shape(m, b, k.typeB, 5);
    const Rng before = m.rng;
    crossover(m, a, b);
    EXPECT_EQ(drawsSince(before, m.rng), k.draws) << int(k.typeA) << " " << int(k.typeB);
  }
}

TEST_F(OperatorsTest, MateWritesTheCrossWithTheMothersTraits) {
  shape(m, a, kTurmite, 10);
  shape(m, b, kBoid, 10);
  shape(m, c, kBoid, 30);
  bool sides[2] = {false, false};
  for (uint16_t seed = 1; seed < 20; ++seed) {
    fillGenome(a, 0x33);
    fillGenome(b, 0xCC);
    fillGenome(c, 0x00);
    // The previous round left the child a Turmite. Without this reset the type check below would
    // pass even if `mate` copied no type.
    c.tumbitType = kBoid;
    m.rng.setSeed(seed);
    Rng probe = m.rng;
    const int cut = probe.below(18);  // min(240, 18)
    const auto mask = static_cast<uint8_t>(0xFF >> probe.below(8));
    const bool side = probe.below(2) != 0;
    sides[side] = true;
    mate(m, a, b, c);
    EXPECT_EQ(c.tumbitType, kTurmite);
    EXPECT_EQ(c.iq, 10);
    ASSERT_EQ(c.genomeLength, 240);
    // The child receives the genome that crossover would leave in the mother: her head and the
    // father's tail on a tail exchange, the reverse otherwise.
    const uint8_t head = side ? 0x33 : 0xCC;
    const uint8_t tail = side ? 0xCC : 0x33;
    for (int i = 0; i < 240; ++i) {
      // The cut byte takes its masked bits from the head's parent and the rest from the tail's.
      // With mask 0x0F, head 0x33 and tail 0xCC it is 0x03 | 0xC0 = 0xC3.
      const uint8_t want = i < cut   ? head
                           : i > cut ? tail
                                     : static_cast<uint8_t>((head & mask) | (tail & ~mask));
      ASSERT_EQ(c.genome[i], want) << seed << " " << i;
    }
    EXPECT_EQ(c.genome[240], 0x00);
    // Expressed: the turn gene 0x33 or 0xCC of triple 0 on 8 directions.
    EXPECT_EQ(c.turnTable[0], 8 * c.genome[0] / 256);
  }
  EXPECT_TRUE(sides[0] && sides[1]);
}

// Mother and child are the same Tumbit here, so the cross must come out right although its
// destination is also one of its sources.
TEST_F(OperatorsTest, MateIntoTheMotherKeepsHerHeadOnATailExchange) {
  shape(m, a, kTurmite, 10);
  shape(m, b, kTurmite, 10);
  int checked = 0;
  for (uint16_t seed = 1; seed < 20; ++seed) {
    fillGenome(a, 0x5A);
    fillGenome(b, 0xA5);
    m.rng.setSeed(seed);
    Rng probe = m.rng;
    const int cut = probe.below(240);
    // The shift is drawn only to keep the probe in step. Its value is not needed because the loops
    // below skip the mixed cut byte.
    probe.below(8);
    if (probe.below(2) == 0) continue;
    mate(m, a, b, a);
    for (int i = 0; i < cut; ++i) ASSERT_EQ(a.genome[i], 0x5A) << seed;
    for (int i = cut + 1; i < 240; ++i) ASSERT_EQ(a.genome[i], 0xA5) << seed;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(OperatorsTest, TransposeOfABoidSwapsFourByteBlocks) {
  shape(m, a, kBoid, 64);
  bool sawSameStart = false;
  for (uint16_t seed = 1; seed < 400; ++seed) {
    uint8_t want[kGenomeBytes];
    for (int i = 0; i < kGenomeBytes; ++i) a.genome[i] = want[i] = static_cast<uint8_t>(i);
    m.rng.setSeed(seed);
    Rng probe = m.rng;
    probe.below(18 / 8);  // n is below(2), raised to 4
    const int from = probe.below(18);
    const int to = probe.below(18);
    uint8_t x[4];
    uint8_t y[4];
    // Both blocks are read before either is written, and both wrap at 18: a start of 16 covers
    // bytes 16, 17, 0 and 1.
    for (int j = 0; j < 4; ++j) {
      x[j] = want[(from + j) % 18];
      y[j] = want[(to + j) % 18];
    }
    // The order of these writes matters when the blocks overlap, as the second one wins. From 2 to
    // 4, bytes 2 to 7 end as 4, 5, 2, 3, 4, 5, so the values 6 and 7 are lost.
    for (int j = 0; j < 4; ++j) want[(from + j) % 18] = y[j];
    for (int j = 0; j < 4; ++j) want[(to + j) % 18] = x[j];
    transpose(m, a);
    ASSERT_EQ(std::memcmp(want, a.genome, sizeof want), 0) << seed;
    ASSERT_EQ(drawsSince(probe, m.rng), 0);
    if (from == to) {
      sawSameStart = true;
      for (int i = 0; i < 18; ++i) EXPECT_EQ(a.genome[i], i);
    }
  }
  EXPECT_TRUE(sawSameStart);
}

TEST_F(OperatorsTest, ZapWithAnEmptyMaskChangesNothing) {
  m.colonies[kGreen].thingsToZap = 0;
  const Tumbit before = a;
  uint8_t genes[kGenomeBytes];
  std::memcpy(genes, a.genome, sizeof genes);
  const Rng rng = m.rng;
  zap(m, a);
  EXPECT_EQ(drawsSince(rng, m.rng), 0);
  EXPECT_EQ(std::memcmp(genes, a.genome, sizeof genes), 0);
  EXPECT_EQ(a.iq, before.iq);
  EXPECT_EQ(a.speed, before.speed);
}

TEST_F(OperatorsTest, ZapOfTheIqAloneLeavesTheGenes) {
  m.colonies[kGreen].thingsToZap = kZapIq;
  uint8_t genes[kGenomeBytes];
  std::memcpy(genes, a.genome, sizeof genes);
  Rng probe = m.rng;
  zap(m, a);
  EXPECT_EQ(a.iq, probe.below(100) + 1);
  EXPECT_EQ(std::memcmp(genes, a.genome, sizeof genes), 0);
}

TEST_F(OperatorsTest, ZapReRollsInTheDocumentedBitOrder) {
  m.colonies[kGreen].thingsToZap = 0x7F;
  shape(m, a, kTurmite, 2);  // 48 gene bytes to re-roll
  for (uint16_t seed = 1; seed < 10; ++seed) {
    // The previous round re-rolled IQ and type, which can change the length. Restoring 48 keeps
    // the number of gene draws equal to the probe's.
    a.genomeLength = 48;
    m.rng.setSeed(seed);
    Rng probe = m.rng;
    uint8_t genes[48];
    for (uint8_t& g : genes) g = probe.randomByte();
    // These two bytes end at 128 whatever was drawn, but their draws are still made, so the later
    // ones do not shift.
    genes[12] = 128;
    genes[30] = 128;
    const int iq = probe.below(100) + 1;
    const int speed = probe.below(4) + 1;
    // A nonzero first draw means no trail nodes and no second draw; only a zero leads to another
    // draw for 1 to 3. The number of draws therefore varies with the seed.
    const int nodes = probe.below(4) != 0 ? 0 : probe.below(3) + 1;
    const int lines = probe.below(2);
    const int type = probe.below(6);
    const int windrose = probe.below(5);
    zap(m, a);
    EXPECT_EQ(std::memcmp(genes, a.genome, sizeof genes), 0) << seed;
    EXPECT_EQ(a.iq, iq) << seed;
    EXPECT_EQ(a.speed, speed) << seed;
    EXPECT_EQ(a.trailNodes, nodes) << seed;
    EXPECT_EQ(a.trailLines, lines) << seed;
    EXPECT_EQ(a.tumbitType, type) << seed;
    EXPECT_EQ(a.boidLike, type != kTurmite) << seed;
    EXPECT_EQ(a.windrose, windrose) << seed;
    EXPECT_EQ(drawsSince(probe, m.rng), 0) << seed;
  }
}

TEST_F(OperatorsTest, ZapOfTheWindroseInThreeDimensionsDrawsBelowTwo) {
  m.world.threeD = 1;
  m.colonies[kGreen].thingsToZap = kZapWindrose;
  for (uint16_t seed = 1; seed < 10; ++seed) {
    m.rng.setSeed(seed);
    Rng probe = m.rng;
    zap(m, a);
    EXPECT_EQ(a.windrose, probe.below(2));
  }
}

TEST_F(OperatorsTest, CopyTraitsKeepsGenesColonyPositionAndScore) {
  shape(m, a, kDog, 12, 1);
  a.speed = 3;
  a.trailNodes = 2;
  a.trailLines = 1;
  // The target belongs to another colony, so a copied colony number would be noticed.
  Tumbit& red = m.tumbits[m.colonies[kRed].members[0]];
  shape(m, red, kTurmite, 50);
  red.state = 30;
  red.score = 77;
  const Point3 where = red.position;
  uint8_t genes[kGenomeBytes];
  std::memcpy(genes, red.genome, sizeof genes);
  copyTraits(m, a, red);
  EXPECT_EQ(red.tumbitType, kDog);
  EXPECT_EQ(red.iq, 12);
  EXPECT_EQ(red.windrose, 1);
  EXPECT_EQ(red.directionCount, 6);
  EXPECT_EQ(red.speed, 3);
  EXPECT_EQ(red.trailNodes, 2);
  EXPECT_EQ(red.trailLines, 1);
  // The length follows the source although the gene bytes remain the target's own.
  EXPECT_EQ(red.genomeLength, a.genomeLength);
  EXPECT_EQ(red.state, 0);  // 30 is no state of an IQ of 12
  EXPECT_EQ(red.boidLike, 1);
  EXPECT_EQ(red.colony, kRed);
  EXPECT_EQ(red.score, 77);
  EXPECT_EQ(red.position, where);
  EXPECT_EQ(std::memcmp(genes, red.genome, sizeof genes), 0);
}

TEST_F(OperatorsTest, CloneCopiesGenesTraitsAndState) {
  shape(m, a, kTurmite, 5);
  a.state = 3;
  // The zero fill makes the byte just past the source's length show whether the clone copied too
  // far.
  fillGenome(b, 0);
  shape(m, b, kBoid, 64);
  clone(m, a, b);
  EXPECT_TRUE(sameGenome(a, b, a.genomeLength));
  EXPECT_EQ(b.genome[a.genomeLength], 0);
  EXPECT_EQ(b.tumbitType, kTurmite);
  EXPECT_EQ(b.iq, 5);
  // State 3 is valid for the copied IQ of 5, so it carries over unchanged.
  EXPECT_EQ(b.state, 3);
}

TEST_F(OperatorsTest, CloneOntoItselfDoesNothing) {
  a.state = 2;
  const Tumbit before = a;
  clone(m, a, a);
  EXPECT_EQ(a.state, before.state);
  EXPECT_EQ(a.genomeLength, before.genomeLength);
}

}  // namespace
}  // namespace tumbits
