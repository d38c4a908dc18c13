#pragma once
// State owned by genetics and breeding.
// GeneticsWorldFields is a base of World (fields reached as m.world.<name>);
// GeneticsState is a member of Model (m.genetics) for the subsystem's larger blocks.

#include <cstdint>

namespace tumbits {

struct GeneticsWorldFields {};

struct GeneticsState {};

}  // namespace tumbits
