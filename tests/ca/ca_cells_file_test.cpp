// The cells text of tumbits-batch, and our Life and Brain against Golly's
// results for the same torus and start (computed once with bgolly and kept
// in tests/data).

#include <gtest/gtest.h>

#include <unistd.h>
#include <ostream>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ca/ca_cells_file.h"
#include "ca_fixture.h"

namespace tumbits {
namespace {

using testing::caModel;
using testing::cell;
using testing::setUpGrid;

// TUMBITS_TEST_DATA comes from the build as a string without a trailing slash.
std::string dataPath(const char* name) {
  return std::string(TUMBITS_TEST_DATA) + "/" + name;
}

// The text starts with the highest y, while the cells are stored from y 0 up. Cell (0, 15) is
// therefore the first number and (15, 0) the last, and parsing must turn the rows back for the
// round trip to match. Rug is used because its cells may hold any value up to 255.
TEST(CellsText, TopRowFirstSingleSpaces) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRug);
  cell(*m, 0, 15) = 7;
  cell(*m, 15, 0) = 255;
  const std::string text = formatCaCells(*m);
  EXPECT_EQ(text.substr(0, 8), "7 0 0 0 ");
  EXPECT_EQ(text.substr(text.size() - 6), "0 255\n");
  CaCellsText read;
  std::string error;
  ASSERT_TRUE(parseCaCells(text, read, error)) << error;
  EXPECT_EQ(read.width, 16);
  EXPECT_EQ(read.height, 16);
  EXPECT_EQ(read.cells, testing::inputCells(*m));
}

TEST(CellsText, RefusesMalformedText) {
  struct Case {
    const char* text;
    const char* reason;
  };
  for (const Case k :
       {Case{"", "no cells"}, Case{"1 2\n1\n", "line 2"}, Case{"1  2\n", "single spaces"},
        Case{"1 2 \n", "single spaces"}, Case{"1 256\n", "above 255"}, Case{"1 x\n", "decimal"},
        Case{"-1 2\n", "decimal"}, Case{"1 2\n\n3 4\n", "empty line"}}) {
    CaCellsText read;
    std::string error;
    EXPECT_FALSE(parseCaCells(k.text, read, error)) << k.text;
    EXPECT_NE(error.find(k.reason), std::string::npos) << k.text << ": " << error;
  }
  CaCellsText read;
  std::string error;
  // Windows line ends and blank lines at the end are accepted, unlike the blank line between rows
  // above. The bottom row 3 4 comes first in the cells.
  EXPECT_TRUE(parseCaCells("1 2\r\n3 4\r\n\n", read, error)) << error;
  EXPECT_EQ(read.cells, (std::vector<uint8_t>{3, 4, 1, 2}));
}

TEST(CellsText, ASizeTheCaCannotTakeLeavesTheGridAsItWas) {
  auto m = caModel();
  setUpGrid(*m, 32, 32, kLife);
  cell(*m, 3, 3) = 1;
  // A width of 18 is refused although it is above the least side, 8 is below that side, and 3600
  // by 20 makes 72000 cells, more than the 57600 a grid can hold.
  for (auto [w, h] : {std::pair{18, 16}, std::pair{8, 16}, std::pair{3600, 20}}) {
    CaCellsText text;
    text.width = w;
    text.height = h;
    // Filled with 1 so that a partial copy would show: cell (4, 4) has to remain 0 after the
    // refusal.
    text.cells.assign(static_cast<size_t>(w) * h, 1);
    std::string error;
    EXPECT_FALSE(loadCaCells(*m, text, error)) << w << "x" << h;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m->world.caWidth, 32);
    EXPECT_EQ(cell(*m, 3, 3), 1);
    EXPECT_EQ(cell(*m, 4, 4), 0);
  }
}

TEST(CellsText, WritesThroughATemporaryFile) {
  auto m = caModel();
  setUpGrid(*m, 16, 16, kRug);
  cell(*m, 2, 2) = 9;
  const std::string path = ::testing::TempDir() + "ca_cells_write.txt";
  std::string error;
  ASSERT_TRUE(writeCaCellsFile(*m, path, error)) << error;
  CaCellsText read;
  ASSERT_TRUE(readCaCellsFile(path, read, error)) << error;
  EXPECT_EQ(read.cells, testing::inputCells(*m));
  // The temporary file sits beside the target with .tmp added and must be gone after a successful
  // write.
  EXPECT_FALSE(std::ifstream(path + ".tmp").good());
  EXPECT_FALSE(writeCaCellsFile(*m, "/nonexistent-dir/cells.txt", error));
  EXPECT_FALSE(readCaCellsFile("/nonexistent-dir/cells.txt", read, error));
}

// Inputs that must be refused quickly and without reading them whole: the
// reason names the file and what the system said.
struct RefusedCellsFile {
  const char* name;
  const char* path;  // empty: the test's own file of `bytes` bytes
  // Used only when the path is empty; the type is the one truncate takes.
  off_t bytes;
  const char* reason;
};

// Named in test listings by its name, not by its bytes.
void PrintTo(const RefusedCellsFile& c, std::ostream* os) {
  *os << c.name;
}

class RefusedCells : public ::testing::TestWithParam<RefusedCellsFile> {};

// Paths such as /dev/zero are tried as they stand, and an empty path makes the test build its own
// file.
TEST_P(RefusedCells, AreRefusedByTheirSizeOrTheSystemsReason) {
  const RefusedCellsFile& c = GetParam();
  std::string path = c.path;
  if (path.empty()) {
    // Sparse: a size far beyond any grid, taking no room on the disk.
    path = ::testing::TempDir() + "ca_cells_" + c.name + ".txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Begins with valid cells text, so that the size is the reason for the refusal rather than the
    // content.
    std::fputs("1 2 3 4\n", f);
    std::fclose(f);
    ASSERT_EQ(::truncate(path.c_str(), c.bytes), 0);
  }
  CaCellsText read;
  std::string error;
  EXPECT_FALSE(readCaCellsFile(path, read, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  // Tests c.path because path has been filled in by now. Only a file made here is removed, never
  // one of the system paths.
  if (std::string(c.path).empty()) std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedCells,
    ::testing::Values(RefusedCellsFile{"missing", "/nonexistent-dir/cells.txt", 0,
                                       "No such file or directory"},
                      RefusedCellsFile{"endless", "/dev/zero", 0, "too large"},
                      RefusedCellsFile{"folder", "/", 0, "a folder"},
                      RefusedCellsFile{"huge", "", off_t{96} << 20, "too large"},
                      RefusedCellsFile{"just_over", "", kMaxCaCellsBytes + 1, "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// Narrow rows give the longest text, since a row end costs two bytes and a space one. A row is 16
// * 3 + 15 + 2 = 65 bytes, and 3600 rows make 234000. Together with the just_over case this holds
// the limit from both sides.
TEST(CellsText, TheLargestGridFitsTheReadLimit) {
  // 57600 cells of 255 in rows of 16: the widest text the grid can have.
  std::string row = "255";
  for (int x = 1; x < kCaMinSide; ++x) row += " 255";
  std::string text;
  for (int y = 0; y < kCaCapacity / kCaMinSide; ++y) text += row + "\r\n";
  EXPECT_LE(text.size(), kMaxCaCellsBytes);
  CaCellsText parsed;
  std::string error;
  ASSERT_TRUE(parseCaCells(text, parsed, error)) << error;
  EXPECT_EQ(parsed.width * parsed.height, kCaCapacity);
}

// One rule with two files from the test data folder: the start, and Golly's cells 100 generations
// later.
struct GollyCase {
  int rule;
  const char* start;
  const char* golly;
};

class AgainstGolly : public ::testing::TestWithParam<GollyCase> {};

TEST_P(AgainstGolly, HundredGenerationsOnA64Torus) {
  const GollyCase& k = GetParam();
  auto m = caModel();
  m->world.caRule = static_cast<uint8_t>(k.rule);
  // Setting caRule alone is not enough; selectRule puts it into effect, here before the cells are
  // loaded. The grid takes its size from the loaded text, so setUpGrid is not called.
  selectRule(*m);
  CaCellsText start, expected;
  std::string error;
  ASSERT_TRUE(readCaCellsFile(dataPath(k.start), start, error)) << error;
  ASSERT_TRUE(readCaCellsFile(dataPath(k.golly), expected, error)) << error;
  ASSERT_TRUE(loadCaCells(*m, start, error)) << error;
  for (int g = 0; g < 100; ++g) stepGeneration(*m);
  EXPECT_EQ(testing::inputCells(*m), expected.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Data, AgainstGolly,
    ::testing::Values(GollyCase{kLife, "ca_life_64_start.txt", "ca_life_64_golly_100.txt"},
                      GollyCase{kBrain, "ca_brain_64_start.txt", "ca_brain_64_golly_100.txt"}));

}  // namespace
}  // namespace tumbits
