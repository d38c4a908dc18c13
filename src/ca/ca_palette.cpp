#include "ca/ca_palette.h"

#include "behaviour/behaviour_state.h"

namespace tumbits {
namespace {

// Base entries 0..10 as the CA shows them: the wall (9) and head (10)
// colours never appear in a CA picture, so a cell is never taken for a
// wall or a head; they become poison and food.
void copyBase(const Model& m, uint32_t* entry) {
  for (int i = 0; i <= 10; ++i) entry[i] = m.behaviour.baseColors[i];
  entry[0] = m.world.backgroundColour;
  entry[9] = m.world.poisonColour;
  entry[10] = m.world.foodColour;
}

void fill(uint32_t* entry, int from, int to, uint32_t colour) {
  for (int i = from; i <= to; ++i) entry[i] = colour;
}

uint32_t rgb(unsigned r, unsigned g, unsigned b) {
  return (r << 16) | (g << 8) | b;
}

}  // namespace

void buildPalette(Model& m, int palette) {
  CellularAutomaton& ca = m.ca.automaton;
  if (palette < 0 || palette > kMeltPalette) palette = kStandardPalette;
  ca.palette = static_cast<CaPalette>(palette);
  uint32_t* entry = ca.colourTable;
  const uint32_t* base = m.behaviour.baseColors;
  switch (palette) {
    case kStandardPalette:
      for (int i = 0; i <= 10; ++i) entry[i] = base[i];
      entry[9] = m.world.poisonColour;
      entry[10] = m.world.foodColour;
      for (int i = 11; i < 256; ++i) entry[i] = entry[1 + i % 10];
      break;
    case kRandomPalette:
      for (int i = 0; i < 256; ++i) {
        // Drawn red, green, blue in this order; the full-colour surface
        // holds each colour as it is.
        const unsigned r = m.rng.below(255);
        const unsigned g = m.rng.below(255);
        const unsigned b = m.rng.below(255);
        entry[i] = rgb(r, g, b);
      }
      entry[0] = m.world.backgroundColour;
      break;
    case kFadersPalette:
      copyBase(m, entry);
      fill(entry, 11, 23, base[6]);  // dark red
      fill(entry, 24, 31, base[5]);  // bright red
      fill(entry, 32, 39, base[4]);  // dark green
      fill(entry, 40, 47, base[3]);  // bright green
      fill(entry, 48, 53, base[8]);  // dark blue
      fill(entry, 54, 63, base[7]);  // bright blue
      for (int i = 64; i < 256; ++i) entry[i] = entry[i / 11];
      break;
    case kMeltPalette:
      copyBase(m, entry);
      for (int i = 11; i < 256; ++i) entry[i] = entry[i / 11];
      break;
  }
  if (m.world.caRule == kFaders) {
    // The firing state always shows in the food colour.
    entry[0] = m.world.backgroundColour;
    entry[1] = m.world.foodColour;
  }
  if (m.world.caRule == kRanch) {
    // Only the vote bit and the life state (bits 3..1) decide the colour.
    for (int i = 0; i < 256; ++i) entry[i] = entry[i & 14];
  }
}

}  // namespace tumbits
