#pragma once
// State owned by genetics and breeding.
// GeneticsState is a member of Model (m.genetics) for the subsystem's larger blocks.

#include <cstdint>
#include <memory>

namespace tumbits {

struct LineageRecord;
// The record's code is genetics' own: whoever makes a record gives the
// function that deletes it, so that the Model in core holds the record
// without seeing its code.
struct LineageRecordDeleter {
  void (*destroy)(LineageRecord*) = nullptr;
  void operator()(LineageRecord* r) const { destroy(r); }
};

struct GeneticsState {
  // Null while the lineage record (genetics/lineage.h) is off.
  std::unique_ptr<LineageRecord, LineageRecordDeleter> lineage;
};

}  // namespace tumbits
