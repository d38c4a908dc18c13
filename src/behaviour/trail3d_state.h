#pragma once
// State of the three-dimensional trails: the World fields of the 3D view and
// the two blocks that exist only while the world is 3D, the trail pool and the
// depth index.

#include <cstdint>
#include <memory>

namespace tumbits {

struct Trail3dWorldFields {
  // The depth axis joins at its ends like x and y; otherwise a move past the
  // front or back is refused as a wall even in a wrapped world.
  uint8_t depthWrapped = 1;
  // Red-blue stereo pair: every point is drawn twice, once per eye.
  uint8_t stereoView = 0;
  // Projection constants, set from the world width when the world is sized.
  double eyeOffset = 0.0;
  double viewerDistance = 0.0;
  double leftEyeX = 0.0;
  double rightEyeX = 0.0;
};

inline constexpr uint16_t kNoPoint = 0xFFFF;
// TrailPoint::farther of a point on no list: forgotten by a clear, or never used.
inline constexpr uint16_t kOffList = 0xFFFE;
// Bit of TrailPoint::colourIndex marking a thickness point: shown, never sensed.
inline constexpr uint8_t kThickPoint = 0x80;
inline constexpr uint8_t kColourIndexMask = 0x7F;

// One point of a 3D trail. Coordinates are kept as full 16-bit values: the
// packing into 11 bits for x and z and 10 for y would not hold a world wider
// than 2047 or taller than 1023 pixels, as any full-HD screen gives.
//
// A pixel's points form a list in the order they were put there, not by
// depth. Its candidates are the points with no newer point in front of them
// (at the same depth or nearer): as the ring frees the oldest point first,
// only they can ever become the nearest. Oldest to newest they lie ever
// deeper, so the oldest candidate is the nearest point and the newest point
// is always a candidate. A new point ends the candidacy of those it covers,
// walking from the newest end (each point ends at most once), and when the
// ring frees the nearest, the next candidate is the next nearest: neither
// walks through the pixel's other points.
struct TrailPoint {
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
  // The points put on the same pixel just before and just after this one,
  // or kNoPoint.
  uint16_t older = kNoPoint;
  uint16_t newer = kNoPoint;
  // In a candidate: the older candidate in front of it, kNoPoint in the
  // nearest. Left as it is in any other point.
  uint16_t nearer = kNoPoint;
  // In a candidate other than the newest point: the newer candidate behind
  // it. In the newest point, which has none: the depth of the pixel's
  // nearest point (see nearestZ). kNoPoint in a point that is no candidate,
  // kOffList in a point on no list.
  uint16_t farther = kOffList;
  // Non-zero: a body picture was left here and goes when the point does.
  uint8_t bodyMark = 0;
  // BaseColors index (0 for an edge point), with kThickPoint for thickness.
  uint8_t colourIndex = 0;

  friend bool operator==(const TrailPoint&, const TrailPoint&) = default;
};

// The depth of the nearest point of the pixel whose newest point is P.
inline int16_t nearestZ(const TrailPoint& newest) {
  return static_cast<int16_t>(newest.farther);
}

// The depths of the sensed points of a few crowded pixels, so that a lookup
// of a depth where none lies need not walk a long list to learn so: a slot
// names its pixel (index place + 1, 0 for none) and holds one bit a depth
// below kSensedDepths. The bits may name more than lie there (a point that
// leaves keeps its bit) but never fewer: every sensed point put on a named
// pixel sets its bit. Nothing in it is part of the world; a slot is taken
// again freely, and the whole is forgotten whenever the lists are replaced.
inline constexpr int kSensedSlotBits = 9;
inline constexpr int kSensedSlots = 1 << kSensedSlotBits;
inline constexpr int kSensedDepths = 4096;
inline constexpr int kSensedWords = kSensedDepths / 64;

struct Trail3dState {
  // kTrailPoolEntries points shared by all Tumbits, used as a ring.
  std::unique_ptr<TrailPoint[]> pool;
  // Per pixel (y * indexWidth + x): the pool number of the newest point on
  // it, or kNoPoint.
  std::unique_ptr<uint16_t[]> depthIndex;
  int indexWidth = 0;
  int indexHeight = 0;
  // kSensedSlots pixels, and kSensedWords words of depth bits for each.
  std::unique_ptr<uint32_t[]> sensedPixel;
  std::unique_ptr<uint64_t[]> sensedDepths;
  // How many slots name a pixel: while none do, a new point asks nothing.
  int sensedKept = 0;
  // Set while a run of insertions that began with none kept is open: its
  // points do not ask, so no lookup may keep a pixel meanwhile.
  bool sensedFrozen = false;
};

// The slot a pixel's sensed depths may be kept in.
inline unsigned sensedSlot(size_t place) {
  return (static_cast<uint32_t>(place) * 2654435761u) >> (32 - kSensedSlotBits);
}
// The first of a slot's words of depth bits.
inline uint64_t* sensedDepthsOf(const Trail3dState& s, unsigned slot) {
  return s.sensedDepths.get() + size_t{slot} * kSensedWords;
}
// The word of those holding depth z's bit (z below kSensedDepths), and the bit.
inline uint64_t& sensedWord(uint64_t* depths, int z) {
  return depths[static_cast<unsigned>(z) >> 6];
}
inline uint64_t sensedBit(int z) {
  return uint64_t{1} << (z & 63);
}

}  // namespace tumbits
