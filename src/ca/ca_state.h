#pragma once
// State owned by the cellular automaton.
// CaWorldFields is a base of World (fields reached as m.world.<name>);
// CaState is a member of Model (m.ca) for the subsystem's larger blocks.

#include <cstdint>

namespace tumbits {

// 0 off, 1 the CA alone (Tumbits stand still), 2 the CA with Tumbits.
enum CaMode : uint8_t { kCaOff = 0, kCaAlone = 1, kCaWithTumbits = 2 };

// The nine rules, numbered as the "C&As" menu numbers them (command 2000 + rule).
enum CaRule : uint8_t {
  kRug = 0,
  kLife = 1,
  kBrain = 2,
  kFaders = 3,
  kZhabotinsky = 4,
  kMelt = 5,
  kVote = 6,
  kLambda = 7,
  kRanch = 8,
};
inline constexpr int kCaRules = 9;

// Colour tables the cells can be shown in (command 1630 + palette).
enum CaPalette : uint8_t {
  kStandardPalette = 0,
  kRandomPalette = 1,
  kFadersPalette = 2,
  kMeltPalette = 3,
};

// A 240 x 240 grid: the most cells either buffer holds.
inline constexpr int kCaCapacity = 57600;
inline constexpr int kCaMaxSide = 240;
inline constexpr int kCaMinSide = 16;
// A generation is computed in slices of about this many cells.
inline constexpr int kCaCellsPerSlice = 2000;
inline constexpr int kLambdaTableSize = 144;  // 16 states x 9 counts

struct CaWorldFields {
  uint8_t caMode = kCaOff;  // a CaMode
  // Simulation cycles since the last CA step in mode 2.
  uint8_t caStepCounter = 0;
  // Grid size in cells: multiples of 4, at least 16, at most 57600 cells.
  int16_t caWidth = 64;
  int16_t caHeight = 64;
  // On: the grid is a torus. Off: the outermost rows and columns are fixed.
  uint8_t caWrap = 1;
  // The generations are stretched to fill the window (the CA runs alone).
  uint8_t caStretched = 0;
  uint8_t caRule = kRug;  // a CaRule
  // 1 low, 2 medium, 3 high lambda.
  uint8_t lambdaLevel = 2;
};

struct CellularAutomaton;
// A rule: the new byte of a cell from its masked neighbour sum and its own
// unmasked byte. The automaton is passed for the Lambda table.
using CaRuleFn = uint8_t (*)(const CellularAutomaton& ca, uint16_t s, uint8_t c);
// Computes rows first .. last - 1 of the output buffer from the input buffer
// (all columns with wrap on, columns 1 .. W - 2 with wrap off); a row's
// neighbours are the rows below and above it, across the edge of a
// `height` rows high grid on a torus. Same results as calling the rule cell
// by cell.
using CaRowFn = void (*)(const CellularAutomaton& ca, const uint8_t* input, uint8_t* output,
                         int first, int last, int width, int height, bool wrap);

struct CellularAutomaton {
  // The two generations. cells[inputIndex] is the current one (read), the
  // other is being computed (written); they swap after each generation.
  // Both live for the whole run; in 3D they are merely out of use.
  uint8_t cells[2][kCaCapacity] = {};
  uint8_t inputIndex = 0;
  // False while the world is 3D: nothing touches the cells then.
  bool buffersInUse = true;

  // Derived from caWidth and caHeight whenever the size changes.
  int16_t width = 64;
  int16_t height = 64;
  int16_t widthMinusOne = 63;
  int16_t heightMinusOne = 63;
  uint16_t cellCount = 4096;

  // Installed by selectRule for caRule.
  CaRuleFn rule = nullptr;
  CaRowFn rowStep = nullptr;
  uint8_t countMask = 255;
  uint8_t writeBits = 0;

  float lambda = 0.33f;
  uint8_t lambdaTable[kLambdaTableSize] = {};
  uint8_t lambdaRegenerate = 1;

  // Slicing: a generation takes `slices` calls of stepSlice.
  uint8_t slices = 3;
  uint8_t phase = 0;
  uint16_t runningIndex = 0;
  int16_t firstRow = 1;
  int16_t lastRow = 0;
  // Simulation cycles per slice in mode 2.
  uint8_t cyclesPerSlice = 3;

  // One colour (0x00RRGGBB) per cell value: the colour table of the picture.
  uint32_t colourTable[256] = {};
  CaPalette palette = kStandardPalette;

  // While stretched: the view origin and mode to come back to. The view
  // origin is also saved here by "Resize CA to Window".
  int16_t savedViewOriginX = 0;
  int16_t savedViewOriginY = 0;
  uint8_t savedMode = kCaWithTumbits;
  // Number of generations shown since start (for tests and benchmarks).
  uint32_t generation = 0;
};

// Bits enough for every run of 16 cells of any grid, a row's runs counted
// from a bit of their own: rows x ceil(W / 16) is at most
// (W x H + 15 x H) / 16 with H at most the capacity over the least side.
// One word more lets 64 bits be read from any bit.
inline constexpr int kCaRunWords = (kCaCapacity + 15 * (kCaCapacity / kCaMinSide)) / 16 / 64 + 2;

// What the last unstretched generation left on the surface: its cells and
// the colour table they went through, and the surface's write counts then.
// While nothing else has drawn there since, a cell as it was keeps its pixel;
// so does one a Tumbit's trail drew over, unless its run is marked in
// `overdrawn` (grid row r's run k is bit r x ceil(W / 16) + k).
struct CaShownPicture {
  uint8_t cells[kCaCapacity] = {};
  uint32_t table[256] = {};
  const uint32_t* pixels = nullptr;
  uint64_t surfaceWrites = 0;
  uint64_t notedWrites = 0;
  uint64_t overdrawn[kCaRunWords] = {};
  bool anyOverdrawn = false;
  // `cells` holds the shown region's cells two bits each (the AVX-512
  // drawing of whole rows keeps them so while they are all below 4).
  bool packed = false;
  // How many runs the AVX-512 drawing of whole rows drew last: it finds
  // the changed ones in one pass ahead of drawing while they are few.
  int32_t drawnRuns = 0;
  int16_t gridWidth = 0;
  int16_t gridHeight = 0;
  int16_t shownWidth = 0;
  int16_t shownHeight = 0;
  bool valid = false;
};

// How the cells go through the colour table: with the widest vectors the
// processor has (AVX-512, else AVX2 permutes, else SSSE3 byte shuffles),
// with byte shuffles, one lookup a pixel, or with AVX2 permutes (and byte
// shuffles where the cells need more of the table).
enum class CaDrawing : uint8_t { Widest, Shuffle, Plain, Permute };

// How the rows of a generation are computed: with the widest vectors the
// processor has (AVX-512, else AVX2, else what every x86-64 has), with
// AVX-512 or AVX2 where it has them, or plain.
enum class CaStepping : uint8_t { Widest, Avx512, Avx2, Plain };

struct CaState {
  CellularAutomaton automaton;
  CaShownPicture shown;
  // How the step draws its generations (tests try each; Widest otherwise).
  CaDrawing drawing = CaDrawing::Widest;
  // How it computes them, taken when the rule is installed (likewise).
  CaStepping stepping = CaStepping::Widest;
};

}  // namespace tumbits
