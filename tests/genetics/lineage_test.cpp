// The lineage record: each operation that makes or changes a genome leaves
// one event per changed genome, naming the ids its parents had just before;
// the ring forgets only what no reader took in time, and recording allocates
// nothing.

#include "genetics/lineage.h"
#include "support/breeding_flock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "behaviour/population.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "genetics/hit_breeding.h"
#include "genetics/lineage_history.h"
#include "genetics/operators.h"
#include "genetics/timed_breeding.h"
#include "genetics_fixture.h"

// Every allocation in this test program is counted, so that a test can say
// that a stretch of cycles made none. GCC takes these replacements for the
// library's own operators once inlined and warns of a new/free mismatch that
// is not there: each pair below allocates and frees with malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tumbits {
namespace {

using testing::shape;
using testing::startedModel;

// FNV-1a of the first `length` genome bytes, written out apart from the
// record's own.
uint32_t fnv(const Tumbit& t) {
  uint32_t h = 2166136261u;
  for (int i = 0; i < t.genomeLength; ++i) {
    h = (h ^ t.genome[i]) * 16777619u;
  }
  return h;
}

std::vector<LineageEvent> eventsAfter(const Model& m, uint64_t after) {
  std::vector<LineageEvent> out;
  forEachLineageEventAfter(*lineage(m), after, [&](const LineageEvent& e) { out.push_back(e); });
  return out;
}

// Checks an event against the slot it names as it stands now.
void expectMade(const Model& m, const LineageEvent& e, const Tumbit& child, LineageOrigin origin,
                LineageOperator op, LineageId parent1, LineageId parent2) {
  EXPECT_EQ(e.origin, origin);
  EXPECT_EQ(e.op, op);
  EXPECT_EQ(e.slot, child.slot);
  EXPECT_EQ(e.parent1, parent1);
  EXPECT_EQ(e.parent2, parent2);
  EXPECT_EQ(e.genomeLength, child.genomeLength);
  EXPECT_EQ(e.fingerprint, fnv(child));
  EXPECT_EQ(e.cycle, m.cyclesRun);
}

TEST(Lineage, SwitchingOnGivesEverySlotAFreshIdAndAStartEvent) {
  auto mp = startedModel();
  Model& m = *mp;
  EXPECT_EQ(lineage(m), nullptr);
  EXPECT_EQ(lineageIdOf(m, m.tumbits[0]), 0u);
  enableLineage(m, 256);
  const auto events = eventsAfter(m, 0);
  ASSERT_EQ(events.size(), static_cast<size_t>(kSlots));
  std::vector<bool> seen(kSlots + 1, false);
  for (int i = 0; i < kSlots; ++i) {
    const LineageEvent& e = events[static_cast<size_t>(i)];
    // Active Tumbits first, in update order.
    EXPECT_EQ(e.slot, m.world.order[i]);
    EXPECT_EQ(e.serial, static_cast<uint64_t>(i + 1));
    EXPECT_EQ(e.origin, LineageOrigin::Start);
    EXPECT_EQ(e.op, LineageOperator::Genes);
    EXPECT_EQ(e.parent1, 0u);
    EXPECT_EQ(e.child, lineageIdOf(m, m.tumbits[e.slot]));
    ASSERT_LE(e.child, static_cast<LineageId>(kSlots));
    EXPECT_FALSE(seen[e.child]);
    seen[e.child] = true;
    EXPECT_EQ(e.colony, i < m.world.population ? m.tumbits[e.slot].colony : kLineageNoColony);
  }
}

// One operation, run through the real operator with a given origin.
struct OperatorCase {
  const char* name;
  LineageOrigin origin;
  // Runs the operation on the Tumbits at update positions 0 and 1 (a, b).
  std::function<void(Model&, Tumbit& a, Tumbit& b)> run;
  // The events expected, in order: which Tumbit was made, with which parents.
  struct Made {
    char child;  // 'a' or 'b'
    LineageOperator op;
    char parent1;  // 'a', 'b' or '0' (none)
    char parent2;
  };
  std::vector<Made> made;
};

void PrintTo(const OperatorCase& c, std::ostream* os) {
  *os << c.name;
}

class LineageOperators : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(LineageOperators, RecordTheChangedGenomesWithTheirParents) {
  const OperatorCase& c = GetParam();
  auto mp = startedModel();
  Model& m = *mp;
  Tumbit& a = m.atOrder(0);
  Tumbit& b = m.atOrder(1);
  shape(m, a, kTurmite, 10);
  shape(m, b, kTurmite, 12);
  enableLineage(m, 256);
  const LineageId idA = lineageIdOf(m, a);
  const LineageId idB = lineageIdOf(m, b);
  auto idFor = [&](char who) -> LineageId { return who == 'a' ? idA : who == 'b' ? idB : 0; };
  const uint64_t before = lineage(m)->serial;
  {
    const LineageScope scope(m, c.origin);
    c.run(m, a, b);
  }
  const auto events = eventsAfter(m, before);
  ASSERT_EQ(events.size(), c.made.size());
  for (size_t k = 0; k < events.size(); ++k) {
    const auto& want = c.made[k];
    const Tumbit& child = want.child == 'a' ? a : b;
    expectMade(m, events[k], child, c.origin, want.op, idFor(want.parent1), idFor(want.parent2));
    // The newest event of a slot carries its current id.
    if (k + 1 == events.size() || c.made[k + 1].child != want.child) {
      bool later = false;
      for (size_t j = k + 1; j < events.size(); ++j) later |= c.made[j].child == want.child;
      if (!later) {
        EXPECT_EQ(events[k].child, lineageIdOf(m, child));
      }
    }
  }
  EXPECT_EQ(lineage(m)->origin, LineageOrigin::Other) << "the scope puts the origin back";
}

const OperatorCase kOperatorCases[] = {
    {"MutationThatFlips",
     LineageOrigin::Timed,
     [](Model& m, Tumbit& a, Tumbit&) { mutate(m, a, 0.01f); },
     {{'a', LineageOperator::Mutation, 'a', '0'}}},
    {"MutationBelowOneFlipLeavesNoEvent",
     LineageOrigin::Timed,
     [](Model& m, Tumbit& a, Tumbit&) { mutate(m, a, 0.0005f); },
     {}},
    {"Crossover",
     LineageOrigin::Timed,
     [](Model& m, Tumbit& a, Tumbit& b) { crossover(m, a, b); },
     {{'a', LineageOperator::Crossover, 'a', 'b'}, {'b', LineageOperator::Crossover, 'b', 'a'}}},
    {"MateIntoTheHitter",
     LineageOrigin::Hit,
     [](Model& m, Tumbit& a, Tumbit& b) { mate(m, a, b, a); },
     {{'a', LineageOperator::Mate, 'a', 'b'}}},
    {"MateIntoTheFather",
     LineageOrigin::Viewer,
     [](Model& m, Tumbit& a, Tumbit& b) { mate(m, a, b, b); },
     {{'b', LineageOperator::Mate, 'a', 'b'}}},
    {"Transposition",
     LineageOrigin::Timed,
     [](Model& m, Tumbit& a, Tumbit&) { transpose(m, a); },
     {{'a', LineageOperator::Transposition, 'a', '0'}}},
    {"ZapOfTheGenes",
     LineageOrigin::Timed,
     [](Model& m, Tumbit& a, Tumbit&) {
       m.colonies[a.colony].thingsToZap = kZapGenes;
       zap(m, a);
     },
     {{'a', LineageOperator::Zap, 'a', '0'}}},
    {"ZapWithAnEmptyMaskChangesNothing",
     LineageOrigin::Timed,
     [](Model& m, Tumbit& a, Tumbit&) {
       m.colonies[a.colony].thingsToZap = 0;
       zap(m, a);
     },
     {}},
    {"CopyOfAWinner",
     LineageOrigin::Timed,
     [](Model& m, Tumbit& a, Tumbit& b) { clone(m, a, b); },
     {{'b', LineageOperator::Copy, 'a', '0'}}},
    {"CopyOntoItselfIsNoEvent",
     LineageOrigin::Tool,
     [](Model& m, Tumbit& a, Tumbit&) { clone(m, a, a); },
     {}},
    {"RecruitmentKeepsTheGenesAndTakesTheWinnersTraits",
     LineageOrigin::Hit,
     [](Model& m, Tumbit& a, Tumbit& b) {
       // b must be of another colony to be recruited.
       if (b.colony == a.colony) {
         leavePopulation(m, b);
         joinColony(m, b, static_cast<uint8_t>((a.colony + 1) % kColonies));
       }
       recruit(m, a, b);
     },
     {{'b', LineageOperator::Recruitment, 'b', 'a'}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineageOperators, ::testing::ValuesIn(kOperatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lineage, ATimedBreedingRecordsItsStepsInOrderUnderItsOwnOrigin) {
  auto mp = startedModel();
  Model& m = *mp;
  Colony& green = m.colonies[0];
  green.sex = 4;          // every pair crosses
  green.mutating = 4;     // enough to flip bits in every member
  green.zapping = 2;      // the worst is zapped
  green.transposing = 3;  // the best is transposed
  green.thingsToZap = kZapGenes;
  for (int k = 0; k < green.memberCount; ++k) {
    m.tumbits[green.members[k]].score = static_cast<int32_t>(100 * k);
  }
  enableLineage(m, 1024);
  const uint64_t before = lineage(m)->serial;
  timedBreedingStep(m, green);
  const auto events = eventsAfter(m, before);
  ASSERT_FALSE(events.empty());
  // The steps come in the routine's order: copies, crosses, mutations, the
  // zap of the worst, the transposition of the best.
  const LineageOperator order[] = {LineageOperator::Copy, LineageOperator::Crossover,
                                   LineageOperator::Mutation, LineageOperator::Zap,
                                   LineageOperator::Transposition};
  size_t stage = 0;
  int crossovers = 0;
  for (const LineageEvent& e : events) {
    EXPECT_EQ(e.origin, LineageOrigin::Timed);
    EXPECT_EQ(e.colony, 0);
    while (stage < 5 && order[stage] != e.op) ++stage;
    ASSERT_LT(stage, 5u) << "operator out of order: " << lineageOperatorName(e.op);
    crossovers += e.op == LineageOperator::Crossover;
  }
  // Six members give three pairs, each crossing both partners.
  EXPECT_EQ(crossovers, 2 * (green.memberCount / 2));
  EXPECT_EQ(events.back().op, LineageOperator::Transposition);
  EXPECT_EQ(events.back().slot, green.members[0]);
  for (int k = 0; k < green.memberCount; ++k) {
    const Tumbit& t = m.tumbits[green.members[k]];
    bool found = false;
    for (const LineageEvent& e : events) found |= e.child == lineageIdOf(m, t);
    EXPECT_TRUE(found) << "every bred member's current id comes from an event";
  }
}

TEST(Lineage, TheSummaryFollowsDepthsThroughTheLivingGenomesOnly) {
  LineageSummary s;
  auto ev = [](uint8_t slot, LineageId child, LineageId p1, LineageOperator op) {
    LineageEvent e;
    e.slot = slot;
    e.child = child;
    e.parent1 = p1;
    e.op = op;
    e.colony = 1;
    return e;
  };
  s.take(ev(0, 1, 0, LineageOperator::Genes));
  s.take(ev(1, 2, 0, LineageOperator::Genes));
  s.take(ev(1, 3, 1, LineageOperator::Copy));      // 2 gone, 3 from 1
  s.take(ev(1, 4, 3, LineageOperator::Mutation));  // 4 from 3
  s.take(ev(0, 5, 1, LineageOperator::Mutation));  // 5 from 1
  EXPECT_EQ(s.depthOfSlot(0), 1);
  EXPECT_EQ(s.depthOfSlot(1), 2);
  const uint8_t members[] = {0, 1};
  EXPECT_EQ(s.deepestLine(members, 2), 2);
  EXPECT_EQ(s.deepestLine(members, 0), -1);
  EXPECT_EQ(s.count(1, LineageOperator::Mutation), 2u);
  EXPECT_EQ(s.count(1, LineageOperator::Genes), 2u);
  EXPECT_EQ(s.count(0, LineageOperator::Genes), 0u);
}

TEST(Lineage, TheRingForgetsOnlyWhatNoReaderTookInTime) {
  auto mp = startedModel();
  Model& m = *mp;
  enableLineage(m, 8, 4);
  LineageHistory prompt;  // takes after every operation
  ASSERT_FALSE(prompt.take(*lineage(m))) << "27 start events cannot fit a ring of 8";
  EXPECT_EQ(prompt.forgotten(), static_cast<uint64_t>(kSlots - 8));
  const uint64_t afterStart = lineage(m)->serial;
  LineageHistory late;
  Tumbit& a = m.atOrder(0);
  for (int k = 0; k < 20; ++k) {
    transpose(m, a);
    EXPECT_TRUE(prompt.take(*lineage(m)));
  }
  EXPECT_EQ(prompt.taken(), afterStart + 20);
  // The last 20 events arrived whole and chain through parent 1.
  const auto line = prompt.ancestry(lineageIdOf(m, a), 100);
  // Its start event, the run's first, went before the reader came: the
  // line ends at the oldest event it holds.
  ASSERT_EQ(line.size(), 20u);
  for (size_t k = 0; k + 1 < line.size(); ++k) EXPECT_EQ(line[k].parent1, line[k + 1].child);
  EXPECT_EQ(line.back().op, LineageOperator::Transposition);
  EXPECT_EQ(prompt.find(line.back().parent1), nullptr);
  const LineageId lastStart = prompt.events()[7].child;  // the newest start event it kept
  EXPECT_EQ(prompt.find(lastStart)->origin, LineageOrigin::Start);

  // A reader that comes only now finds the newest 8 and is told of the rest.
  EXPECT_FALSE(late.take(*lineage(m)));
  EXPECT_EQ(late.events().size(), 8u);
  EXPECT_EQ(late.forgotten(), lineage(m)->serial - 8);
  EXPECT_EQ(late.events().back().serial, lineage(m)->serial);

  // Only the newest four genomes are kept.
  const auto& newest = prompt.events();
  EXPECT_NE(lineageGenome(*lineage(m), newest.back()), nullptr);
  EXPECT_NE(lineageGenome(*lineage(m), newest[newest.size() - 4]), nullptr);
  EXPECT_EQ(lineageGenome(*lineage(m), newest[newest.size() - 5]), nullptr);
  EXPECT_EQ(std::memcmp(lineageGenome(*lineage(m), newest.back()), a.genome, a.genomeLength), 0);
}

// Each event's fingerprint is that of the genome as the event left it,
// however often the genome changes again before a reader comes, and
// whether the reader comes after every few events or after many.
TEST(Lineage, FingerprintsAreOfTheGenomeAsEachEventLeftIt) {
  const struct {
    size_t ring, copies;
    int readEvery;
  } cases[] = {
      {256, 0, 1},  {256, 0, 5},      {256, 0, 100},  // no genome kept
      {256, 4, 3},  {256, 4, 100},                    // a few kept
      {256, 64, 7}, {256, 4096, 100},                 // many kept
      {8, 4, 1},    {8, 0, 3},        {1, 0, 1},      // rings smaller than a batch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "ring " << c.ring << " copies " << c.copies << " read every " << c.readEvery);
    auto mp = startedModel();
    Model& m = *mp;
    enableLineage(m, c.ring, c.copies);
    LineageHistory reader;
    reader.take(*lineage(m));
    Tumbit& a = m.atOrder(0);
    Tumbit& b = m.atOrder(1);
    std::vector<std::pair<uint64_t, uint32_t>> want;  // serial, fingerprint
    for (int k = 0; k < 100; ++k) {
      // Alternate slots and operators: lengths and contents both move.
      Tumbit& t = k % 3 == 2 ? b : a;
      if (k % 2 == 0) {
        transpose(m, t);
      } else {
        mutate(m, t, 0.02f);
      }
      if (lineage(m)->serial > (want.empty() ? kSlots : want.back().first)) {
        want.emplace_back(lineage(m)->serial, fnv(t));
      }
      if ((k + 1) % c.readEvery == 0) reader.take(*lineage(m));
    }
    reader.take(*lineage(m));
    ASSERT_GT(want.size(), 50u);
    size_t checked = 0;
    for (const auto& [serial, fingerprint] : want) {
      for (const LineageEvent& e : reader.events()) {
        if (e.serial != serial) continue;
        EXPECT_EQ(e.fingerprint, fingerprint) << "event " << serial;
        ++checked;
      }
    }
    // The small rings forget what the reader was too slow for.
    EXPECT_EQ(checked + reader.forgotten(), want.size() + (c.ring < kSlots ? kSlots - c.ring : 0));
  }
}

TEST(Lineage, CyclesWithTheRecordOnAllocateNothing) {
  auto mp = startedModel(77);
  Model& m = *mp;
  // A flock that hits and recruits, and colonies that breed often, so that
  // events pour in during the cycles.
  testing::makeBreedingFlock(m, 20);
  enableLineage(m, 64, 16);  // small: the ring wraps many times
  const uint64_t before = allocations.load();
  for (int k = 0; k < 400; ++k) runCycle(m);
  EXPECT_EQ(allocations.load(), before);
  EXPECT_GT(lineage(m)->serial, 64u + kSlots) << "the ring must have wrapped for this to say much";
}

}  // namespace
}  // namespace tumbits
