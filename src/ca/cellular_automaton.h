#pragma once
// The cellular automaton: its grid of byte cells, the rule step computed in
// slices of rows, seeding, blanking, the border and resizing. All
// operations act on the Model's one CellularAutomaton (m.ca.automaton) and
// the CA fields of the World.
//
// Cell layout: caWidth x caHeight bytes, row-major, index = row x W + column.
// Row 0 is the bottom line of the CA picture, column 0 its left edge.

#include <cstdint>

#include "core/model.h"

namespace tumbits {

// The generation being read: the one last completed.
const uint8_t* caInput(const Model& m);
uint8_t* caInput(Model& m);
// The generation being computed.
uint8_t* caOutput(Model& m);
const uint8_t* caOutput(const Model& m);

// Computes the next slice of the current generation. After the last slice
// the input generation is shown and the buffers swap roles. The lens is
// redrawn after every slice.
void stepSlice(Model& m);
// Simulation cycles per CA step in mode 2 (3, 2 or 1).
int caCyclesPerStep(const Model& m);
// Runs slices until the current generation is complete.
void stepGeneration(Model& m);

// Installs the rule function, countMask and writeBits of caRule, builds the
// rule's palette and asks for a fresh Lambda table.
void selectRule(Model& m);
// slices = N / 2000 + 1, cycles per slice, phase 0.
void updateSlicing(Model& m);
// Random cells into the input buffer, as the current rule seeds them.
void seedCells(Model& m);
// Every cell of both buffers 0.
void blank(Model& m);
// Rows 0 and H - 1 and columns 0 and W - 1 of both buffers set to value.
void setBorder(Model& m, uint8_t value);
// New size = old x |factor|, within the world and the cell capacity; the
// last shown generation is carried over into the new layout.
void scaleBy(Model& m, float factor);
// New size (w, h) rounded down to multiples of 4 and limited to the
// capacity but not the world; carry-over as described at the definition.
void resizeTo(Model& m, int16_t w, int16_t h);
// The CA's part of rebuildWorldBuffers: the cell buffers are in use in 2D
// only; taken back into use they start blank, as new blocks would.
void rebuildCaBuffers(Model& m);

// At the main window's creation, after the blocks exist: the slicing for the
// current size and, if the CA is on, seeded cells with a clear border.
void caStartUp(Model& m);

// What happens to the cells when the CA is rebuilt after a change from
// outside (a load, a roll of the dice, the World dialog).
enum class CaCells : uint8_t { Keep, Seed, Blank };
// If the CA is on: selectRule, the current palette choice again, scaleBy
// 1.0, and the cells as asked. Nothing while it is off.
void rebuildCa(Model& m, CaCells cells);

// Rebuilds the Lambda table from the Rng if it is due (the Lambda rule does
// this before its first cell after each selectRule).
void refreshLambdaTable(Model& m);

// Makes the derived sizes agree with caWidth and caHeight, clamping values
// that no command produces (from a hand-edited file, say) so the grid always
// fits its buffers. Cheap when nothing changed; every operation calls it.
void syncCaSize(Model& m);

}  // namespace tumbits
