#pragma once
// State owned by Tumbit behaviour (surface, colours, sensing, trails, furniture, 3D trails).
// BehaviourWorldFields is a base of World (fields reached as m.world.<name>);
// BehaviourState is a member of Model (m.behaviour) for the subsystem's larger blocks.

#include <cstdint>

#include "behaviour/trail3d_state.h"

namespace tumbits {

struct BehaviourWorldFields : Trail3dWorldFields {};

struct BehaviourState {
  Trail3dState trails3d;
};

}  // namespace tumbits
