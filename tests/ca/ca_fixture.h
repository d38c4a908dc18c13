#pragma once
// A model with a world and a surface but nothing else started, so the CA
// tests depend on nothing beyond the core and the CA itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ca/ca_display.h"
#include "ca/ca_rules.h"
#include "ca/cellular_automaton.h"
#include "commands/start_up.h"
#include "core/fnv1a.h"
#include "core/model.h"

namespace tumbits::testing {

inline std::unique_ptr<Model> caModel(int clientWidth = 1010, int clientHeight = 700,
                                      uint16_t seed = 1234) {
  auto m = std::make_unique<Model>();
  setWorldGeometry(*m, {clientWidth, clientHeight});
  m->rng.setSeed(seed);
  WorldSurface& s = m->behaviour.surface;
  s.width = m->world.worldWidth;
  s.height = m->world.worldHeight;
  s.pixels.assign(static_cast<size_t>(s.width) * s.height, 0);
  selectRule(*m);
  return m;
}

// Puts the grid at w x h with rule and wrap, both buffers blank.
inline void setUpGrid(Model& m, int w, int h, int rule, bool wrap = true) {
  m.world.caRule = static_cast<uint8_t>(rule);
  m.world.caWrap = wrap ? 1 : 0;
  resizeTo(m, static_cast<int16_t>(w), static_cast<int16_t>(h));
  selectRule(m);
  blank(m);
}

inline uint8_t& cell(Model& m, int x, int y) {
  return caInput(m)[y * m.world.caWidth + x];
}

inline std::vector<uint8_t> inputCells(const Model& m) {
  const uint8_t* in = caInput(m);
  return std::vector<uint8_t>(in, in + m.world.caWidth * m.world.caHeight);
}

// One generation by the definition: each cell's eight neighbours masked and
// summed one by one, the rule called per cell. With wrap off the outermost
// cells of `out` are left as they are.
inline void referenceGeneration(const Model& m, const uint8_t* in, uint8_t* out) {
  const CellularAutomaton& ca = m.ca.automaton;
  const int w = m.world.caWidth;
  const int h = m.world.caHeight;
  const bool wrap = m.world.caWrap != 0;
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) {
      if (!wrap && (r == 0 || r == h - 1 || x == 0 || x == w - 1)) continue;
      uint16_t s = 0;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if (dr == 0 && dc == 0) continue;
          const int rr = (r + dr + h) % h;
          const int cc = (x + dc + w) % w;
          s = static_cast<uint16_t>(s + (in[rr * w + cc] & ca.countMask));
        }
      }
      out[r * w + x] = ca.rule(ca, s, in[r * w + x]);
    }
  }
}

// The pixels of the grid's region on the surface that are not the
// colour-table entry of their cell of `cells`, each looked up on its own;
// the first few are reported as failures.
inline int wrongPixels(const Model& m, const uint8_t* cells, const char* what) {
  const WorldSurface& s = m.behaviour.surface;
  const int w = m.world.caWidth;
  const int h = m.world.caHeight;
  int wrong = 0;
  for (int r = 0; r < h && r < s.height; ++r) {
    for (int x = 0; x < w && x < s.width; ++x) {
      const uint32_t want = m.ca.automaton.colourTable[cells[r * w + x]];
      const uint32_t have = s.pixels[static_cast<size_t>(h - 1 - r) * s.width + x];
      if (have != want && ++wrong <= 3) {
        ADD_FAILURE() << what << ": cell " << x << "," << r << " value " << int{cells[r * w + x]}
                      << " shows " << std::hex << have << " not " << want;
      }
    }
  }
  return wrong;
}

// A pixel a Tumbit's trail draws over the picture, as its pens draw it:
// the surface, both write counts, and the CA told (the pen's colour into
// the cell; an erasure, pen -1, leaves the cell as it is).
inline void trailPixel(Model& m, int x, int y, uint32_t colour, int pen) {
  WorldSurface& s = m.behaviour.surface;
  s.pixels[static_cast<size_t>(y) * s.width + x] = colour;
  ++s.writes;
  ++s.notedWrites;
  if (pen >= 0) {
    writeFromTumbit(m, x, y, static_cast<uint8_t>(pen));
  } else {
    noteOverdrawn(m, x, y);
  }
}

// FNV-1a over the current generation, for golden values.
inline uint32_t cellsHash(const Model& m) {
  Fnv1a32 h;
  h.bytes(caInput(m), static_cast<size_t>(m.world.caWidth * m.world.caHeight));
  return h.digest();
}

}  // namespace tumbits::testing
