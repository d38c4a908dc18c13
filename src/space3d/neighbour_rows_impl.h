// The body of neighbourRowsFourLanes, neighbourRowsEightLanes and
// neighbourRowsSixteenLanes (see neighbour_rows.h). The including file
// defines TUMBITS_ROW_LANES (4, 8 or 16) and the name of the entry point,
// TUMBITS_ROW_ENTRY. Everything here has
// internal linkage.
//
// Arithmetic note. The geometry is defined with Vector3 arithmetic, which
// computes in double and rounds each result to float. For a single +, -, x,
// / or square root of floats that is exactly the float operation itself
// (the double result rounds to the same float), so the per-pair work below
// uses plain float operations, a lane per pair. Only a dot product, which
// rounds once after three products and two sums, needs double lanes.

#include <cstdint>
#include <type_traits>

#if defined(__AVX512F__) || defined(__AVX2__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#include "space3d/neighbour_geometry.h"
#include "space3d/neighbour_rows.h"

#if !defined(TUMBITS_ROW_LANES) || !defined(TUMBITS_ROW_ENTRY)
#error "define TUMBITS_ROW_LANES and TUMBITS_ROW_ENTRY before including this file"
#endif

namespace tumbits {
namespace {

constexpr int W = TUMBITS_ROW_LANES;
static_assert(W == 4 || W == 8 || W == 16, "four, eight or sixteen lanes");
static_assert(kPaddedRow % W == 0, "rows are whole groups");

typedef float FloatV __attribute__((vector_size(4 * W)));
typedef int32_t IntV __attribute__((vector_size(4 * W)));
typedef double DoubleV __attribute__((vector_size(8 * W)));

template <typename V, typename S>
[[gnu::always_inline]] inline V splat(S v) {
  if constexpr (std::is_integral_v<S>) {
    // Adding an integer to zeros broadcasts it in one instruction.
    return V{} + v;
  } else {
    // Floats are only splatted from constants (0 + -0 would lose a sign).
    V r;
    for (int k = 0; k < W; ++k) r[k] = v;
    return r;
  }
}

template <typename V, typename S>
[[gnu::always_inline]] inline V load(const S* from) {
  V v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}

template <typename V, typename S>
[[gnu::always_inline]] inline void store(S* to, V v) {
  __builtin_memcpy(to, &v, sizeof v);
}

[[gnu::always_inline]] inline IntV lanes() {
  IntV r;
  for (int k = 0; k < W; ++k) r[k] = k;
  return r;
}

[[gnu::always_inline]] inline FloatV sqrtV(FloatV v) {
#if TUMBITS_ROW_LANES == 16
  // The masked forms: GCC 12's plain ones read an undefined vector and warn.
  return __builtin_bit_cast(FloatV, _mm512_maskz_sqrt_ps(0xFFFF, __builtin_bit_cast(__m512, v)));
#elif TUMBITS_ROW_LANES == 8
  return __builtin_bit_cast(FloatV, _mm256_sqrt_ps(__builtin_bit_cast(__m256, v)));
#elif defined(__SSE2__)
  return __builtin_bit_cast(FloatV, _mm_sqrt_ps(__builtin_bit_cast(__m128, v)));
#else
  for (int k = 0; k < W; ++k) v[k] = __builtin_sqrtf(v[k]);
  return v;
#endif
}

// In place: without AVX a vector of this size is not returned in registers.
[[gnu::always_inline]] inline void takeSquareRoot(DoubleV& v) {
#if TUMBITS_ROW_LANES == 16
  __m512d half[2];
  __builtin_memcpy(half, &v, sizeof v);
  half[0] = _mm512_maskz_sqrt_pd(0xFF, half[0]);
  half[1] = _mm512_maskz_sqrt_pd(0xFF, half[1]);
  __builtin_memcpy(&v, half, sizeof v);
#elif TUMBITS_ROW_LANES == 8
  __m256d half[2];
  __builtin_memcpy(half, &v, sizeof v);
  half[0] = _mm256_sqrt_pd(half[0]);
  half[1] = _mm256_sqrt_pd(half[1]);
  __builtin_memcpy(&v, half, sizeof v);
#elif defined(__SSE2__)
  __m128d half[2];
  __builtin_memcpy(half, &v, sizeof v);
  half[0] = _mm_sqrt_pd(half[0]);
  half[1] = _mm_sqrt_pd(half[1]);
  __builtin_memcpy(&v, half, sizeof v);
#else
  for (int k = 0; k < W; ++k) v[k] = __builtin_sqrt(v[k]);
#endif
}

// One bit per lane where the mask is set.
[[gnu::always_inline]] inline unsigned bitsOf(IntV mask) {
#if TUMBITS_ROW_LANES == 16
  // A whole lane of -1 is below zero.
  return static_cast<unsigned>(
      _mm512_cmplt_epi32_mask(__builtin_bit_cast(__m512i, mask), _mm512_setzero_si512()));
#elif TUMBITS_ROW_LANES == 8
  return static_cast<unsigned>(_mm256_movemask_ps(__builtin_bit_cast(__m256, mask)));
#elif defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_ps(__builtin_bit_cast(__m128, mask)));
#else
  unsigned b = 0;
  for (int k = 0; k < W; ++k) b |= (mask[k] != 0 ? 1u : 0u) << k;
  return b;
#endif
}

// a where the mask is set, b elsewhere. Spelled out because the vector
// "?:" also normalises its mask to 0 and -1 first, which costs two
// instructions more without a blend instruction. With one, the blend is
// written out as well: the compiler would otherwise turn the intrinsic
// into that "?:" and compare every mask with zero again (masks here are
// always whole lanes of 0 or -1). With AVX-512 the and-or below is one
// ternary-logic instruction.
[[gnu::always_inline]] inline IntV select(IntV mask, IntV a, IntV b) {
#if TUMBITS_ROW_LANES == 8
  __m256 r;
  asm("vblendvps %3, %2, %1, %0"
      : "=x"(r)
      : "x"(__builtin_bit_cast(__m256, b)), "x"(__builtin_bit_cast(__m256, a)),
        "x"(__builtin_bit_cast(__m256, mask)));
  return __builtin_bit_cast(IntV, r);
#else
  return (a & mask) | (b & ~mask);
#endif
}

[[gnu::always_inline]] inline FloatV select(IntV mask, FloatV a, FloatV b) {
  return __builtin_bit_cast(FloatV,
                            select(mask, __builtin_bit_cast(IntV, a), __builtin_bit_cast(IntV, b)));
}

// The shorter way across a wrapped axis; an extent of 0 leaves every
// difference as it is. A difference of exactly half the extent keeps its
// sign, so the rule is odd: Q's difference toward P is exactly the negated
// one of P toward Q. Written without branches: in a flock that straddles
// the seam they would be mispredicted half of the time.
[[gnu::always_inline]] inline IntV wrapDelta(IntV d, IntV extent, IntV half) {
  // Comparisons give -1 in a lane where they hold: a mask, not a factor.
  return d + (extent & (d < -half)) - (extent & (d > half));
}

struct Relations {
  FloatV squared, distance, x, y, z;
};

struct Origin {
  IntV x, y, z;
};

struct Wrap {
  IntV extent[3], half[3];
};

// The relations of one position (the origin) to positions q0..q0+W-1.
// In a lane that is "mirrored" the pair belongs to the other side: it
// divides the negated difference and negates the quotient, which gives the
// other side's direction negated, zeros with their sign included.
template <bool kSmall, bool kThreeD>
[[gnu::always_inline]] inline Relations relate(const NeighbourRowsInput& in, const Wrap& wr,
                                               const Origin& o, int q0, IntV mirrored) {
  IntV dx = wrapDelta(load<IntV>(in.x + q0) - o.x, wr.extent[0], wr.half[0]);
  IntV dy = wrapDelta(load<IntV>(in.y + q0) - o.y, wr.extent[1], wr.half[1]);
  IntV dz = kThreeD ? wrapDelta(load<IntV>(in.z + q0) - o.z, wr.extent[2], wr.half[2]) : IntV{};

  // The squared length of an integer difference is exact as an integer, and
  // one rounding to float gives what the dot product of the difference with
  // itself gives.
  Relations r;
  if (kSmall) {
#if TUMBITS_ROW_LANES >= 8
    r.squared = __builtin_convertvector(dx * dx + dy * dy + dz * dz, FloatV);
#elif defined(__SSE2__)
    // SSE2 has no 32-bit lane multiply, but the differences fit 16 bits,
    // so pairs of squares are one multiply-add: (dx, dy) interleaved, then
    // (dz, 0).
    const __m128i zero = _mm_setzero_si128();
    const __m128i xy16 =
        _mm_packs_epi32(__builtin_bit_cast(__m128i, dx), __builtin_bit_cast(__m128i, dy));
    const __m128i xy = _mm_unpacklo_epi16(xy16, _mm_unpackhi_epi64(xy16, xy16));
    __m128i sum = _mm_madd_epi16(xy, xy);
    if (kThreeD) {
      const __m128i z =
          _mm_unpacklo_epi16(_mm_packs_epi32(__builtin_bit_cast(__m128i, dz), zero), zero);
      sum = _mm_add_epi32(sum, _mm_madd_epi16(z, z));
    }
    r.squared = __builtin_bit_cast(FloatV, _mm_cvtepi32_ps(sum));
#else
    r.squared = __builtin_convertvector(dx * dx + dy * dy + dz * dz, FloatV);
#endif
  } else {
    // Coordinates far outside any world: exact in 64 bits, lane by lane.
    for (int k = 0; k < W; ++k) {
      r.squared[k] = static_cast<float>(int64_t{dx[k]} * dx[k] + int64_t{dy[k]} * dy[k] +
                                        int64_t{dz[k]} * dz[k]);
    }
  }
  r.distance = sqrtV(r.squared);
  // A distance is 0 or at least 1. At 0 the direction is the difference
  // itself, (0, 0, 0), which dividing by 1 leaves as it is.
  const FloatV divisor = select(r.distance > 1e-6f, r.distance, splat<FloatV>(1.0f));
  dx = (dx ^ mirrored) - mirrored;
  dy = (dy ^ mirrored) - mirrored;
  const IntV sign = mirrored & splat<IntV>(INT32_MIN);
  r.x = __builtin_bit_cast(
      FloatV, __builtin_bit_cast(IntV, __builtin_convertvector(dx, FloatV) / divisor) ^ sign);
  r.y = __builtin_bit_cast(
      FloatV, __builtin_bit_cast(IntV, __builtin_convertvector(dy, FloatV) / divisor) ^ sign);
  if (kThreeD) {
    dz = (dz ^ mirrored) - mirrored;
    r.z = __builtin_bit_cast(
        FloatV, __builtin_bit_cast(IntV, __builtin_convertvector(dz, FloatV) / divisor) ^ sign);
  } else {
    // +0 divided by a positive divisor is +0, negated -0: the sign alone.
    r.z = __builtin_bit_cast(FloatV, sign);
  }
  return r;
}

// One record's rows, read out of the input once: stores into the rows
// could otherwise be taken to change the pointers.
struct Rows {
  float* __restrict squared;
  float* __restrict distance;
  float* __restrict x;
  float* __restrict y;
  float* __restrict z;
};

// Each position's rows, looked up once a call.
struct RowTable {
  NeighbourRows* at[kRowSlots];
};

[[gnu::always_inline]] inline Rows rowsOf(const RowTable& table, int p) {
  NeighbourRows& r = *table.at[p];
  return Rows{r.squaredDistances, r.distances, r.directionX, r.directionY, r.directionZ};
}

// A whole group into the rows at q0.
[[gnu::always_inline]] inline void storeGroup(const Rows& rows, int q0, const Relations& r) {
  store(rows.squared + q0, r.squared);
  store(rows.distance + q0, r.distance);
  store(rows.x + q0, r.x);
  store(rows.y + q0, r.y);
  store(rows.z + q0, r.z);
}

// The lanes of a group that are set in `only`, below `count`, one by one.
[[gnu::always_inline]] inline void storeLanes(const Rows& rows, int q0, const Relations& r,
                                              int count, unsigned only) {
  for (int k = 0; k < count; ++k) {
    if (!(only >> k & 1u)) continue;
    const int q = q0 + k;
    rows.squared[q] = r.squared[k];
    rows.distance[q] = r.distance[k];
    rows.x[q] = r.x[k];
    rows.y[q] = r.y[k];
    rows.z[q] = r.z[k];
  }
}

// Step 1 for the position p: its row of relations. A boid-like position
// keeps one to every other position, a Turmite only to the boid-like ones
// (the rest of its row, and everybody's own entry, hold what they held).
//
// Each relation is worked out by the side that owns the pair - the earlier
// of two boid-like Tumbits, the boid-like one of a pair with a Turmite - and
// the other side holds its negation. Every row is computed here from its own
// side, which gives the same bits: the distances do not depend on the side,
// and a mirrored lane gives the owner's direction negated.
template <bool kSmall, bool kThreeD>
void relateRow(const NeighbourRowsInput& in, const RowTable& table, const Wrap& wr, int p) {
  const int n = in.n;
  const Origin o{splat<IntV>(in.x[p]), splat<IntV>(in.y[p]), splat<IntV>(in.z[p])};
  const Rows rows = rowsOf(table, p);

  if (!in.boidMask[p]) {
    // A Turmite's relations all belong to the boid-like side.
    for (int q0 = 0; q0 < n; q0 += W) {
      const unsigned boids = bitsOf(load<IntV>(in.boidMask + q0));
      if (!boids) continue;
      const Relations r = relate<kSmall, kThreeD>(in, wr, o, q0, splat<IntV>(-1));
      storeLanes(rows, q0, r, n - q0 < W ? n - q0 : W, boids);
    }
    return;
  }

  const float ownSquared = rows.squared[p];
  const float ownDistance = rows.distance[p];
  const float ownX = rows.x[p];
  const float ownY = rows.y[p];
  const float ownZ = rows.z[p];
  // Whole groups, into the padding of the rows as well. Before P's own
  // group every boid-like position is an earlier one and mirrored; after
  // it none is, which leaves the mirroring out of the arithmetic.
  const int own = p / W * W;
  for (int q0 = 0; q0 < own; q0 += W) {
    storeGroup(rows, q0, relate<kSmall, kThreeD>(in, wr, o, q0, load<IntV>(in.boidMask + q0)));
  }
  const IntV mirrored = load<IntV>(in.boidMask + own) & (lanes() + own < splat<IntV>(p));
  storeGroup(rows, own, relate<kSmall, kThreeD>(in, wr, o, own, mirrored));
  for (int q0 = own + W; q0 < n; q0 += W) {
    storeGroup(rows, q0, relate<kSmall, kThreeD>(in, wr, o, q0, IntV{}));
  }
  // The row was stored whole, its own entry with it.
  rows.squared[p] = ownSquared;
  rows.distance[p] = ownDistance;
  rows.x[p] = ownX;
  rows.y[p] = ownY;
  rows.z[p] = ownZ;
}

// Step 2 for the boid-like positions p0..p0+W-1, a lane each: their nearest
// visible neighbours and the pull of their own crowds, from the rows of
// the others (Q's relation to P is P's to Q with the direction negated).
//
// Each lane goes through the others in order, one neighbour after another:
// the view test is inclusive (a neighbour right on the edge
// of the view is seen), comparisons are strict, so of equal distances the
// earlier position wins, and a neighbour nearer than the second but not the
// nearest becomes the second. The second is worked out in every lane; only
// those that track one keep it. The crowd is every colony mate, seen or
// not, weighted by the inverse square of its distance; a mate on the very
// same spot has no direction and weight 0, which adds nothing to sums that
// start at +0 (they never become -0), so it costs no branch.
template <bool kThreeD>
void searchGroup(const NeighbourRowsInput& in, const RowTable& table, NeighbourRowsOutput& out,
                 int p0) {
  const int n = in.n;
  const IntV self = lanes() + p0;
  const IntV searching = load<IntV>(in.boidMask + p0);
  const IntV colony = load<IntV>(in.colony + p0);
  const FloatV viewCosine = load<FloatV>(in.viewCosine + p0);
  const FloatV fhx = load<FloatV>(in.headingX + p0);
  const FloatV fhy = load<FloatV>(in.headingY + p0);
  const FloatV fhz = load<FloatV>(in.headingZ + p0);
  const DoubleV hx = __builtin_convertvector(fhx, DoubleV);
  const DoubleV hy = __builtin_convertvector(fhy, DoubleV);
  const DoubleV hz = __builtin_convertvector(fhz, DoubleV);
  // The view test, by its definition a dot product rounded once from
  // double, is first estimated in float: three products and two sums, each
  // rounded, put it within 2^-21.5 of the exact product as long as the
  // heading is at most about a unit long (a direction is never longer than
  // 1 + 2^-22). An estimate more than 2^-20 above the view's cosine is then
  // seen by the exact test too, one more than 2^-19 below it is not (for a
  // cosine of at most 1 the floats around it are less than 2^-23 apart).
  // Only a neighbour within that hair of the edge costs the double test.
  const FloatV surelySeen = viewCosine + splat<FloatV>(0x1p-20f);
  const FloatV surelyUnseen = viewCosine - splat<FloatV>(0x1p-19f);
  const IntV estimable = (__builtin_convertvector(hx * hx + hy * hy + hz * hz, FloatV) <= 1.01f) &
                         (viewCosine <= 1.0f) & (viewCosine >= -1.0f);
  const bool estimate = (bitsOf(searching & ~estimable) == 0);

  const FloatV nobody = splat<FloatV>(kNobodyDistance);
  const FloatV one = splat<FloatV>(1.0f);
  const FloatV zero = splat<FloatV>(0.0f);
  const IntV signBit = splat<IntV>(INT32_MIN);
  // The heading negated, for Q's directions toward P (see below).
  const FloatV awayX = __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, fhx) ^ signBit);
  const FloatV awayY = __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, fhy) ^ signBit);
  const FloatV awayZ = __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, fhz) ^ signBit);

  FloatV nearestDistance = nobody, secondDistance = nobody;
  IntV nearest = splat<IntV>(-1), second = splat<IntV>(-1);
  FloatV weightSum = zero, pullX = zero, pullY = zero, pullZ = zero;

  IntV qv = IntV{};
  for (int q = 0; q < n; ++q, qv += 1) {
    // Q's rows hold its relations to every P this search keeps (what the
    // other lanes read is not used).
    const NeighbourRows& rows = *table.at[q];
    const FloatV r = load<FloatV>(rows.distances + p0);
    const FloatV squared = load<FloatV>(rows.squaredDistances + p0);
    // Q's directions toward P: P's toward Q are their negations, which the
    // arithmetic below takes on the other factor wherever it can (a product
    // changes sign with either factor, to the bit).
    const FloatV qx = load<FloatV>(rows.directionX + p0);
    const FloatV qy = load<FloatV>(rows.directionY + p0);
    const FloatV qz = kThreeD ? load<FloatV>(rows.directionZ + p0) : zero;
    const IntV other = searching & (self != qv);

    IntV seen;
    bool exactly = !estimate;
    if (estimate) {
      FloatV guess = qx * awayX + qy * awayY;
      if (kThreeD) guess = guess + qz * awayZ;
      seen = guess >= surelySeen;
      // A lane that is not a search for another is never unsure.
      exactly = bitsOf(other & ~(seen | (guess < surelyUnseen))) != 0;
    }
    if (__builtin_expect(exactly, 0)) {
      const FloatV x = __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, qx) ^ signBit);
      const FloatV y = __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, qy) ^ signBit);
      const FloatV z = __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, qz) ^ signBit);
      DoubleV dot =
          __builtin_convertvector(x, DoubleV) * hx + __builtin_convertvector(y, DoubleV) * hy;
      // Flat, every depth term is a zero; adding one could change at most the
      // sign of a zero sum, which the comparison does not see.
      if (kThreeD) dot = dot + __builtin_convertvector(z, DoubleV) * hz;
      seen = __builtin_convertvector(dot, FloatV) >= viewCosine;
    }

    const IntV taken = other & seen & (r < secondDistance);
    const IntV closest = taken & (r < nearestDistance);
    secondDistance = select(taken, select(closest, nearestDistance, r), secondDistance);
    second = select(taken, select(closest, nearest, qv), second);
    nearestDistance = select(closest, r, nearestDistance);
    nearest = select(closest, qv, nearest);

    // Off the mates the quotient (infinite where nobody stands) is masked
    // to +0.
    const IntV mate = other & (colony == splat<IntV>(in.colony[q])) & (squared > 1e-6f);
    const FloatV weight =
        __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, one / squared) & mate);
    weightSum += weight;
    const FloatV pull = __builtin_bit_cast(FloatV, __builtin_bit_cast(IntV, weight) ^ signBit);
    pullX += pull * qx;
    pullY += pull * qy;
    // Flat, each term is a zero and the sum stays +0.
    if (kThreeD) pullZ += pull * qz;
  }

  store(out.nearest + p0, nearest);
  store(out.second + p0, second);
  store(out.nearestDistance + p0, nearestDistance);
  store(out.secondDistance + p0, secondDistance);

  // The crowd's direction: the weighted mean, made a unit vector with
  // Vector3's arithmetic (the length rounded to float; each quotient of a
  // float by a float is the same whether divided in double or in float).
  // Its two tests compare a float with the double 1e-6, which lies between
  // 1e-6f and the next float: "above 1e-6f" says the same.
  static_assert(static_cast<double>(1e-6f) < 1e-6 &&
                    static_cast<double>(
                        __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, 1e-6f) + 1u)) > 1e-6,
                "1e-6 lies between two floats");
  const IntV crowd = weightSum > 1e-6f;
  const FloatV cx = select(crowd, pullX / weightSum, zero);
  const FloatV cy = select(crowd, pullY / weightSum, zero);
  const FloatV cz = select(crowd, pullZ / weightSum, zero);
  const DoubleV dx = __builtin_convertvector(cx, DoubleV);
  const DoubleV dy = __builtin_convertvector(cy, DoubleV);
  const DoubleV dz = __builtin_convertvector(cz, DoubleV);
  const FloatV lengthSquared = __builtin_convertvector(dx * dx + dy * dy + dz * dz, FloatV);
  DoubleV root = __builtin_convertvector(lengthSquared, DoubleV);
  takeSquareRoot(root);
  const FloatV length = __builtin_convertvector(root, FloatV);
  const DoubleV by = __builtin_convertvector(length, DoubleV);
  const IntV farEnough = length > 1e-6f;
  store(out.centreX + p0, select(farEnough, __builtin_convertvector(dx / by, FloatV), cx));
  store(out.centreY + p0, select(farEnough, __builtin_convertvector(dy / by, FloatV), cy));
  store(out.centreZ + p0, select(farEnough, __builtin_convertvector(dz / by, FloatV), cz));
}

template <bool kSmall, bool kThreeD>
void relateAndSearch(const NeighbourRowsInput& in, NeighbourRowsOutput& out) {
  Wrap wr;
  for (int c = 0; c < 3; ++c) {
    wr.extent[c] = splat<IntV>(in.extent[c]);
    wr.half[c] = splat<IntV>(in.half[c]);
  }
  RowTable table;
  for (int p = 0; p < in.n; ++p) table.at[p] = in.rows + in.slot[p];
  for (int p = 0; p < in.n; ++p) relateRow<kSmall, kThreeD>(in, table, wr, p);
  for (int p0 = 0; p0 < in.n; p0 += W) {
    if (bitsOf(load<IntV>(in.boidMask + p0))) searchGroup<kThreeD>(in, table, out, p0);
  }
}

// Whether every coordinate difference is at most 16384, so that squares
// fit 32 bits. Wrapping only shortens differences, so the spread of the
// positions bounds them all (the padding repeats position 0).
bool smallSpread(const NeighbourRowsInput& in) {
  const int32_t* const axes[3] = {in.x, in.y, in.z};
  for (const int32_t* axis : axes) {
    IntV low = load<IntV>(axis), high = low;
    for (int p0 = W; p0 < in.n; p0 += W) {
      const IntV v = load<IntV>(axis + p0);
      low = select(v < low, v, low);
      high = select(v > high, v, high);
    }
    int32_t lowest = low[0], highest = high[0];
    for (int k = 1; k < W; ++k) {
      lowest = low[k] < lowest ? low[k] : lowest;
      highest = high[k] > highest ? high[k] : highest;
    }
    // Unsigned: the difference of two int32 can pass 2^31.
    if (static_cast<uint32_t>(highest) - static_cast<uint32_t>(lowest) > 16384u) return false;
  }
  return true;
}

}  // namespace

void TUMBITS_ROW_ENTRY(const NeighbourRowsInput& in, NeighbourRowsOutput& out) {
  if (smallSpread(in)) {
    in.threeD ? relateAndSearch<true, true>(in, out) : relateAndSearch<true, false>(in, out);
  } else {
    in.threeD ? relateAndSearch<false, true>(in, out) : relateAndSearch<false, false>(in, out);
  }
}

}  // namespace tumbits
