#pragma once
// State owned by files, randomize and stored settings.
// PersistWorldFields is a base of World (fields reached as m.world.<name>);
// PersistState is a member of Model (m.persist) for the subsystem's larger blocks.

#include <cstdint>

namespace tumbits {

struct PersistWorldFields {};

struct PersistState {};

}  // namespace tumbits
