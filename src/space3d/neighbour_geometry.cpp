#include "space3d/neighbour_geometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "core/model.h"
#include "core/subsystem_calls.h"

// Arithmetic note. Vector3 computes in double and rounds each result to
// float. For a single +, -, x, / or square root of floats that is exactly the
// float operation itself (the double result rounds to the same float), so the
// per-pair work below uses plain float operations, four pairs to an
// instruction. Only dot, which rounds once after three products and two
// sums, differs from float arithmetic.

namespace tumbits {
namespace {

// dot() and Vector3::normalize() with exactly their arithmetic, written here
// so they inline into the loops below: the view test runs hundreds of times a
// cycle, and a call each time cost a fifth of the whole geometry.
inline float dotHere(const Vector3& a, const Vector3& b) {
  return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                            static_cast<double>(a.z) * b.z);
}

inline Vector3 normalizedHere(Vector3 v) {
  const float r = static_cast<float>(std::sqrt(static_cast<double>(dotHere(v, v))));
  if (static_cast<double>(r) >= 1e-6) {
    v.x = static_cast<float>(static_cast<double>(v.x) / r);
    v.y = static_cast<float>(static_cast<double>(v.y) / r);
    v.z = static_cast<float>(static_cast<double>(v.z) / r);
  }
  return v;
}

// Four lanes handled by one instruction where the target has them; each
// lane is an ordinary IEEE operation, so the results are those of the
// scalar operations lane by lane.
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

inline Float4 sqrt4(Float4 v) {
#if defined(__SSE__)
  return _mm_sqrt_ps(v);
#else
  return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// The shorter way across a wrapped axis; an extent of 0 leaves every
// difference as it is. A difference of exactly half the extent keeps its
// sign, so the rule is odd: Q's difference toward P is exactly the negated
// one of P toward Q. Written without branches: in a flock that straddles
// the seam they would be mispredicted half of the time.
inline Int4 wrapDelta(Int4 d, Int4 extent, Int4 half, Int4 negativeHalf) {
  // Comparisons give -1 in a lane where they hold: a mask, not a factor,
  // as SSE2 has no 32-bit lane multiply.
  return d + (extent & (d < negativeHalf)) - (extent & (d > half));
}

inline Int4 splat(int v) {
  return Int4{v, v, v, v};
}

inline Int4 load4(const int32_t* from) {
  Int4 v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}

// Rows are handled four positions at a time, the last group padded.
constexpr int kPadded = (kSlots + 3) / 4 * 4;

// What the loops need of each order position, gathered once so that the
// quadratic loops do not chase order and the large Tumbit records.
struct Standing {
  Tumbit* tumbit[kSlots];
  int32_t x[kPadded], y[kPadded], z[kPadded];
  uint8_t colony[kSlots];
  uint8_t boidLike[kSlots];
  // -1 at a boid-like position, 0 at a Turmite and in the padding.
  int32_t boidMask[kPadded];
};

// The world's wrap per axis: the extent, or 0 where the axis does not wrap.
struct Wrap {
  Int4 extent[3], half[3], negativeHalf[3];
  bool threeD;
};

// Differences this small keep the squared length below 2^31.
constexpr int kSmallDelta = 16384;

// Four directions given by their x, y and z stored as four Vector3: three
// vectors transposed into three.
inline void storeDirections(Float4 ux, Float4 uy, Float4 uz, Vector3* to) {
  static_assert(sizeof(Vector3) == 3 * sizeof(float), "rows of Vector3 are packed floats");
#if defined(__SSE__)
  const __m128 x = __builtin_bit_cast(__m128, ux);
  const __m128 y = __builtin_bit_cast(__m128, uy);
  const __m128 z = __builtin_bit_cast(__m128, uz);
  const __m128 xy01 = _mm_unpacklo_ps(x, y);                          // x0 y0 x1 y1
  const __m128 xy23 = _mm_unpackhi_ps(x, y);                          // x2 y2 x3 y3
  const __m128 z0x1 = _mm_shuffle_ps(z, x, _MM_SHUFFLE(1, 1, 0, 0));  // z0 z0 x1 x1
  const __m128 y1z1 = _mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 1, 1, 1));  // y1 y1 z1 z1
  const __m128 z2x3 = _mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 3, 2, 2));  // z2 z2 x3 x3
  const __m128 y3z3 = _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 3, 3, 3));  // y3 y3 z3 z3
  float* out = reinterpret_cast<float*>(to);
  _mm_storeu_ps(out, _mm_shuffle_ps(xy01, z0x1, _MM_SHUFFLE(2, 0, 1, 0)));      // x0 y0 z0 x1
  _mm_storeu_ps(out + 4, _mm_shuffle_ps(y1z1, xy23, _MM_SHUFFLE(1, 0, 2, 0)));  // y1 z1 x2 y2
  _mm_storeu_ps(out + 8, _mm_shuffle_ps(z2x3, y3z3, _MM_SHUFFLE(2, 0, 2, 0)));  // z2 x3 y3 z3
#else
  for (int k = 0; k < 4; ++k) to[k] = Vector3(ux[k], uy[k], uz[k]);
#endif
}

struct Relations {
  Float4 squared, distance, x, y, z;
};

// The relations of the position `origin` to positions q0..q0+3.
template <bool kSmall, bool kThreeD>
[[gnu::always_inline]] inline Relations relateFour(const Wrap& wr, const Standing& st,
                                                   const Int4 (&origin)[3], int q0, Int4 mirrored) {
  Int4 dx = wrapDelta(load4(st.x + q0) - origin[0], wr.extent[0], wr.half[0], wr.negativeHalf[0]);
  Int4 dy = wrapDelta(load4(st.y + q0) - origin[1], wr.extent[1], wr.half[1], wr.negativeHalf[1]);
  Int4 dz = kThreeD ? wrapDelta(load4(st.z + q0) - origin[2], wr.extent[2], wr.half[2],
                                wr.negativeHalf[2])
                    : Int4{};

  // The squared length of an integer difference is exact as an integer, and
  // one rounding to float gives what dot(d, d) gives.
  Relations out;
  if (kSmall) {
#if defined(__SSE2__)
    // The differences fit 16 bits, so pairs of squares are one
    // multiply-add: (dx, dy) interleaved, then (dz, 0).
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
    out.squared = __builtin_bit_cast(Float4, _mm_cvtepi32_ps(sum));
#else
    out.squared = __builtin_convertvector(dx * dx + dy * dy + dz * dz, Float4);
#endif
  } else {
    // Coordinates far outside any world: exact in 64 bits, lane by lane.
    for (int k = 0; k < 4; ++k) {
      out.squared[k] = static_cast<float>(int64_t{dx[k]} * dx[k] + int64_t{dy[k]} * dy[k] +
                                          int64_t{dz[k]} * dz[k]);
    }
  }
  out.distance = sqrt4(out.squared);
  // r is 0 or at least 1. At 0 the direction is d itself, (0, 0, 0), which
  // dividing by 1 leaves as it is.
  const Float4 divisor = out.distance > 1e-6f ? out.distance : Float4{1.0f, 1.0f, 1.0f, 1.0f};
  // A mirrored lane divides the negated difference and negates the quotient.
  dx = (dx ^ mirrored) - mirrored;
  dy = (dy ^ mirrored) - mirrored;
  const Int4 sign = mirrored & splat(INT32_MIN);
  out.x = __builtin_bit_cast(
      Float4, __builtin_bit_cast(Int4, __builtin_convertvector(dx, Float4) / divisor) ^ sign);
  out.y = __builtin_bit_cast(
      Float4, __builtin_bit_cast(Int4, __builtin_convertvector(dy, Float4) / divisor) ^ sign);
  if (kThreeD) {
    dz = (dz ^ mirrored) - mirrored;
    out.z = __builtin_bit_cast(
        Float4, __builtin_bit_cast(Int4, __builtin_convertvector(dz, Float4) / divisor) ^ sign);
  } else {
    // +0 divided by a positive divisor is +0, negated -0: the sign alone.
    out.z = __builtin_bit_cast(Float4, sign);
  }
  return out;
}

// Lanes k < count of a group, or only the boid-like ones among them.
inline void storeLanes(Tumbit& P, int q0, const Relations& r, int count, const Int4* onlyBoids) {
  for (int k = 0; k < count; ++k) {
    if (onlyBoids && !(*onlyBoids)[k]) continue;
    P.neighbourSquaredDistances[q0 + k] = r.squared[k];
    P.neighbourDistances[q0 + k] = r.distance[k];
    P.neighbourDirections[q0 + k] = Vector3(r.x[k], r.y[k], r.z[k]);
  }
}

// Step 1 for P at position p: its row of relations. A boid-like P keeps one
// to every other position, a Turmite only to the boid-like ones (the rest of
// its row, and everybody's own entry, hold what they held).
//
// Each relation is worked out by the side that owns the pair - the earlier
// of two boid-like Tumbits, the boid-like one of a pair with a Turmite - and
// the other side holds its negation. Every row is computed here from its own
// side, which gives the same bits: the distances do not depend on the side,
// and in a lane whose pair belongs to the other side ("mirrored") the
// direction is the negated quotient of the negated difference, zeros with
// their sign included. kSmall says every coordinate difference in the world
// is at most kSmallDelta, so squared lengths fit 32 bits.
template <bool kSmall, bool kThreeD>
void relateRow(const Wrap& wr, const Standing& st, int n, int p) {
  Tumbit& P = *st.tumbit[p];
  const Int4 origin[3] = {splat(st.x[p]), splat(st.y[p]), splat(st.z[p])};

  if (!st.boidLike[p]) {
    // A Turmite's relations all belong to the boid-like side.
    for (int q0 = 0; q0 < n; q0 += 4) {
      const Int4 boid = load4(st.boidMask + q0);
      if (!(boid[0] | boid[1] | boid[2] | boid[3])) continue;
      const Relations r = relateFour<kSmall, kThreeD>(wr, st, origin, q0, splat(-1));
      storeLanes(P, q0, r, n - q0 < 4 ? n - q0 : 4, &boid);
    }
    return;
  }

  const float ownSquared = P.neighbourSquaredDistances[p];
  const float ownDistance = P.neighbourDistances[p];
  const Vector3 ownDirection = P.neighbourDirections[p];
  const Int4 before = splat(p);
  Int4 lane = Int4{0, 1, 2, 3};
  int q0 = 0;
  for (; q0 + 4 <= n; q0 += 4, lane += 4) {
    const Int4 mirrored = load4(st.boidMask + q0) & (lane < before);
    const Relations r = relateFour<kSmall, kThreeD>(wr, st, origin, q0, mirrored);
    __builtin_memcpy(P.neighbourSquaredDistances + q0, &r.squared, sizeof r.squared);
    __builtin_memcpy(P.neighbourDistances + q0, &r.distance, sizeof r.distance);
    storeDirections(r.x, r.y, r.z, P.neighbourDirections + q0);
  }
  if (q0 < n && n >= 4) {
    // The last group ends at the row's end, computing a few entries again
    // to the same bits.
    const int at = n - 4;
    lane -= q0 - at;
    const Int4 mirrored = load4(st.boidMask + at) & (lane < before);
    const Relations r = relateFour<kSmall, kThreeD>(wr, st, origin, at, mirrored);
    __builtin_memcpy(P.neighbourSquaredDistances + at, &r.squared, sizeof r.squared);
    __builtin_memcpy(P.neighbourDistances + at, &r.distance, sizeof r.distance);
    storeDirections(r.x, r.y, r.z, P.neighbourDirections + at);
  } else if (q0 < n) {
    const Int4 mirrored = load4(st.boidMask + q0) & (lane < before);
    const Relations r = relateFour<kSmall, kThreeD>(wr, st, origin, q0, mirrored);
    storeLanes(P, q0, r, n - q0, nullptr);
  }
  // The row was stored whole, its own entry with it.
  P.neighbourSquaredDistances[p] = ownSquared;
  P.neighbourDistances[p] = ownDistance;
  P.neighbourDirections[p] = ownDirection;
}

// Step 2 for one boid-like Tumbit: nearest visible neighbours and the pull
// of its own crowd. The two searches are independent; they share one pass
// over the others, each keeping its own order of operations. Compiled apart
// for Tumbits that track a second neighbour and for those that do not.
template <bool kSecond, bool kLevel>
void findNeighbours(const Standing& st, int n, int p) {
  Tumbit& P = *st.tumbit[p];
  const float* distance = P.neighbourDistances;
  const float* squared = P.neighbourSquaredDistances;
  const Vector3* direction = P.neighbourDirections;
  // dot(direction, heading) with the heading widened once, not per neighbour.
  const double hx = P.velocity.x, hy = P.velocity.y, hz = P.velocity.z;
  const float viewCosine = P.viewCosine;
  // A level heading (hz 0, as in the flat world) makes the depth term a
  // zero; adding it changes at most the sign of a zero sum, which the
  // comparison does not see, so it is left out.
  auto inView = [&](const Vector3& d) {
    if (kLevel) {
      return static_cast<float>(static_cast<double>(d.x) * hx + static_cast<double>(d.y) * hy) >=
             viewCosine;
    }
    return static_cast<float>(static_cast<double>(d.x) * hx + static_cast<double>(d.y) * hy +
                              static_cast<double>(d.z) * hz) >= viewCosine;
  };
  const uint8_t colony = st.colony[p];
  constexpr bool second = kSecond;

  Tumbit* nearest = &P;
  float nearestDistance = kNobodyDistance;
  Tumbit* secondNearest = &P;
  float secondDistance = kNobodyDistance;
  float cx = 0.0f, cy = 0.0f, cz = 0.0f;
  float weightSum = 0.0f;

  // P's own entry stands in for itself during the pass as somebody no
  // search can take: beyond every distance, and on P's spot (weight 0, which
  // adds nothing to sums that start at +0). Its values are put back after.
  const float ownDistance = P.neighbourDistances[p];
  const float ownSquared = P.neighbourSquaredDistances[p];
  const Vector3 ownDirection = P.neighbourDirections[p];
  P.neighbourDistances[p] = std::numeric_limits<float>::infinity();
  P.neighbourSquaredDistances[p] = 0.0f;
  P.neighbourDirections[p] = Vector3();

  for (int q = 0; q < n; ++q) {
    const float r = distance[q];
    // The view test is inclusive: a neighbour right on its edge is seen.
    // Distances are compared first, so the dot is only taken for a
    // neighbour that would count.
    if (second) {
      if (r < secondDistance && inView(direction[q])) {
        if (r >= nearestDistance) {
          secondNearest = st.tumbit[q];
          secondDistance = r;
        } else {
          secondNearest = nearest;
          secondDistance = nearestDistance;
          nearest = st.tumbit[q];
          nearestDistance = r;
        }
      }
    } else if (r < nearestDistance && inView(direction[q])) {
      nearest = st.tumbit[q];
      nearestDistance = r;
    }

    // The crowd is every colony mate, seen or not; a mate on the very same
    // spot has no direction and is left out. Squared distances are whole
    // numbers, so "the same spot" is 0; it gets weight 0, which adds nothing
    // to sums that start at +0, without a branch that a dense flock would
    // keep mispredicting.
    if (st.colony[q] == colony) {
      const float sq = squared[q];
      const bool apart = sq > 1e-6f;
      const float weight = apart ? 1.0f / (apart ? sq : 1.0f) : 0.0f;
      weightSum += weight;
      cx += weight * direction[q].x;
      cy += weight * direction[q].y;
      cz += weight * direction[q].z;
    }
  }

  P.neighbourDistances[p] = ownDistance;
  P.neighbourSquaredDistances[p] = ownSquared;
  P.neighbourDirections[p] = ownDirection;

  P.nearest = nearest;
  P.nearestDistance = nearestDistance;
  if (second) {
    P.secondNearest = secondNearest;
    P.secondDistance = secondDistance;
  }
  Vector3 centre;
  if (weightSum > 1e-6) centre = Vector3(cx / weightSum, cy / weightSum, cz / weightSum);
  P.flockCentre = normalizedHere(centre);
}

}  // namespace

void computeNeighbourGeometry(Model& m) {
  const World& w = m.world;
  const int n = w.population;
  Standing st;
  int lowX = 0, highX = 0, lowY = 0, highY = 0, lowZ = 0, highZ = 0;
  for (int i = 0; i < n; ++i) {
    Tumbit& t = m.atOrder(i);
    st.tumbit[i] = &t;
    st.x[i] = t.position.x;
    st.y[i] = t.position.y;
    st.z[i] = t.position.z;
    st.colony[i] = t.colony;
    st.boidLike[i] = t.boidLike;
    st.boidMask[i] = t.boidLike ? -1 : 0;
    if (i == 0 || st.x[i] < lowX) lowX = st.x[i];
    if (i == 0 || st.x[i] > highX) highX = st.x[i];
    if (i == 0 || st.y[i] < lowY) lowY = st.y[i];
    if (i == 0 || st.y[i] > highY) highY = st.y[i];
    if (i == 0 || st.z[i] < lowZ) lowZ = st.z[i];
    if (i == 0 || st.z[i] > highZ) highZ = st.z[i];
  }
  for (int i = n; i < kPadded; ++i) {
    st.x[i] = st.y[i] = st.z[i] = 0;
    st.boidMask[i] = 0;
  }
  // Wrapping only shortens differences, so the spread bounds them all.
  const bool small =
      highX - lowX <= kSmallDelta && highY - lowY <= kSmallDelta && highZ - lowZ <= kSmallDelta;

  Wrap wr;
  const int extent[3] = {w.wrapped ? w.worldWidth : 0, w.wrapped ? w.worldHeight : 0,
                         w.wrapped ? w.worldDepth : 0};
  const int half[3] = {w.halfWidth, w.halfHeight, w.halfDepth};
  for (int c = 0; c < 3; ++c) {
    wr.extent[c] = splat(extent[c]);
    wr.half[c] = splat(half[c]);
    wr.negativeHalf[c] = splat(-half[c]);
  }
  wr.threeD = w.threeD != 0;

  auto relateRows = [&](auto row) {
    for (int p = 0; p < n; ++p) row(wr, st, n, p);
  };
  if (small) {
    relateRows(wr.threeD ? relateRow<true, true> : relateRow<true, false>);
  } else {
    relateRows(wr.threeD ? relateRow<false, true> : relateRow<false, false>);
  }
  for (int p = 0; p < n; ++p) {
    if (!st.boidLike[p]) continue;
    const Tumbit& P = *st.tumbit[p];
    const bool level = P.velocity.z == 0.0f;
    if (P.tracksSecondNeighbour) {
      level ? findNeighbours<true, true>(st, n, p) : findNeighbours<true, false>(st, n, p);
    } else {
      level ? findNeighbours<false, true>(st, n, p) : findNeighbours<false, false>(st, n, p);
    }
  }
}

}  // namespace tumbits
