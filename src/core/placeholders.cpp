// Temporary do-nothing definitions of functions other subsystems provide, so
// that everything links while those subsystems are being written. Each is
// deleted in the commit that brings its real definition.

#include "core/subsystem_calls.h"

namespace tumbits {

// behaviour: surface, sensing, turmites, trails, furniture.

// behaviour, 3D half.

// boid-like kinds and neighbour geometry.
void wolfStep2d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }
void wolfStep3d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }
void beaverStep2d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }
void beaverStep3d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }
void dogStep2d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }
void dogStep3d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }
void owlStep2d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }
void owlStep3d(Model&, Tumbit& t) { t.candidatePosition = t.movePosition; }

// graph history.
void recordGraphPoint(Model&) {}

}  // namespace tumbits
