// Many strings hashed side by side give each string's own FNV-1a 32, on
// every lane width this processor runs, whatever the lengths and places of
// the strings, and read nothing past their ends.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fnv1a.h"

namespace tumbits {
namespace {

// The definition, written out apart from the program's own.
uint32_t fnvOf(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

std::vector<FnvLanes> lanesThatRun() {
  std::vector<FnvLanes> all;
  for (FnvLanes l : {FnvLanes::Plain, FnvLanes::Avx2, FnvLanes::Avx512}) {
    if (fnvLanesRun(l)) all.push_back(l);
  }
  return all;
}

const char* nameOf(FnvLanes l) {
  return l == FnvLanes::Plain ? "plain" : l == FnvLanes::Avx2 ? "avx2" : "avx512";
}

struct Batch {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> offsets;
  std::vector<uint16_t> lengths;
  void add(const void* p, size_t n, size_t gap) {
    bytes.resize(bytes.size() + gap);  // puts the next string off any alignment
    offsets.push_back(static_cast<uint32_t>(bytes.size()));
    lengths.push_back(static_cast<uint16_t>(n));
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  std::vector<uint32_t> hash(FnvLanes l) const {
    std::vector<uint32_t> out(offsets.size(), 0xDEADBEEF);
    fnv1a32Many(bytes.data(), offsets.data(), lengths.data(), static_cast<int>(offsets.size()),
                out.data(), l);
    return out;
  }
};

TEST(Fnv1aLanes, PublishedValuesInEveryLane) {
  // The FNV authors' test values for FNV-1a 32.
  const struct {
    const char* text;
    uint32_t hash;
  } known[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
  for (FnvLanes l : lanesThatRun()) {
    // Seventeen strings: each known value lands in every lane of a width.
    Batch b;
    for (int k = 0; k < 17; ++k) {
      const char* t = known[k % 3].text;
      b.add(t, std::strlen(t), static_cast<size_t>(k % 5));
    }
    const auto out = b.hash(l);
    for (int k = 0; k < 17; ++k) {
      EXPECT_EQ(out[static_cast<size_t>(k)], known[k % 3].hash) << nameOf(l) << " string " << k;
    }
  }
}

TEST(Fnv1aLanes, MixedLengthsAndCountsAgreeWithTheDefinition) {
  // Lengths around the word and lane edges, and whole genomes; counts that
  // leave lanes empty, fill them, and spill into another group.
  const int lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 255, 2399, 2400};
  const int counts[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 33};
  uint32_t x = 12345;
  auto nextByte = [&x] {
    x = x * 1103515245u + 12345u;
    return static_cast<uint8_t>(x >> 23);
  };
  for (int count : counts) {
    Batch b;
    std::vector<uint32_t> want;
    for (int k = 0; k < count; ++k) {
      // Neighbours of unlike lengths, so lanes finish at different words.
      const int n = lengths[(k * 7 + count) % std::size(lengths)];
      std::vector<uint8_t> s(static_cast<size_t>(n));
      for (auto& c : s) c = nextByte();
      b.add(s.data(), s.size(), static_cast<size_t>(k % 3));
      want.push_back(fnvOf(s.data(), s.size()));
    }
    for (FnvLanes l : lanesThatRun()) {
      EXPECT_EQ(b.hash(l), want) << nameOf(l) << " count " << count;
    }
  }
}

TEST(Fnv1aLanes, TheSameStringTwiceAndOverlappingStrings) {
  // Offsets may name one place twice or overlap: the lanes only read.
  Batch b;
  std::string text = "lanes read the same bytes for more than one string";
  b.add(text.data(), text.size(), 0);
  const uint32_t start = b.offsets[0];
  for (int k = 1; k < 20; ++k) {
    b.offsets.push_back(start + static_cast<uint32_t>(k % 4));
    b.lengths.push_back(static_cast<uint16_t>(text.size() - static_cast<size_t>(k % 4) - k % 2));
  }
  for (FnvLanes l : lanesThatRun()) {
    const auto out = b.hash(l);
    for (size_t k = 0; k < out.size(); ++k) {
      EXPECT_EQ(out[k], fnvOf(b.bytes.data() + b.offsets[k], b.lengths[k])) << nameOf(l) << k;
    }
  }
}

TEST(Fnv1aLanes, NothingPastAStringsEndIsRead) {
  // Strings that end where readable memory ends: a read past any of them
  // would stop the test.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t span = 2 * page;
  void* map =
      mmap(nullptr, span + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  auto* base = static_cast<uint8_t*>(map);
  ASSERT_EQ(mprotect(base + span, page, PROT_NONE), 0);
  for (size_t i = 0; i < span; ++i) base[i] = static_cast<uint8_t>(i * 31 + 7);
  const int lengths[] = {1, 2, 3, 5, 6, 7, 9, 2399, 2400, 4097};
  std::vector<uint32_t> offsets;
  std::vector<uint16_t> lens;
  for (int k = 0; k < 16; ++k) {
    const int n = lengths[k % std::size(lengths)];
    lens.push_back(static_cast<uint16_t>(n));
    offsets.push_back(static_cast<uint32_t>(span - static_cast<size_t>(n)));
  }
  for (FnvLanes l : lanesThatRun()) {
    std::vector<uint32_t> out(16);
    fnv1a32Many(base, offsets.data(), lens.data(), 16, out.data(), l);
    for (size_t k = 0; k < 16; ++k) {
      EXPECT_EQ(out[k], fnvOf(base + offsets[k], lens[k])) << nameOf(l) << " length " << lens[k];
    }
  }
  munmap(map, span + page);
}

}  // namespace
}  // namespace tumbits
