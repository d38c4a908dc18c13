#pragma once
// The CA cells as plain text: one line per cell row, the top row of the
// picture (row H - 1) first, each cell a decimal number 0..255, the numbers
// separated by single spaces.

#include <cstdint>
#include <string>
#include <vector>

#include "core/model.h"

namespace tumbits {

struct CaCellsText {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;  // row-major, row 0 (the bottom line) first
};

// The largest grid written out: 57600 cells of "255 ", a line end for each
// of its at most 3600 rows, and room to spare. A larger file is refused by
// its size, before it is read.
inline constexpr size_t kMaxCaCellsBytes = 256u * 1024u;

// Reads a cells file (at most kMaxCaCellsBytes). On failure returns false with a reason a user can
// act on in `error` and leaves `out` unspecified.
bool readCaCellsFile(const std::string& path, CaCellsText& out, std::string& error);
// Parses cells text (the file's contents).
bool parseCaCells(const std::string& text, CaCellsText& out, std::string& error);

// The current generation (the input buffer) as cells text.
std::string formatCaCells(const Model& m);
// Writes it through writeFileReplacing, so a failed write never leaves a
// half-written file in place of a good one.
bool writeCaCellsFile(const Model& m, const std::string& path, std::string& error);

// Puts read cells into the grid: the size becomes the file's (which must be
// a size the CA can take: multiples of 4, at least 16, at most 57600
// cells), and the cells fill the input buffer. Refused (false, reason in
// `error`) without any change otherwise.
bool loadCaCells(Model& m, const CaCellsText& text, std::string& error);

}  // namespace tumbits
