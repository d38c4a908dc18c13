#pragma once
// The boid-like kinds that switch between flying and walking, or between
// sets of flying traits. A Wolf walks like a turmite while it is feeding and
// flies when it is not; a Beaver and a Dog decide by what their nearest
// neighbour is and how far away, through a second state machine of their
// own (neighbourState); an Owl always flies, but its state machine, driven
// by what it meets, chooses its boid traits from its genome state by state.
// The 3D variants leave out what a 3D world lacks (food and poison colours).

namespace tumbits {

struct Model;
struct Tumbit;

void wolfStep2d(Model& m, Tumbit& t);
void wolfStep3d(Model& m, Tumbit& t);
void beaverStep2d(Model& m, Tumbit& t);
void beaverStep3d(Model& m, Tumbit& t);
void dogStep2d(Model& m, Tumbit& t);
void dogStep3d(Model& m, Tumbit& t);
void owlStep2d(Model& m, Tumbit& t);
void owlStep3d(Model& m, Tumbit& t);

}  // namespace tumbits
