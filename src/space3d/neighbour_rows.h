#pragma once
// The arithmetic of the neighbour geometry, on plain arrays: every pair's
// squared distance, distance and direction, and for each boid-like Tumbit
// its nearest visible neighbours and the sums of its crowd's pull.
//
// It is compiled three times, four lanes to an instruction (SSE2, any
// x86-64), eight (AVX2) and sixteen (AVX-512), from the same source
// (neighbour_rows_impl.h). Each lane is an ordinary IEEE operation and every
// sum keeps its order, so all give the same bits; the widest the processor
// has is taken.
// The wide copy is compiled with other instruction-set flags than the rest
// of the program, so it touches nothing but these arrays: no inline
// function shared with other files, whose one linked copy could then be
// the wide one.

#include <cstdint>

#include "space3d/space3d_state.h"

namespace tumbits {

// Order positions, padded to a whole number of eight-lane groups. The rows
// in the records are padded as well; whole groups are stored into them.
struct NeighbourRowsInput {
  int n;
  bool threeD;
  // Per axis the world's extent where it wraps (0 where it does not), and
  // half of it.
  int32_t extent[3];
  int32_t half[3];
  // By order position. The padding stands where position 0 stands, so that
  // its differences are as small as the others.
  int32_t x[kPaddedRow], y[kPaddedRow], z[kPaddedRow];
  // -1 at a boid-like position, 0 at a Turmite and in the padding.
  int32_t boidMask[kPaddedRow];
  int32_t colony[kPaddedRow];
  // Heading and the cosine of the view (any values in the padding).
  float headingX[kPaddedRow], headingY[kPaddedRow], headingZ[kPaddedRow];
  float viewCosine[kPaddedRow];
  // The rows of every slot, and the slot at each position.
  NeighbourRows* rows;
  int32_t slot[kPaddedRow];
};

// Written for the boid-like positions only.
struct NeighbourRowsOutput {
  // The nearest and second-nearest visible neighbour by order position
  // (-1: nobody) and their distances.
  int32_t nearest[kPaddedRow];
  int32_t second[kPaddedRow];
  float nearestDistance[kPaddedRow];
  float secondDistance[kPaddedRow];
  // The unit direction toward the crowd (0, 0, 0 without one).
  float centreX[kPaddedRow], centreY[kPaddedRow], centreZ[kPaddedRow];
};

void neighbourRowsFourLanes(const NeighbourRowsInput& in, NeighbourRowsOutput& out);
// Only where the processor has AVX2 (eightLaneRowsAvailable).
void neighbourRowsEightLanes(const NeighbourRowsInput& in, NeighbourRowsOutput& out);
bool eightLaneRowsAvailable();
// Only where the processor has AVX-512 (sixteenLaneRowsAvailable).
void neighbourRowsSixteenLanes(const NeighbourRowsInput& in, NeighbourRowsOutput& out);
bool sixteenLaneRowsAvailable();

}  // namespace tumbits
