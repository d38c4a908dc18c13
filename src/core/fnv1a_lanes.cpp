/*
 * Hashes many byte strings with FNV-1a, side by side where the processor allows. fnv1a32Many
 * chooses the path: a vector path takes the strings in batches and hashes their whole 32-bit
 * words, then finishTails carries each hash on through the last bytes. Where the lanes asked for
 * cannot run or an offset is too large, plainMany does the work one string at a time. The result
 * is the same on each path, so the choice affects speed alone.
 */
#include <algorithm>

#include "core/fnv1a.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
// Defined only for x86-64; elsewhere the vector functions are left out and fnvLanesRun accepts
// Plain alone.
#define TUMBITS_FNV_LANES 1
#endif

namespace tumbits {

namespace {

void plainMany(const uint8_t* base, const uint32_t* offsets, const uint16_t* lengths, int count,
               uint32_t* out) {
  for (int k = 0; k < count; ++k) {
    Fnv1a32 h;
    h.bytes(base + offsets[k], lengths[k]);
    out[k] = h.digest();
  }
}

// The last length % 4 bytes of each string, after the lanes took its whole
// words: a word read there could run past the string's end.
void finishTails(const uint8_t* base, const uint32_t* offsets, const uint16_t* lengths, int count,
                 const uint32_t* lanes, uint32_t* out) {
  for (int k = 0; k < count; ++k) {
    // Rounds down to a multiple of 4: a length of 11 gives 8, leaving 3 bytes for this loop.
    const size_t whole = lengths[k] & ~size_t{3};
    // Goes on from the lane's value, not from the offset basis. A string shorter than 4 bytes had
    // no words, so its lane still holds the basis and the whole string is hashed here; an empty
    // one yields the basis itself.
    Fnv1a32 h(lanes[k]);
    h.bytes(base + offsets[k] + whole, lengths[k] - whole);
    out[k] = h.digest();
  }
}

#if defined(TUMBITS_FNV_LANES)

// Each lane reads its string a 32-bit word at a time (a gather) and hashes
// the word's four bytes low byte first, as the plain loop does; a lane whose
// words are done keeps its value under the mask.
__attribute__((target("avx512f"))) void avx512Many(const uint8_t* base, const uint32_t* offsets,
                                                   const uint16_t* lengths, int count,
                                                   uint32_t* out) {
  constexpr int kLanes = 16;
  const __m512i prime = _mm512_set1_epi32(static_cast<int>(Fnv1a32::kPrime));
  const __m512i low = _mm512_set1_epi32(0xFF);
  const __m512i four = _mm512_set1_epi32(4);
  for (int k0 = 0; k0 < count; k0 += kLanes) {
    // The last batch may be short: 20 strings make batches of 16 and 4. The spare lanes keep a
    // word count of 0 from the initialiser below and so are never live.
    const int n = std::min(kLanes, count - k0);
    alignas(64) uint32_t words[kLanes] = {};
    alignas(64) uint32_t where[kLanes] = {};
    alignas(64) uint32_t hashed[kLanes];
    uint32_t most = 0;
    for (int k = 0; k < n; ++k) {
      words[k] = lengths[k0 + k] >> 2;
      where[k] = offsets[k0 + k];
      // The longest string sets the number of rounds; shorter ones drop out under the mask.
      most = std::max(most, words[k]);
    }
    const __m512i wordCount = _mm512_load_si512(words);
    __m512i at = _mm512_load_si512(where);
    __m512i h = _mm512_set1_epi32(static_cast<int>(Fnv1a32::kOffset));
    for (uint32_t j = 0; j < most; ++j) {
      // A lane with 2 words is live for j = 0 and 1 and off from j = 2 on.
      const __mmask16 live =
          _mm512_cmpgt_epu32_mask(wordCount, _mm512_set1_epi32(static_cast<int>(j)));
      // The mask also keeps the gather from reading memory for finished lanes, which would lie
      // outside their strings. Scale 1 makes the offsets count bytes, so strings may start at any
      // address.
      const __m512i word = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, at, base, 1);
      // Finished lanes advance too, but their offsets are not used again.
      at = _mm512_add_epi32(at, four);
      // Low byte first. (The zero-masked shifts keep GCC from warning of
      // the undefined vector the plain ones start from.)
      const __m512i b0 = _mm512_and_si512(word, low);
      const __m512i b1 = _mm512_and_si512(_mm512_maskz_srli_epi32(live, word, 8), low);
      const __m512i b2 = _mm512_and_si512(_mm512_maskz_srli_epi32(live, word, 16), low);
      const __m512i b3 = _mm512_maskz_srli_epi32(live, word, 24);
      // The four steps form a chain and must stay in byte order, each taking the hash the one
      // before left. The low 32 bits of the product match the wrapping uint32_t multiply in
      // Fnv1a32.
      h = _mm512_mask_mullo_epi32(h, live, _mm512_xor_si512(h, b0), prime);
      h = _mm512_mask_mullo_epi32(h, live, _mm512_xor_si512(h, b1), prime);
      h = _mm512_mask_mullo_epi32(h, live, _mm512_xor_si512(h, b2), prime);
      h = _mm512_mask_mullo_epi32(h, live, _mm512_xor_si512(h, b3), prime);
    }
    _mm512_store_si512(hashed, h);
    finishTails(base, offsets + k0, lengths + k0, n, hashed, out + k0);
  }
}

// The same scheme with eight lanes. The mask here is a full vector, all ones in a live lane and
// zero in a finished one, and serves both the gather and the blend.
__attribute__((target("avx2"))) void avx2Many(const uint8_t* base, const uint32_t* offsets,
                                              const uint16_t* lengths, int count, uint32_t* out) {
  constexpr int kLanes = 8;
  const __m256i prime = _mm256_set1_epi32(static_cast<int>(Fnv1a32::kPrime));
  const __m256i low = _mm256_set1_epi32(0xFF);
  const __m256i four = _mm256_set1_epi32(4);
  for (int k0 = 0; k0 < count; k0 += kLanes) {
    const int n = std::min(kLanes, count - k0);
    alignas(32) int32_t words[kLanes] = {};
    alignas(32) int32_t where[kLanes] = {};
    alignas(32) uint32_t hashed[kLanes];
    int32_t most = 0;
    for (int k = 0; k < n; ++k) {
      words[k] = lengths[k0 + k] >> 2;  // at most 16383: signed compares do
      where[k] = static_cast<int32_t>(offsets[k0 + k]);
      most = std::max(most, words[k]);
    }
    const __m256i wordCount = _mm256_load_si256(reinterpret_cast<const __m256i*>(words));
    __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(where));
    __m256i h = _mm256_set1_epi32(static_cast<int>(Fnv1a32::kOffset));
    for (int32_t j = 0; j < most; ++j) {
      const __m256i live = _mm256_cmpgt_epi32(wordCount, _mm256_set1_epi32(j));
      const __m256i word = _mm256_mask_i32gather_epi32(
          _mm256_setzero_si256(), reinterpret_cast<const int*>(base), at, live, 1);
      at = _mm256_add_epi32(at, four);
      const __m256i bytes[4] = {
          _mm256_and_si256(word, low), _mm256_and_si256(_mm256_srli_epi32(word, 8), low),
          _mm256_and_si256(_mm256_srli_epi32(word, 16), low), _mm256_srli_epi32(word, 24)};
      for (const __m256i& byte : bytes) {
        // AVX2 has no masked multiply, so every lane is multiplied and the blend then puts the old
        // hash back in finished lanes.
        const __m256i next = _mm256_mullo_epi32(_mm256_xor_si256(h, byte), prime);
        h = _mm256_blendv_epi8(h, next, live);
      }
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(hashed), h);
    finishTails(base, offsets + k0, lengths + k0, n, hashed, out + k0);
  }
}

#endif

// Lane offsets are 32-bit, and the gathers take them as signed.
bool offsetsFitLanes(const uint32_t* offsets, const uint16_t* lengths, int count) {
  for (int k = 0; k < count; ++k) {
    // Summed in 64 bits because 32 would wrap: offset 0xFFFFFFF0 with length 32 would come out as
    // 16 and pass. One string that does not fit sends the whole call to the plain loop.
    if (uint64_t{offsets[k]} + lengths[k] > uint64_t{0x7FFFFFFF}) return false;
  }
  return true;
}

}  // namespace

bool fnvLanesRun(FnvLanes lanes) {
  switch (lanes) {
    case FnvLanes::Plain:
      return true;
#if defined(TUMBITS_FNV_LANES)
    case FnvLanes::Avx2: {
      // A static local, so the processor is asked once and later calls reuse the answer.
      static const bool avx2 = __builtin_cpu_supports("avx2");
      return avx2;
    }
    case FnvLanes::Avx512: {
      static const bool avx512 = __builtin_cpu_supports("avx512f");
      return avx512;
    }
#else
    default:
      return false;
#endif
  }
  return false;
}

FnvLanes widestFnvLanes() {
  // Tried from the widest down; Plain needs no test, as it runs everywhere.
  static const FnvLanes widest = fnvLanesRun(FnvLanes::Avx512) ? FnvLanes::Avx512
                                 : fnvLanesRun(FnvLanes::Avx2) ? FnvLanes::Avx2
                                                               : FnvLanes::Plain;
  return widest;
}

void fnv1a32Many(const uint8_t* base, const uint32_t* offsets, const uint16_t* lengths, int count,
                 uint32_t* out, FnvLanes lanes) {
  if (count <= 0) return;
#if defined(TUMBITS_FNV_LANES)
  // Lanes the processor lacks must not be entered, since their instructions would fault; such a
  // request falls through to the plain loop and still gets its hashes.
  if (fnvLanesRun(lanes) && lanes != FnvLanes::Plain && offsetsFitLanes(offsets, lengths, count)) {
    if (lanes == FnvLanes::Avx512) {
      avx512Many(base, offsets, lengths, count, out);
    } else {
      avx2Many(base, offsets, lengths, count, out);
    }
    return;
  }
#endif
  plainMany(base, offsets, lengths, count, out);
}

}  // namespace tumbits
