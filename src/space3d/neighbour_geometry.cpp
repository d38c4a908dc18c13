#include "space3d/neighbour_geometry.h"

#include <cmath>
#include <cstdint>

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

// The shorter way across a wrapped axis. A difference of exactly half the
// extent keeps its sign, so the two members of a pair agree on it. Written
// without branches: in a flock that straddles the seam they would be
// mispredicted half of the time.
inline Int4 wrapDelta(Int4 d, int extent, int half) {
  // Comparisons give -1 in a lane where they hold: a mask, not a factor,
  // as SSE2 has no 32-bit lane multiply.
  return d + (extent & (d < -half)) - (extent & (d > half));
}

// What the loops need of each order position, gathered once so that the
// quadratic loops do not chase order and the large Tumbit records.
struct Standing {
  Tumbit* tumbit[kSlots];
  int32_t x[kSlots], y[kSlots], z[kSlots];
  uint8_t colony[kSlots];
  uint8_t boidLike[kSlots];
};

// Differences this small keep the squared length below 2^31.
constexpr int kSmallDelta = 16384;

// Step 1 for P at position p and four partners at positions q[0..3] (the
// unused ones repeat P: a zero difference, never stored): the relations of
// each pair, written to both sides. `small` says every coordinate difference
// in the world is at most kSmallDelta, so squared lengths fit 32 bits.
void relateGroup(const World& w, const Standing& st, int p, const int* q, int count, bool small) {
  Int4 qx, qy, qz;
  if (q[3] == q[0] + 3) {
    // Consecutive partners (every boid-like world): one load per axis.
    __builtin_memcpy(&qx, st.x + q[0], sizeof qx);
    __builtin_memcpy(&qy, st.y + q[0], sizeof qy);
    __builtin_memcpy(&qz, st.z + q[0], sizeof qz);
  } else {
    qx = Int4{st.x[q[0]], st.x[q[1]], st.x[q[2]], st.x[q[3]]};
    qy = Int4{st.y[q[0]], st.y[q[1]], st.y[q[2]], st.y[q[3]]};
    qz = Int4{st.z[q[0]], st.z[q[1]], st.z[q[2]], st.z[q[3]]};
  }
  Int4 dx = qx - st.x[p];
  Int4 dy = qy - st.y[p];
  Int4 dz = w.threeD ? qz - st.z[p] : Int4{};
  if (w.wrapped) {
    dx = wrapDelta(dx, w.worldWidth, w.halfWidth);
    dy = wrapDelta(dy, w.worldHeight, w.halfHeight);
    if (w.threeD) dz = wrapDelta(dz, w.worldDepth, w.halfDepth);
  }

  // The squared length of an integer difference is exact as an integer, and
  // one rounding to float gives what dot(d, d) gives.
  Float4 s;
  if (small) {
#if defined(__SSE2__)
    // The differences fit 16 bits, so pairs of squares are one
    // multiply-add: (dx, dy) interleaved, then (dz, 0).
    const __m128i zero = _mm_setzero_si128();
    const __m128i xy16 =
        _mm_packs_epi32(__builtin_bit_cast(__m128i, dx), __builtin_bit_cast(__m128i, dy));
    const __m128i xy = _mm_unpacklo_epi16(xy16, _mm_unpackhi_epi64(xy16, xy16));
    const __m128i z =
        _mm_unpacklo_epi16(_mm_packs_epi32(__builtin_bit_cast(__m128i, dz), zero), zero);
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(xy, xy), _mm_madd_epi16(z, z));
    s = __builtin_bit_cast(Float4, _mm_cvtepi32_ps(sum));
#else
    s = __builtin_convertvector(dx * dx + dy * dy + dz * dz, Float4);
#endif
  } else {
    // Coordinates far outside any world: exact in 64 bits, lane by lane.
    for (int k = 0; k < 4; ++k) {
      s[k] = static_cast<float>(int64_t{dx[k]} * dx[k] + int64_t{dy[k]} * dy[k] +
                                int64_t{dz[k]} * dz[k]);
    }
  }
  const Float4 r = sqrt4(s);
  // r is 0 or at least 1. At 0 the direction is d itself, (0, 0, 0), which
  // dividing by 1 leaves as it is.
  const Float4 divisor = r > 1e-6f ? r : Float4{1.0f, 1.0f, 1.0f, 1.0f};
  const Float4 ux = __builtin_convertvector(dx, Float4) / divisor;
  const Float4 uy = __builtin_convertvector(dy, Float4) / divisor;
  const Float4 uz = __builtin_convertvector(dz, Float4) / divisor;

  Tumbit& P = *st.tumbit[p];
  for (int k = 0; k < count; ++k) {
    const int j = q[k];
    Tumbit& Q = *st.tumbit[j];
    P.neighbourSquaredDistances[j] = s[k];
    Q.neighbourSquaredDistances[p] = s[k];
    P.neighbourDistances[j] = r[k];
    Q.neighbourDistances[p] = r[k];
    P.neighbourDirections[j] = Vector3(ux[k], uy[k], uz[k]);
    Q.neighbourDirections[p] = Vector3(-ux[k], -uy[k], -uz[k]);
  }
}

// Step 2 for one boid-like Tumbit: nearest visible neighbours and the pull
// of its own crowd. The two searches are independent; they share one pass
// over the others, each keeping its own order of operations.
void findNeighbours(const Standing& st, int n, int p) {
  Tumbit& P = *st.tumbit[p];
  const float* distance = P.neighbourDistances;
  const float* squared = P.neighbourSquaredDistances;
  const Vector3* direction = P.neighbourDirections;
  // dot(direction, heading) with the heading widened once, not per neighbour.
  const double hx = P.velocity.x, hy = P.velocity.y, hz = P.velocity.z;
  const float viewCosine = P.viewCosine;
  auto inView = [&](const Vector3& d) {
    return static_cast<float>(static_cast<double>(d.x) * hx + static_cast<double>(d.y) * hy +
                              static_cast<double>(d.z) * hz) >= viewCosine;
  };
  const uint8_t colony = st.colony[p];
  const bool second = P.tracksSecondNeighbour != 0;

  Tumbit* nearest = &P;
  float nearestDistance = kNobodyDistance;
  Tumbit* secondNearest = &P;
  float secondDistance = kNobodyDistance;
  float cx = 0.0f, cy = 0.0f, cz = 0.0f;
  float weightSum = 0.0f;

  for (int q = 0; q < n; ++q) {
    if (q == p) continue;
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
    if (i == 0 || st.x[i] < lowX) lowX = st.x[i];
    if (i == 0 || st.x[i] > highX) highX = st.x[i];
    if (i == 0 || st.y[i] < lowY) lowY = st.y[i];
    if (i == 0 || st.y[i] > highY) highY = st.y[i];
    if (i == 0 || st.z[i] < lowZ) lowZ = st.z[i];
    if (i == 0 || st.z[i] > highZ) highZ = st.z[i];
  }
  // Wrapping only shortens differences, so the spread bounds them all.
  const bool small =
      highX - lowX <= kSmallDelta && highY - lowY <= kSmallDelta && highZ - lowZ <= kSmallDelta;
  // Boid-like pairs are done once, from the earlier of the two; Turmites
  // only from the boid-like side.
  int turmites[kSlots];
  int turmiteCount = 0;
  for (int q = 0; q < n; ++q) {
    if (!st.boidLike[q]) turmites[turmiteCount++] = q;
  }
  for (int p = 0; p < n; ++p) {
    if (!st.boidLike[p]) continue;
    int partners[kSlots + 3];
    int count = 0;
    for (int k = 0; k < turmiteCount && turmites[k] < p; ++k) partners[count++] = turmites[k];
    for (int q = p + 1; q < n; ++q) partners[count++] = q;
    for (int k = count; k < count + 3; ++k) partners[k] = p;
    for (int k = 0; k < count; k += 4) {
      relateGroup(w, st, p, partners + k, count - k < 4 ? count - k : 4, small);
    }
  }
  for (int p = 0; p < n; ++p) {
    if (st.boidLike[p]) findNeighbours(st, n, p);
  }
}

}  // namespace tumbits
