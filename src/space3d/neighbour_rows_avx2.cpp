// Eight lanes: compiled with AVX2 (the build adds the flag to this file
// alone), called only where the processor has it.
#if defined(__AVX2__)
#define TUMBITS_ROW_LANES 8
#define TUMBITS_ROW_ENTRY neighbourRowsEightLanes
#include "space3d/neighbour_rows_impl.h"
#else
#include "space3d/neighbour_rows.h"

namespace tumbits {

// Built without AVX2: never taken, as eightLaneRowsAvailable() says no.
void neighbourRowsEightLanes(const NeighbourRowsInput& in, NeighbourRowsOutput& out) {
  neighbourRowsFourLanes(in, out);
}

}  // namespace tumbits
#endif
