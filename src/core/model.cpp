/*
 * Points each Tumbit at the tables of its own slot inside the same Model, so the pointers hold
 * only while the Model stays in place.
 */
#include "core/model.h"

namespace tumbits {

Model::Model() {
  for (int i = 0; i < kSlots; ++i) {
    Tumbit& t = tumbits[i];
    SlotBlocks& b = blocks[i];
    t.slot = static_cast<uint8_t>(i);
    t.penTable = b.penTable;
    t.turnTable = b.turnTable;
    t.nextStateTable = b.nextStateTable;
    t.preyRange = b.preyRange;
    t.predatorRange = b.predatorRange;
    t.genome = b.genome;
    NeighbourRows& rows = neighbourRows[i];
    t.neighbourDistances = rows.distances;
    t.neighbourSquaredDistances = rows.squaredDistances;
    t.neighbourDirections.rows = &rows;
    t.turnHistogram = b.turnHistogram;
    // Updates start in slot order.
    world.order[i] = static_cast<uint8_t>(i);
  }
}

}  // namespace tumbits
