/*
 * Turns a failed allocation of the Model into an exception that carries the warning text, reported
 * as a small block.
 */
#include "core/memory_problems.h"

#include <new>

#include "core/model.h"

namespace tumbits {

const char* blockFailureText(BlockKind kind) {
  return kind == BlockKind::Small ? "Failure in LocalAlloc!" : "Failure in GlobalAlloc!";
}

std::unique_ptr<Model> createModel() {
  try {
    return std::make_unique<Model>();
  } catch (const std::bad_alloc&) {
    throw BlockCreationFailed(BlockKind::Small);
  }
}

}  // namespace tumbits
