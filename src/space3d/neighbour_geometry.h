#pragma once
// Where every active Tumbit stands relative to the others, worked out once
// per cycle before anybody moves. The boid-like motion kinds steer, chase,
// flee and detect hits from these values; this is the one place where the
// world's topology (wrapped or walled, flat or deep) enters the flocking.

#include <cstdint>

namespace tumbits {

struct Model;

// Distance of "nobody": what nearestDistance and secondDistance hold when no
// other Tumbit is in view.
inline constexpr float kNobodyDistance = 1000000.0f;

// For each boid-like Tumbit: the direction, distance and squared distance to
// every other active Tumbit (indexed by its position in order), the nearest
// and (if tracked) second-nearest neighbour in its field of view, and the
// unit direction toward the inverse-square-weighted crowd of its colony.
// Turmites get only their relations to boid-like Tumbits; pairs of two
// Turmites are never computed. A pair's values are those
// its owner (the earlier of two boid-like Tumbits, or the boid-like one of a
// pair with a Turmite) works out; the other side holds the negated direction.
// The cycle calls it only while some active Tumbit is boid-like.
void computeNeighbourGeometry(Model& m);

// The pair arithmetic exists four lanes wide and, where the processor has
// AVX2 or AVX-512, eight or sixteen lanes wide; all give the same bits.
// Widest takes the widest one available; tests hold them against each other
// (Eight and Sixteen only where available).
enum class GeometryLanes : uint8_t { Widest, Four, Eight, Sixteen };
void computeNeighbourGeometry(Model& m, GeometryLanes lanes);
bool eightLaneGeometryAvailable();
bool sixteenLaneGeometryAvailable();

}  // namespace tumbits
