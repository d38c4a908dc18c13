// Temporary do-nothing definitions of functions other subsystems provide, so
// that everything links while those subsystems are being written. Each is
// deleted in the commit that brings its real definition.

#include "core/subsystem_calls.h"

namespace tumbits {

// behaviour: surface, sensing, turmites, trails, furniture.

// behaviour, 3D half.

}  // namespace tumbits
