#pragma once
// The Boid's flight and the helpers the other boid-like kinds share. A Boid
// keeps a unit heading and a speed; each step it records a hit on a
// neighbour that is too close, is pushed back from the walls, reacts to its
// nearest (and maybe second-nearest) visible neighbour, is pulled toward
// its own crowd, and flies. Everything it knows about the others comes from
// the neighbour geometry computed at the start of the cycle.

#include <cstdint>

namespace tumbits {

struct Model;
struct Tumbit;

// How a Tumbit stands to another by the colony matrix of the eat values.
// A Tumbit of its own colony is a mate whatever the matrix says.
enum class Relation : uint8_t { Mate, Prey, Danger, Neutral };

Relation relationTo(const Model& m, const Tumbit& t, const Tumbit& other);

// The move of a Boid: sets candidatePosition, may change velocity,
// currentSpeed, penColour, score and the hit matrix.
void boidStep2d(Model& m, Tumbit& t);
void boidStep3d(Model& m, Tumbit& t);

// One neighbour's effect on t's heading and speed: align with a mate and
// keep the flock distance, chase prey, flee a danger, slow for the neutral.
void interact(Model& m, Tumbit& t, Tumbit& other);

// After a turmite step: the heading becomes the direction the turmite took,
// so that a later boid step goes on that way. In 2D z is 0.
void headingFromStep(Tumbit& t, bool threeD);

// Truncates toward zero into the signed 16-bit coordinate range; values
// beyond it (or not a number) are held at its ends instead of overflowing.
int16_t truncateToCoordinate(float v);

// The coordinate a flyer aims for on one axis: truncated toward zero, but on
// an axis that wraps rounded down, so that a move of less than a pixel up or
// left across row or column 0 goes over the seam like a move across any
// other row. Truncation made row 0 (and column 0) a trap: every small step
// up from it came to nothing, a near-level flock gathered there, and, its
// geometry flat, lost its vertical heading for good.
inline int16_t aimCoordinate(float v, bool wraps) {
  int16_t c = truncateToCoordinate(v);
  if (wraps && static_cast<float>(c) > v && c > INT16_MIN) --c;
  return c;
}

}  // namespace tumbits
