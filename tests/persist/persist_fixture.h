#pragma once
// Shared helpers of the persistence tests: a started world, byte snapshots
// of the whole model to prove a refused file changed nothing, and the line
// layout of a parameter block.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "core/model.h"
#include "support/started_model.h"
#include "persist/file_formats.h"

namespace tumbits::testing {

static_assert(std::is_trivially_copyable_v<World>);
static_assert(std::is_trivially_copyable_v<Colony>);
static_assert(std::is_trivially_copyable_v<Tumbit>);
static_assert(std::is_trivially_copyable_v<SlotBlocks>);

// Every byte of the records and blocks a file can reach, and the generator.
inline std::vector<unsigned char> snapshot(const Model& m) {
  std::vector<unsigned char> bytes;
  auto add = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  add(&m.world, sizeof m.world);
  add(m.colonies, sizeof m.colonies);
  add(m.tumbits, sizeof m.tumbits);
  add(m.blocks, sizeof m.blocks);
  const uint16_t rng[2] = {m.rng.state(), m.rng.counter()};
  add(rng, sizeof rng);
  return bytes;
}

// For comparing two models. Their records hold references into their own
// model and padding bytes of their own, so they are compared field by field
// through what a file keeps and what a roll or a load may touch besides.
inline std::string portableSnapshot(const Model& m) {
  std::string s = tumbits::experimentText(m);
  const World& w = m.world;
  auto put = [&](long v) { s += std::to_string(v) + ","; };
  for (uint8_t o : w.order) put(o);
  put(w.selectedTumbit);
  put(w.depthWrapped);
  put(w.trailLimited3d);
  for (int c = 0; c < kColonies; ++c) {
    put(w.trailLimited[c]);
    put(w.breedingCounters[c]);
    put(m.colonies[c].breedingOn);
    put(m.colonies[c].eatOwn);
    put(m.colonies[c].eatOtherA);
    put(m.colonies[c].eatOtherB);
  }
  for (const Point3& p : {w.wallLow, w.wallHigh}) {
    put(p.x);
    put(p.y);
    put(p.z);
  }
  put(m.rng.state());
  put(m.rng.counter());
  for (const Tumbit& t : m.tumbits) {
    for (long v :
         {long{t.colony}, long{t.iq}, long{t.tumbitType}, long{t.windrose}, long{t.speed},
          long{t.bodyIcon}, long{t.direction}, long{t.state}, long{t.position.x},
          long{t.position.y}, long{t.position.z}, long{t.genomeLength}, long{t.directionCount}}) {
      put(v);
    }
    s.append(reinterpret_cast<const char*>(t.genome), kGenomeBytes);
    s.append(reinterpret_cast<const char*>(t.turnTable), kTableSize);
  }
  return s;
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Line numbers (from 0) of the parts of a parameter block, from the
// population and the member counts it holds.
struct ParamsLayout {
  int population = 0;
  int order = 8;
  int eatPreset = 0;
  int eat = 0;
  int colony[3] = {};
  int members[3] = {};
  int traits = 0;
  int furniture = 0;
  int caWrap = 0;
  int reserved = 0;
  int caHeight = 0;
  int end = 0;  // first line after the block

  ParamsLayout(int n, const int memberCounts[3]) : population(n) {
    eatPreset = order + n;
    eat = eatPreset + 1;
    int line = eat + 24;
    for (int c = 0; c < 3; ++c) {
      colony[c] = line;
      members[c] = line + 17;
      line += 17 + memberCounts[c];
    }
    traits = line;
    furniture = traits + 8 * n;
    caWrap = furniture + 11;
    reserved = caWrap + 5;
    caHeight = caWrap + 8;
    end = caHeight + 1;
  }
};

inline ParamsLayout layoutOf(const Model& m) {
  const int counts[3] = {m.colonies[0].memberCount, m.colonies[1].memberCount,
                         m.colonies[2].memberCount};
  return ParamsLayout(m.world.population, counts);
}

// A fresh directory under the system's temporary one, removed afterwards.
// A folder of its own for one test in one process: two test runs on one
// machine (two build trees, or a test run beside a sanitized one) never
// share it.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("tumbits_persist_") + info->test_suite_name() + "_" +
                       info->name() + "_" + std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace tumbits::testing
