#pragma once
// The store of 3D trail points by depth. The world surface is flat, seen
// along z from z = 0, so each pixel keeps a list of the trail points on it
// (see TrailPoint); the nearest one is the one shown. All points live in one
// ring shared by all Tumbits: while the 3D trail is limited, every insertion
// into a full ring first frees the oldest point, uncovering what lay behind it.

#include <cstdint>

#include "core/world.h"

namespace tumbits {

struct Model;
struct Tumbit;
struct Trail3dState;

// Creates the pool and the depth index when the world is 3D and they do not
// exist yet (index empty, pool zeroed); releases them in 2D.
void rebuild3dBuffers(Model& m);
// The sensed depths kept for crowded pixels are forgotten (made first where
// missing): for whatever replaces the lists other than the calls here.
void forgetSensedDepths(Trail3dState& s);
// Every pixel's list becomes empty. The ring position is reset by clearWorld;
// the old pool entries are left as they are and simply forgotten.
void clearDepthIndex(Model& m);

// Records a trail point in T's penColour (taking the pending body mark) and
// draws it if it is now the nearest on its pixel. With a permanent 3D trail
// the point is only drawn. Points outside the world are ignored.
void insertPoint(Model& m, int x, int y, int z, Colour colour, Tumbit& t);
// The two eyes' points of a trail point at (shifted[e], y, z), the left
// first: the same as insertPoint for each with T's penColour set to the eye's
// colour index (and left at the right eye's), in the eye's colour.
void insertStereoPoint(Model& m, const int (&shifted)[2], int y, int z, Tumbit& t);
// Where a run of single trail points comes from: point(i, ...) gives the
// i-th point, or false to leave it out. Called in order, once each, while
// the run is open; it may read the surface (which the run keeps up to date)
// and eat, but must not insert points or move the pool itself.
class PointSource {
 public:
  virtual bool point(int i, int& x, int& y, int& z, Colour& colour) = 0;

 protected:
  ~PointSource() = default;
};
// insertPoint for each of the count points of the source, in order, the
// pool's place and blocks held for the whole run. depth_lists::
// insertPointRunOf (depth_index_run.h) does the same for a source of a known
// final type, its points read in place.
void insertPointRun(Model& m, Tumbit& t, int count, PointSource& source);
// A point that widens a line: drawn when nearest, never sensed.
void insertThickPoint(Model& m, int x, int y, int z, Colour colour, uint8_t colourIndex);
// A point of background that outlines a wide line; it hides what lies behind.
void insertEdgePoint(Model& m, int x, int y, int z);

// One point of a wide line's width: an edge point, or a thickness point in
// a colour and colour index. No member defaults: a line step's arrays of
// these are filled before they are read, and zeroing them first cost as
// much as filling them.
struct WidthPoint {
  int x;
  int y;
  bool edge;
  Colour colour;
  uint8_t colourIndex;
};
// The width points of one step of a wide line, all at depth z, in order: the
// same as insertEdgePoint and insertThickPoint point by point, with what
// holds for all of them looked at once.
void insertWidthPoints(Model& m, const WidthPoint* points, int count, int z);

// The width of one step of a wide line described rather than listed: along
// one screen axis through (x, y), an edge point at offset -inner-1, thickness
// points in a colour and colour index at -inner..-1 and 1..inner, an edge
// point at inner+1, each coordinate wrapped once into the world. inner is at
// most kMaxWidthInner.
struct WidthRun {
  int x;
  int y;
  bool alongY;
  int inner;
  Colour colour;
  uint8_t colourIndex;
};
inline constexpr int kMaxWidthInner = 8;
// The run's points in order into out (room for 2 * kMaxWidthInner + 2);
// returns how many.
int widthRunPoints(const World& w, const WidthRun& run, WidthPoint* out);
// The same as insertWidthPoints with the run's points.
void insertWidthRun(Model& m, const WidthRun& run, int z);
// The same as insertWidthPoints with both eyes' points of the run, as
// stereoWidthPoints makes them (the colour and colour index are the eyes').
void insertStereoWidthRun(Model& m, const WidthRun& run, int z);

// T's seenColour becomes the colour of the sensed point at exactly (x, y, z),
// or the background colour when there is none.
void lookupPoint3d(Model& m, int x, int y, int z, Tumbit& t);

// The ring length in use: trailLength3d kept within 1..kTrailPoolEntries.
int trailPoolLength(const Model& m);

}  // namespace tumbits
