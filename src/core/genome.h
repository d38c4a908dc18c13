#pragma once
// The genome of a Tumbit and its expression into the turmite tables, the
// boid traits and the per-state range tables. One byte string serves every
// type: the same bytes are read as turmite triples, as the boid block and as
// the Owl's per-state blocks, so a change of type, IQ or windrose changes
// behaviour without touching a gene.

#include <cstdint>

namespace tumbits {

struct Model;
struct Tumbit;

// Bytes of the boid block (and of each Owl block).
inline constexpr int kBoidBlockBytes = 18;
// Bytes of the turmite genes per state: 8 colour classes x 3.
inline constexpr int kTurmiteBytesPerState = 24;

// Recomputes every derived table and trait from the genome, type, iq,
// directionCount and colony. Draws nothing, allocates nothing. setWindrose
// must have run so that directionCount is valid.
void express(Model& m, Tumbit& t);

// Fills the first genomeLength bytes with random bytes, then sets the byte
// 18 * i + 12 of all 100 blocks to 128. Does not express.
void randomizeGenes(Model& m, Tumbit& t);

// The Owl's boid traits for one state, from bytes 18 * state .. 18 * state + 17.
// The Owl motion calls this whenever the Owl's state changes.
void expressOwlBlock(Tumbit& t, int state);

}  // namespace tumbits
