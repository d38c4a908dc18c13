// The inputs the fuzzers found (and the hostile files of earlier bug
// reports), kept in tests/data/fuzz/<reader>/ and checked on every test run
// with the same properties the fuzzers check.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_checks.h"

namespace tumbits {
namespace {

std::vector<std::filesystem::path> inputsOf(const char* reader) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = std::filesystem::path(TUMBITS_TEST_DATA) / "fuzz" / reader;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Reader {
  const char* name;
  std::string (*check)(std::string_view);
};

// Named in test listings by its name, not by its bytes.
void PrintTo(const Reader& c, std::ostream* os) {
  *os << c.name;
}

const Reader kReaders[] = {
    {"experiment", [](std::string_view t) { return fuzzing::checkWorldText(t, true); }},
    {"params", [](std::string_view t) { return fuzzing::checkWorldText(t, false); }},
    {"individual", fuzzing::checkIndividualText},
    {"ca_cells", fuzzing::checkCaCellsText},
};

class FuzzRegressions : public ::testing::TestWithParam<Reader> {};

TEST_P(FuzzRegressions, EveryKeptInputHoldsTheReadersProperties) {
  const auto files = inputsOf(GetParam().name);
  ASSERT_FALSE(files.empty()) << "no inputs kept for " << GetParam().name;
  for (const auto& f : files) {
    EXPECT_EQ(GetParam().check(contents(f)), "") << f.filename();
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tumbits
