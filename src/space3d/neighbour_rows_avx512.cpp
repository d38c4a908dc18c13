// Sixteen lanes: compiled with AVX-512 (the build adds the flag to this file
// alone), called only where the processor has it.
#if defined(__AVX512F__)
#define TUMBITS_ROW_LANES 16
#define TUMBITS_ROW_ENTRY neighbourRowsSixteenLanes
#include "space3d/neighbour_rows_impl.h"
#else
#include "space3d/neighbour_rows.h"

namespace tumbits {

// Built without AVX-512: never taken, as sixteenLaneRowsAvailable() says no.
void neighbourRowsSixteenLanes(const NeighbourRowsInput& in, NeighbourRowsOutput& out) {
  neighbourRowsFourLanes(in, out);
}

}  // namespace tumbits
#endif
