#pragma once
// State owned by three-dimensional space and neighbour geometry.
// Space3dWorldFields is a base of World (fields reached as m.world.<name>);
// Space3dState is a member of Model (m.space3d) for the subsystem's larger blocks.

#include <cstdint>

namespace tumbits {

struct Space3dWorldFields {};

struct Space3dState {};

}  // namespace tumbits
