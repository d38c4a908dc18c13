/*
 * Converts the automaton's grid to plain text and back. Reading goes from file to text to
 * CaCellsText, which loadCaCells then checks and copies into the input buffer; writing formats
 * that buffer and replaces the file. Both directions reverse the row order, so a grid written and
 * read again keeps its orientation. Failures come back as false with a message, to which the file
 * functions add the path.
 */
#include "ca/ca_cells_file.h"

#include <cstdio>
#include <cstring>

#include "ca/cellular_automaton.h"
#include "core/safe_file.h"

namespace tumbits {
namespace {

std::string lineError(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool parseCaCells(const std::string& text, CaCellsText& out, std::string& error) {
  std::vector<std::vector<uint8_t>> rows;
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last line may lack its line end; pos then passes the end of the text and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line ends the grid if nothing but line ends follow. Text made of empty lines alone
    // therefore ends up as "no cells".
    if (line.empty()) {
      // Only trailing empty lines are allowed.
      if (text.find_first_not_of("\r\n", pos) != std::string::npos) {
        error = lineError(lineNo, "empty line inside the grid");
        return false;
      }
      break;
    }
    std::vector<uint8_t> row;
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] < '0' || line[i] > '9') {
        error = lineError(lineNo, "expected a decimal number at column " + std::to_string(i + 1));
        return false;
      }
      int value = 0;
      while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i] - '0');
        // Checked after each digit, so value cannot overflow however long the number: "300" is
        // refused at its third digit, while "007" passes as 7.
        if (value > 255) {
          error = lineError(lineNo, "a cell value above 255");
          return false;
        }
        ++i;
      }
      row.push_back(static_cast<uint8_t>(value));
      if (i < line.size()) {
        // Refuses a separator other than a space, a space at the line's end and a doubled space.
        // "1 2 " fails because its last space has nothing after it.
        if (line[i] != ' ' || i + 1 == line.size() || line[i + 1] == ' ') {
          error = lineError(lineNo, "numbers must be separated by single spaces");
          return false;
        }
        ++i;
      }
    }
    if (!rows.empty() && row.size() != rows.front().size()) {
      error = lineError(lineNo, "has " + std::to_string(row.size()) + " cells, line 1 has " +
                                    std::to_string(rows.front().size()));
      return false;
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) {
    error = "no cells";
    return false;
  }
  out.width = static_cast<int>(rows.front().size());
  out.height = static_cast<int>(rows.size());
  out.cells.assign(static_cast<size_t>(out.width) * out.height, 0);
  // With three lines, the first (k = 0) goes to row 2 and the last to row 0.
  for (int k = 0; k < out.height; ++k) {
    // The first line is the top row of the picture, row H - 1.
    const int r = out.height - 1 - k;
    std::memcpy(out.cells.data() + static_cast<size_t>(r) * out.width, rows[k].data(), out.width);
  }
  return true;
}

bool readCaCellsFile(const std::string& path, CaCellsText& out, std::string& error) {
  std::string text;
  std::string why;
  if (!readWholeFile(path, text, &why, kMaxCaCellsBytes)) {
    error = path + ": " + why;
    return false;
  }
  if (!parseCaCells(text, out, error)) {
    error = path + ", " + error;
    return false;
  }
  return true;
}

std::string formatCaCells(const Model& m) {
  const int w = m.world.caWidth;
  const int h = m.world.caHeight;
  const uint8_t* cells = caInput(m);
  std::string text;
  // Room for the worst case: the first cell takes three digits, each further one a space and three
  // digits, and the line end fills the byte the first cell saved, making 4 * w a row.
  text.reserve(static_cast<size_t>(w) * h * 4);
  char number[8];
  for (int r = h - 1; r >= 0; --r) {
    for (int x = 0; x < w; ++x) {
      const int n = std::snprintf(number, sizeof number, x == 0 ? "%u" : " %u",
                                  static_cast<unsigned>(cells[r * w + x]));
      text.append(number, n);
    }
    text.push_back('\n');
  }
  return text;
}

bool writeCaCellsFile(const Model& m, const std::string& path, std::string& error) {
  std::string why;
  if (!writeFileReplacing(path, formatCaCells(m), &why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

bool loadCaCells(Model& m, const CaCellsText& text, std::string& error) {
  const int w = text.width;
  const int h = text.height;
  // The last test makes the later copy fit the grid exactly. The limits also keep the int16_t
  // casts lossless: with sides of at least 16 and 57600 cells at most, no side exceeds 3600.
  if (w < kCaMinSide || h < kCaMinSide || w % 4 != 0 || h % 4 != 0 ||
      static_cast<long>(w) * h > kCaCapacity || text.cells.size() != static_cast<size_t>(w) * h) {
    error = "a grid of " + std::to_string(w) + " x " + std::to_string(h) +
            " cells; the CA takes sides that are multiples of 4, at least 16, and at most " +
            std::to_string(kCaCapacity) + " cells";
    return false;
  }
  // Checked before resizing, so a refusal leaves the grid as it was.
  if (!m.ca.automaton.buffersInUse) {
    error = "the CA has no cells in a 3D world";
    return false;
  }
  // The resize comes first because the copied rows are packed at the new width.
  resizeTo(m, static_cast<int16_t>(w), static_cast<int16_t>(h));
  std::memcpy(caInput(m), text.cells.data(), text.cells.size());
  m.ca.automaton.phase = 0;
  return true;
}

}  // namespace tumbits
