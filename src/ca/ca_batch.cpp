#include "ca/ca_batch.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "ca/ca_cells_file.h"
#include "ca/ca_rules.h"
#include "ca/cellular_automaton.h"

namespace tumbits {

const char* const kCaBatchUsage =
    "  --ca-rule R          run the cellular automaton alone with rule R (0 Rug, 1 Life,\n"
    "                       2 Brain, 3 Faders, 4 Zhabotinsky, 5 Melt, 6 Vote, 7 Lambda,\n"
    "                       8 Ranch); any --ca- option runs the CA instead of the Tumbits\n"
    "  --ca-size WxH        grid size in cells (multiples of 4, 16 at least, 57600 cells\n"
    "                       at most; default 64x64 or the size of --ca-cells-in)\n"
    "  --generations G      CA generations to run (default 0)\n"
    "  --ca-wrap on|off     torus (default) or fixed outermost rows and columns\n"
    "  --ca-cells-in FILE   start cells: one line per row, top row first, numbers\n"
    "                       0..255 separated by single spaces (default: seeded)\n"
    "  --ca-cells-out FILE  write the cells after the last generation, same format\n";

namespace {

const char* takeValue(int argc, char** argv, int& i, const char* name) {
  if (i + 1 >= argc) {
    std::fprintf(stderr, "tumbits-batch: %s needs a value\n", name);
    return nullptr;
  }
  return argv[++i];
}

}  // namespace

int parseCaBatchOption(int argc, char** argv, int& i, CaBatchOptions& o) {
  const std::string a = argv[i];
  const char* v = nullptr;
  if (a == "--ca-rule") {
    if (!(v = takeValue(argc, argv, i, "--ca-rule"))) return -1;
    char* end = nullptr;
    const long r = std::strtol(v, &end, 10);
    if (*v == '\0' || *end != '\0' || r < 0 || r >= kCaRules) {
      std::fprintf(stderr, "tumbits-batch: --ca-rule wants 0..8\n");
      return -1;
    }
    o.rule = static_cast<int>(r);
  } else if (a == "--ca-size") {
    if (!(v = takeValue(argc, argv, i, "--ca-size"))) return -1;
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < kCaMinSide || h < kCaMinSide ||
        w % 4 != 0 || h % 4 != 0 || static_cast<long>(w) * h > kCaCapacity) {
      std::fprintf(stderr,
                   "tumbits-batch: --ca-size wants WxH, multiples of 4, at least 16 each, "
                   "at most %d cells\n",
                   kCaCapacity);
      return -1;
    }
    o.width = w;
    o.height = h;
  } else if (a == "--generations") {
    if (!(v = takeValue(argc, argv, i, "--generations"))) return -1;
    char* end = nullptr;
    o.generations = std::strtol(v, &end, 10);
    if (*v == '\0' || *end != '\0' || o.generations < 0) {
      std::fprintf(stderr, "tumbits-batch: --generations wants a count of 0 or more\n");
      return -1;
    }
  } else if (a == "--ca-wrap") {
    if (!(v = takeValue(argc, argv, i, "--ca-wrap"))) return -1;
    if (std::strcmp(v, "on") == 0) {
      o.wrap = 1;
    } else if (std::strcmp(v, "off") == 0) {
      o.wrap = 0;
    } else {
      std::fprintf(stderr, "tumbits-batch: --ca-wrap wants on or off\n");
      return -1;
    }
  } else if (a == "--ca-cells-in") {
    if (!(v = takeValue(argc, argv, i, "--ca-cells-in"))) return -1;
    o.cellsIn = v;
  } else if (a == "--ca-cells-out") {
    if (!(v = takeValue(argc, argv, i, "--ca-cells-out"))) return -1;
    o.cellsOut = v;
  } else {
    return 0;
  }
  o.active = true;
  return 1;
}

int runCaBatch(Model& m, const CaBatchOptions& o, FILE* out) {
  World& w = m.world;
  w.threeD = 0;
  rebuildCaBuffers(m);
  w.caMode = kCaAlone;
  if (o.rule >= 0) w.caRule = static_cast<uint8_t>(o.rule);
  if (o.wrap >= 0) w.caWrap = static_cast<uint8_t>(o.wrap);
  selectRule(m);
  blank(m);

  CaCellsText start;
  std::string error;
  if (!o.cellsIn.empty()) {
    if (!readCaCellsFile(o.cellsIn, start, error)) {
      std::fprintf(stderr, "tumbits-batch: %s\n", error.c_str());
      return 1;
    }
    if (o.width != 0 && (start.width != o.width || start.height != o.height)) {
      std::fprintf(stderr, "tumbits-batch: %s holds %d x %d cells, --ca-size asks for %d x %d\n",
                   o.cellsIn.c_str(), start.width, start.height, o.width, o.height);
      return 1;
    }
    if (!loadCaCells(m, start, error)) {
      std::fprintf(stderr, "tumbits-batch: %s: %s\n", o.cellsIn.c_str(), error.c_str());
      return 1;
    }
  } else {
    if (o.width != 0) resizeTo(m, static_cast<int16_t>(o.width), static_cast<int16_t>(o.height));
    seedCells(m);
  }

  const auto begin = std::chrono::steady_clock::now();
  for (long g = 0; g < o.generations; ++g) stepGeneration(m);
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

  if (!o.cellsOut.empty() && !writeCaCellsFile(m, o.cellsOut, error)) {
    std::fprintf(stderr, "tumbits-batch: %s\n", error.c_str());
    return 1;
  }
  long live = 0;
  const uint8_t* cells = caInput(m);
  const int n = w.caWidth * w.caHeight;
  for (int i = 0; i < n; ++i) live += cells[i] != 0;
  std::fprintf(out,
               "ca_rule=%u size=%dx%d wrap=%s generations=%ld seconds=%.3f "
               "generations_per_second=%.0f non_zero_cells=%ld seed=%u\n",
               static_cast<unsigned>(w.caRule), w.caWidth, w.caHeight, w.caWrap ? "on" : "off",
               o.generations, secs, secs > 0 ? o.generations / secs : 0.0, live,
               static_cast<unsigned>(w.seed));
  return 0;
}

}  // namespace tumbits
