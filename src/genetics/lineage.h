#pragma once
// The lineage record: where each genome came from. Every genome carries an
// id; every operation that makes or changes one gives the changed genome a
// fresh id and records an event naming its parents. The record only
// watches: it draws nothing from the Rng and changes no Tumbit, so a run
// with it on is bit for bit the run with it off.
//
// Events go into a ring allocated once, when the record is switched on; a
// cycle only writes into it. Readers take the events after a step (outside
// the cycle), and whatever the ring overwrote before they came is counted as
// forgotten, never reallocated.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/limits.h"

namespace tumbits {

struct Model;
struct Tumbit;

// What the change was part of: the caller's context.
enum class LineageOrigin : uint8_t {
  Start,   // the genomes present when the record was switched on
  Load,    // an experiment or an individual file
  Roll,    // Randomize's new genes
  Timed,   // a colony's timed breeding
  Hit,     // hit breeding and recruitment
  Tool,    // the Copy and Zap mouse tools
  Viewer,  // the Gene Viewer's breeding by hand
  Other,
};
inline constexpr int kLineageOrigins = 8;

// What was done to the genome.
enum class LineageOperator : uint8_t {
  Genes,          // a genome with no parent: start, load, roll ("fresh")
  Copy,           // clone of parent 1
  Crossover,      // exchange with parent 2 (parent 1 is the old self)
  Mate,           // cross of mother (parent 1) and father (parent 2)
  Mutation,       // bit flips of parent 1
  Zap,            // re-rolled things of parent 1
  Transposition,  // blocks swapped within parent 1
  Recruitment,    // parent 1's genes with the traits of parent 2's colony
};
inline constexpr int kLineageOperators = 8;

const char* lineageOriginName(LineageOrigin origin);
const char* lineageOperatorName(LineageOperator op);

using LineageId = uint32_t;  // 0: no parent
inline constexpr uint8_t kLineageNoColony = 0xFF;

struct LineageEvent {
  uint64_t serial = 0;  // 1 for the run's first event, then one more each
  uint64_t cycle = 0;   // the cycle it happened in, counted from 1; 0 before the first
  LineageId child = 0;
  LineageId parent1 = 0;
  LineageId parent2 = 0;
  uint32_t fingerprint = 0;  // FNV-1a of the child's first genomeLength bytes
  uint16_t genomeLength = 0;
  LineageOrigin origin = LineageOrigin::Other;
  LineageOperator op = LineageOperator::Genes;
  uint8_t colony = kLineageNoColony;  // the child's, after the change
  uint8_t slot = 0;
};

struct LineageRecord {
  // ringEvents > 0; genomeCopies may be 0 (no genome kept).
  LineageRecord(size_t ringEvents, size_t genomeCopies);

  LineageId ids[kSlots] = {};
  LineageId nextId = 1;
  uint64_t serial = 0;  // events recorded so far
  LineageOrigin origin = LineageOrigin::Other;

  std::unique_ptr<LineageEvent[]> ring;
  size_t ringSize = 0;
  // The genomes of the newest events: the copy of event s sits at
  // (s % genomeCopies) * kGenomeBytes while s > serial - genomeCopies.
  std::unique_ptr<uint8_t[]> genomes;
  size_t genomeCopies = 0;

  // Fingerprints are worked out a batch of events at a time, several genomes
  // side by side (fnv1a32Many), from copies taken when each event was noted:
  // the events after `fingerprinted` still wait for theirs. Readers never
  // see one waiting (forEachLineageEventAfter settles them first), so the
  // values are exactly those of one event at a time.
  size_t batch = 1;  // events that may wait, at most
  // The waiting copies: in the kept genomes when they hold a batch,
  // otherwise here, event s at (s % batch) * kGenomeBytes.
  std::unique_ptr<uint8_t[]> waiting;
  mutable uint64_t fingerprinted = 0;
};

// Switches the record on (allocating it; never call this inside a cycle):
// every slot gets a fresh id and a Start event. On again restarts the record.
void enableLineage(Model& m, size_t ringEvents = 1u << 16, size_t genomeCopies = 0);
void disableLineage(Model& m);
// The record, or null while it is off.
LineageRecord* lineage(Model& m);
const LineageRecord* lineage(const Model& m);

// Sets the origin of the changes made while it lives, and puts the old one
// back after.
class LineageScope {
 public:
  LineageScope(Model& m, LineageOrigin origin);
  ~LineageScope();
  LineageScope(const LineageScope&) = delete;
  LineageScope& operator=(const LineageScope&) = delete;

 private:
  LineageRecord* record_;
  LineageOrigin saved_;
};

// The current id of the genome in slot t (0 with the record off).
LineageId lineageIdOf(const Model& m, const Tumbit& t);

// Records that t's genome was changed by op from the given parents (ids
// read before the change) and gives it a fresh id. Nothing with the record
// off. No allocation.
void noteLineage(Model& m, const Tumbit& t, LineageOperator op, LineageId parent1,
                 LineageId parent2 = 0);
// The same for one Tumbit changed in place by op (parent 1 is its old id).
void noteLineageChange(Model& m, const Tumbit& t, LineageOperator op);
// Every slot's genome as new from the current origin (a load of a whole
// experiment): fresh ids without parents.
void noteLineageAll(Model& m, LineageOperator op);

// The kept genome of event e, or null when the ring of copies has moved on.
const uint8_t* lineageGenome(const LineageRecord& r, const LineageEvent& e);

// Gives every waiting event its fingerprint (outside a cycle or inside:
// it allocates nothing).
void settleLineageFingerprints(const LineageRecord& r);

// Visits, oldest first, the events with serial > after still in the ring,
// and returns how many events after `after` the ring had already overwritten.
template <class Visit>
uint64_t forEachLineageEventAfter(const LineageRecord& r, uint64_t after, Visit&& visit) {
  if (r.fingerprinted != r.serial) settleLineageFingerprints(r);
  uint64_t first = after + 1;
  uint64_t forgotten = 0;
  if (r.serial >= r.ringSize && first <= r.serial - r.ringSize) {
    forgotten = r.serial - r.ringSize + 1 - first;
    first = r.serial - r.ringSize + 1;
  }
  for (uint64_t s = first; s <= r.serial; ++s) visit(r.ring[s % r.ringSize]);
  return forgotten;
}

}  // namespace tumbits
