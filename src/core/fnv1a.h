#pragma once
// FNV-1a, the one hash of the program's fingerprints: tumbits-batch's genes
// fingerprint, the lineage record's genome fingerprints, and the tests'
// hashes of whole runs. Values go in byte by byte, integers low byte first
// and floats by their bits, so that neither padding nor byte order plays a
// part and two builds agree exactly.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tumbits {

struct Model;

template <class H>
class Fnv1a {
  static_assert(std::is_same_v<H, uint32_t> || std::is_same_v<H, uint64_t>);

 public:
  static constexpr H kOffset = sizeof(H) == 4 ? H(2166136261u) : H(0xCBF29CE484222325ull);
  static constexpr H kPrime = sizeof(H) == 4 ? H(16777619u) : H(0x100000001B3ull);

  Fnv1a() = default;
  // From another start than the offset basis (a value already hashed).
  explicit Fnv1a(H start) : h_(start) {}

  void byte(uint8_t b) { h_ = (h_ ^ b) * kPrime; }
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) byte(p[i]);
  }
  template <class T>
  void value(T v) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    if constexpr (std::is_enum_v<T>) {
      value(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
      uint8_t b[sizeof(T)];
      std::memcpy(b, &v, sizeof(T));
      bytes(b, sizeof(T));
    } else {
      auto u = static_cast<std::make_unsigned_t<T>>(v);
      for (size_t i = 0; i < sizeof(T); ++i) {
        byte(static_cast<uint8_t>(u & 0xFF));
        u = static_cast<std::make_unsigned_t<T>>(u >> 4 >> 4);
      }
    }
  }
  H digest() const { return h_; }

 private:
  H h_ = kOffset;
};

using Fnv1a32 = Fnv1a<uint32_t>;
using Fnv1a64 = Fnv1a<uint64_t>;

// The genes of every active Tumbit in update order, each its first
// genomeLength bytes: two runs that bred alike give the same value, and it
// moves whenever a breeding changed any gene (tumbits-batch's "genes=").
uint32_t genesFingerprint(const Model& m);

// FNV-1a 32 of many byte strings at once. A single string's hash is one
// long chain of dependent multiplies; several strings side by side keep the
// multiplier busy, lane by lane, and give exactly Fnv1a32's values.
enum class FnvLanes : uint8_t {
  Plain,   // one string after the other
  Avx2,    // eight strings side by side
  Avx512,  // sixteen strings side by side
};
// Whether this processor runs the given lanes, and the widest it runs.
bool fnvLanesRun(FnvLanes lanes);
FnvLanes widestFnvLanes();
// out[k] = FNV-1a 32 of the lengths[k] bytes at base + offsets[k], for k
// below count. Reads nothing outside the strings.
void fnv1a32Many(const uint8_t* base, const uint32_t* offsets, const uint16_t* lengths, int count,
                 uint32_t* out, FnvLanes lanes);
inline void fnv1a32Many(const uint8_t* base, const uint32_t* offsets, const uint16_t* lengths,
                        int count, uint32_t* out) {
  fnv1a32Many(base, offsets, lengths, count, out, widestFnvLanes());
}

}  // namespace tumbits
