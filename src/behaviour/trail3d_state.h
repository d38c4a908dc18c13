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
// TrailPoint::nearest of a point on no list: forgotten by a clear, or never used.
inline constexpr uint16_t kOffList = 0xFFFE;
// Bit of TrailPoint::colourIndex marking a thickness point: shown, never sensed.
inline constexpr uint8_t kThickPoint = 0x80;
inline constexpr uint8_t kColourIndexMask = 0x7F;

// One point of a 3D trail. Coordinates are kept as full 16-bit values: the
// packing into 11 bits for x and z and 10 for y would not hold a world wider
// than 2047 or taller than 1023 pixels, as any full-HD screen gives.
//
// A pixel's points form a list in the order they were put there, not by
// depth: a point goes on at the newest end with one depth compare against the
// nearest, and leaves from anywhere without a walk. Only when the nearest
// point leaves are the others looked through for the next nearest; the ring
// frees its oldest entry, which is seldom its pixel's nearest on a crowded
// pixel.
struct TrailPoint {
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
  // The points put on the same pixel just before and just after this one,
  // or kNoPoint.
  uint16_t older = kNoPoint;
  uint16_t newer = kNoPoint;
  // In the newest point of a pixel: the pixel's nearest point (the smallest
  // z, the newest of those). In any other: itself when it is the nearest,
  // kNoPoint when not. kOffList for a point on no list.
  uint16_t nearest = kOffList;
  // In the newest point of a pixel: the depth of the nearest point.
  int16_t nearestZ = 0;
  // Non-zero: a body picture was left here and goes when the point does.
  uint8_t bodyMark = 0;
  // BaseColors index (0 for an edge point), with kThickPoint for thickness.
  uint8_t colourIndex = 0;

  friend bool operator==(const TrailPoint&, const TrailPoint&) = default;
};

struct Trail3dState {
  // kTrailPoolEntries points shared by all Tumbits, used as a ring.
  std::unique_ptr<TrailPoint[]> pool;
  // Per pixel (y * indexWidth + x): the pool number of the newest point on
  // it, or kNoPoint.
  std::unique_ptr<uint16_t[]> depthIndex;
  int indexWidth = 0;
  int indexHeight = 0;
};

}  // namespace tumbits
