#pragma once
// State owned by genetics and breeding.
// GeneticsWorldFields is a base of World (fields reached as m.world.<name>);
// GeneticsState is a member of Model (m.genetics) for the subsystem's larger blocks.

#include <cstdint>
#include <memory>

namespace tumbits {

struct GeneticsWorldFields {};

struct LineageRecord;
// Defined beside the record, so that every file that sees the Model need
// not see the record.
struct LineageRecordDeleter {
  void operator()(LineageRecord* r) const;
};

struct GeneticsState {
  // Null while the lineage record (genetics/lineage.h) is off.
  std::unique_ptr<LineageRecord, LineageRecordDeleter> lineage;
};

}  // namespace tumbits
