/*
 * Keeps a ring of events that say which genome came from which. Callers open a LineageScope to set
 * the origin, change a genome, then note the change; noting hands out a fresh id, fills the next
 * ring place and sets a copy of the bytes aside. Fingerprints come later, when a batch of copies
 * has gathered or a reader asks. Ring places, kept genomes and waiting copies are all found from
 * the event's serial by a remainder. With the record off, the noting functions return at once.
 */
#include "genetics/lineage.h"

#include <cstring>

#include "core/fnv1a.h"
#include "core/model.h"

namespace tumbits {

namespace {

void deleteRecord(LineageRecord* r) {
  delete r;
}

// Enough genomes side by side to keep the widest lanes busy; their copies
// (38 KB) stay in the cache until they are hashed.
constexpr size_t kFingerprintBatch = 16;

// Up to `batch` consecutive serials wait together, so they need that many places to avoid
// overwriting one another: with a batch of 16, 16 kept genomes serve and 10 do not.
bool waitInKeptGenomes(const LineageRecord& r) {
  return r.genomeCopies >= r.batch;
}

// Where the waiting copy of event `serial` is, from the start of its store.
size_t waitingOffset(const LineageRecord& r, uint64_t serial) {
  const size_t slots = waitInKeptGenomes(r) ? r.genomeCopies : r.batch;
  return static_cast<size_t>(serial % slots) * kGenomeBytes;
}

uint8_t colonyOf(const Model& m, const Tumbit& t) {
  // A slot outside the active order keeps the colony of its last life in
  // some paths; the record names only the colony it belongs to now.
  if (t.colony >= kColonies || t.orderIndex >= m.world.population) return kLineageNoColony;
  return t.colony;
}

}  // namespace

// Members are initialized in the order the header declares them: batch reads ringSize, and waiting
// reads genomeCopies and batch, so that order must stay. A ring size of 0 becomes 1, which keeps
// the remainders by ringSize defined.
LineageRecord::LineageRecord(size_t ringEvents, size_t copies)
    : ring(new LineageEvent[ringEvents > 0 ? ringEvents : 1]),
      ringSize(ringEvents > 0 ? ringEvents : 1),
      genomes(copies > 0 ? new uint8_t[copies * kGenomeBytes] : nullptr),
      genomeCopies(copies),
      // A waiting event must still be in the ring when it is hashed.
      batch(ringSize < kFingerprintBatch ? ringSize : kFingerprintBatch),
      waiting(genomeCopies >= batch ? nullptr : new uint8_t[batch * kGenomeBytes]) {}

const char* lineageOriginName(LineageOrigin origin) {
  static constexpr const char* names[kLineageOrigins] = {"start", "load", "roll",   "timed",
                                                         "hit",   "tool", "viewer", "other"};
  const auto k = static_cast<unsigned>(origin);
  return k < kLineageOrigins ? names[k] : "other";
}

const char* lineageOperatorName(LineageOperator op) {
  static constexpr const char* names[kLineageOperators] = {
      "fresh", "copy", "crossover", "mate", "mutation", "zap", "transposition", "recruitment"};
  const auto k = static_cast<unsigned>(op);
  return k < kLineageOperators ? names[k] : "genes";
}

void enableLineage(Model& m, size_t ringEvents, size_t genomeCopies) {
  m.genetics.lineage = std::unique_ptr<LineageRecord, LineageRecordDeleter>(
      new LineageRecord(ringEvents, genomeCopies), LineageRecordDeleter{deleteRecord});
  // The scope picks up the record pointer when it is built, so it must come after the new record
  // is in place.
  LineageScope start(m, LineageOrigin::Start);
  noteLineageAll(m, LineageOperator::Genes);
}

void disableLineage(Model& m) {
  m.genetics.lineage.reset();
}

LineageRecord* lineage(Model& m) {
  return m.genetics.lineage.get();
}

const LineageRecord* lineage(const Model& m) {
  return m.genetics.lineage.get();
}

LineageScope::LineageScope(Model& m, LineageOrigin origin)
    : record_(m.genetics.lineage.get()), saved_(LineageOrigin::Other) {
  if (!record_) return;
  saved_ = record_->origin;
  record_->origin = origin;
}

LineageScope::~LineageScope() {
  // The pointer was taken at construction, so the record must not be replaced or switched off
  // while a scope is alive.
  if (record_) record_->origin = saved_;
}

LineageId lineageIdOf(const Model& m, const Tumbit& t) {
  const LineageRecord* r = m.genetics.lineage.get();
  return r ? r->ids[t.slot] : 0;
}

// Call this after the genome has changed, since the bytes are copied here, but with parent ids
// read before, since the slot's id is replaced here.
void noteLineage(Model& m, const Tumbit& t, LineageOperator op, LineageId parent1,
                 LineageId parent2) {
  LineageRecord* r = m.genetics.lineage.get();
  if (!r) return;
  const LineageId child = r->nextId++;
  r->ids[t.slot] = child;
  // Counting up first makes 1 the first serial, leaving 0 to mark a ring place not yet written.
  const uint64_t serial = ++r->serial;
  LineageEvent& e = r->ring[serial % r->ringSize];
  e.serial = serial;
  e.cycle = m.cyclesRun;
  e.child = child;
  e.parent1 = parent1;
  e.parent2 = parent2;
  const int length = t.genomeLength <= kGenomeBytes ? t.genomeLength : kGenomeBytes;
  e.genomeLength = static_cast<uint16_t>(length);
  e.fingerprint = 0;  // until its batch is hashed
  e.origin = r->origin;
  e.op = op;
  e.colony = colonyOf(m, t);
  e.slot = t.slot;
  if (r->genomeCopies > 0) {
    std::memcpy(r->genomes.get() + (serial % r->genomeCopies) * kGenomeBytes, t.genome,
                static_cast<size_t>(length));
  }
  if (!waitInKeptGenomes(*r)) {
    std::memcpy(r->waiting.get() + waitingOffset(*r, serial), t.genome,
                static_cast<size_t>(length));
  }
  // Hashing as soon as a batch is full frees its places in time: with a batch of 16, events 1 to
  // 16 are hashed before event 17 takes the place of event 1.
  if (serial - r->fingerprinted >= r->batch) settleLineageFingerprints(*r);
}

// Works on a const record because `fingerprinted` is mutable and the ring is reached through a
// pointer, so readers can settle what they are about to read.
void settleLineageFingerprints(const LineageRecord& r) {
  const uint8_t* store = waitInKeptGenomes(r) ? r.genomes.get() : r.waiting.get();
  while (r.fingerprinted < r.serial) {
    uint32_t offsets[kFingerprintBatch];
    uint16_t lengths[kFingerprintBatch];
    uint32_t hashes[kFingerprintBatch];
    const uint64_t first = r.fingerprinted + 1;
    const uint64_t left = r.serial - r.fingerprinted;
    const int n = static_cast<int>(left < kFingerprintBatch ? left : kFingerprintBatch);
    for (int k = 0; k < n; ++k) {
      offsets[k] = static_cast<uint32_t>(waitingOffset(r, first + k));
      // The length comes from the ring, which is why a batch is no larger than the ring.
      lengths[k] = r.ring[(first + k) % r.ringSize].genomeLength;
    }
    fnv1a32Many(store, offsets, lengths, n, hashes);
    for (int k = 0; k < n; ++k) r.ring[(first + k) % r.ringSize].fingerprint = hashes[k];
    r.fingerprinted += static_cast<uint64_t>(n);
  }
}

void noteLineageChange(Model& m, const Tumbit& t, LineageOperator op) {
  if (!m.genetics.lineage) return;
  // The old id is read as an argument, before noteLineage replaces it.
  noteLineage(m, t, op, m.genetics.lineage->ids[t.slot]);
}

void noteLineageAll(Model& m, LineageOperator op) {
  if (!m.genetics.lineage) return;
  // Active Tumbits first, in update order, then the resting slots.
  for (int i = 0; i < kSlots; ++i) noteLineage(m, m.atOrder(i), op, 0);
}

const uint8_t* lineageGenome(const LineageRecord& r, const LineageEvent& e) {
  if (r.genomeCopies == 0 || e.serial == 0 || e.serial > r.serial) return nullptr;
  // With 4 copies and serial 10, events 7 to 10 are kept; for event 6 the difference is 4 and the
  // result is null. The check above rules out serials beyond the newest, so the subtraction cannot
  // wrap. Only the first genomeLength bytes belong to the event.
  if (r.serial - e.serial >= r.genomeCopies) return nullptr;
  return r.genomes.get() + (e.serial % r.genomeCopies) * kGenomeBytes;
}

}  // namespace tumbits
