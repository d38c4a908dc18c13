#pragma once
// Making the world consistent after a file was read into it.

#include <cstdint>

namespace tumbits {

struct Model;
struct Tumbit;

// After a successful params or experiment load: reseeds the Rng from the
// loaded seed, completes the order, ends isolation, turns the CA off in 3D,
// settles the trail budgets and breeding flags, re-binds and re-expresses
// every active Tumbit (scores start again at 0), frees the inactive slots
// from their colonies, refreshes the eat values, restarts the breeding
// counters and selects the first Tumbit in the order.
void afterLoad(Model& m);

// After a successful experiment load: afterLoad, then everything an active
// Tumbit's next moves depend on that the file does not hold (the heading and
// speed of a flyer, the remembered places and colours, the fitness
// measures, the mutation carry, the genome bytes past its length) starts
// from what the file says, never from what ran before the load. So the same
// file runs the same in a window after an hour's work and in a fresh
// tumbits-batch.
void afterExperimentLoad(Model& m);

// After a successful individual load: iq at most 100, a valid state, the
// behaviour re-bound and the genome expressed. Slot, colony, position and
// score stay.
void afterIndividualLoad(Model& m, Tumbit& t);

// What the main window does after every params or experiment load attempt
// and after the world rolls: the world buffers of the current
// dimensionality, and a running CA re-validated and started again (freshly
// seeded, or blank when blankCa is set, as after an experiment load).
void rebuildWorldAndCa(Model& m, bool blankCa);

}  // namespace tumbits
