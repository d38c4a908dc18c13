// Four lanes: SSE2, which every x86-64 processor has (plain scalar code
// elsewhere).
#define TUMBITS_ROW_LANES 4
#define TUMBITS_ROW_ENTRY neighbourRowsFourLanes
#include "space3d/neighbour_rows_impl.h"

namespace tumbits {

bool eightLaneRowsAvailable() {
#if defined(TUMBITS_WIDE_LANE_ROWS) && (defined(__x86_64__) || defined(__i386__))
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

bool sixteenLaneRowsAvailable() {
#if defined(TUMBITS_WIDE_LANE_ROWS) && (defined(__x86_64__) || defined(__i386__))
  return __builtin_cpu_supports("avx512f");
#else
  return false;
#endif
}

}  // namespace tumbits
