// Built with -mssse3 and called only where the processor has it; it touches
// nothing but the arrays it is given, so no inline function compiled for
// SSSE3 can be linked into the rest of the program.

#include "core/turmite_tables.h"

#if defined(TUMBITS_SSSE3_TABLES)
#include <tmmintrin.h>
#endif

namespace tumbits {

#if defined(TUMBITS_SSSE3_TABLES)

namespace {

// Byte k of the result is byte 3k + lane of the 48 bytes a, b, c (lane 0:
// turn genes, 1: next-state genes, 2: pen genes); -1 picks a zero.
struct Gather {
  __m128i a, b, c;
};

Gather gatherFor(int lane) {
  alignas(16) int8_t ia[16], ib[16], ic[16];
  for (int k = 0; k < 16; ++k) {
    const int at = 3 * k + lane;
    ia[k] = static_cast<int8_t>(at < 16 ? at : -1);
    ib[k] = static_cast<int8_t>(at >= 16 && at < 32 ? at - 16 : -1);
    ic[k] = static_cast<int8_t>(at >= 32 ? at - 32 : -1);
  }
  return {_mm_load_si128(reinterpret_cast<const __m128i*>(ia)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(ib)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(ic))};
}

inline __m128i gather(const Gather& g, __m128i a, __m128i b, __m128i c) {
  return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, g.a), _mm_shuffle_epi8(b, g.b)),
                      _mm_shuffle_epi8(c, g.c));
}

// factor * gene / 256 for sixteen genes: the products fit 16 bits, and
// their high bytes are the quotients.
inline __m128i scaled(__m128i genes, __m128i factor) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(genes, zero), factor), 8);
  const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(genes, zero), factor), 8);
  return _mm_packus_epi16(low, high);
}

}  // namespace

int fillTurmiteTablesSsse3(const TurmiteTableRows& r) {
  static const Gather turnGenes = gatherFor(0);
  static const Gather nextGenes = gatherFor(1);
  static const Gather penGenes = gatherFor(2);
  const __m128i directions = _mm_set1_epi16(static_cast<int16_t>(r.directions));
  const __m128i states = _mm_set1_epi16(static_cast<int16_t>(r.states));
  const __m128i bright = _mm_set1_epi8(static_cast<char>(r.bright));
  const __m128i dark = _mm_set1_epi8(static_cast<char>(r.dark));
  const __m128i zero = _mm_setzero_si128();
  const int groups = r.entries / 16;
  for (int g = 0; g < groups; ++g) {
    const uint8_t* from = r.genes + 48 * g;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 32));
    const int e = 16 * g;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.turn + e),
                     scaled(gather(turnGenes, a, b, c), directions));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.next + e),
                     scaled(gather(nextGenes, a, b, c), states));
    // A gene of 128 or more is negative as a signed byte.
    const __m128i high = _mm_cmplt_epi8(gather(penGenes, a, b, c), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.pen + e),
                     _mm_or_si128(_mm_and_si128(high, bright), _mm_andnot_si128(high, dark)));
  }
  return 16 * groups;
}

#else

int fillTurmiteTablesSsse3(const TurmiteTableRows&) {
  return 0;
}

#endif

}  // namespace tumbits
