/*
 * Builds the direction lists as compile-time constants and points a Tumbit at one of them.
 * squareRing and listed each fill a Steps, the two rose tables pair the Steps with a name and the
 * number of entries in use, and setWindrose copies the chosen row's pointers into the Tumbit. They
 * stay valid because the constants last as long as the program.
 */
#include "core/windrose.h"

#include <array>

#include "core/model.h"

namespace tumbits {
namespace {

// The largest ring sets this: radius 16 has 8 * 16 = 128 points. A longer list fails to compile,
// since the Steps are all built as constants.
constexpr int kMaxSteps = 128;

struct Steps {
  int16_t dx[kMaxSteps] = {};
  int16_t dy[kMaxSteps] = {};
  int16_t dz[kMaxSteps] = {};
};

// The square ring of radius r: 8r points starting at (r, 0), growing y first.
constexpr Steps squareRing(int r) {
  Steps s;
  int n = 0;
  auto put = [&](int x, int y) {
    s.dx[n] = static_cast<int16_t>(x);
    s.dy[n] = static_cast<int16_t>(y);
    ++n;
  };
  // Each side stops short of its last corner, where the next side starts, so no point appears
  // twice. For r = 2 the loops give 2 + 4 + 4 + 4 + 2 = 16 points, ending at (2, -1).
  for (int y = 0; y < r; ++y) put(r, y);
  for (int x = r; x > -r; --x) put(x, r);
  for (int y = r; y > -r; --y) put(-r, y);
  for (int x = -r; x < r; ++x) put(x, -r);
  for (int y = -r; y < 0; ++y) put(r, y);
  return s;
}

constexpr Steps listed(std::initializer_list<std::array<int, 3>> steps) {
  Steps s;
  int n = 0;
  for (const auto& st : steps) {
    s.dx[n] = static_cast<int16_t>(st[0]);
    s.dy[n] = static_cast<int16_t>(st[1]);
    s.dz[n] = static_cast<int16_t>(st[2]);
    ++n;
  }
  return s;
}

// In these lists, as in the rings, the entry half the count further on is the opposite step:
// kRose6 has (1, 2) at 1 and (-1, -2) at 4.
constexpr Steps kRose4 = listed({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
constexpr Steps kRose6 =
    listed({{2, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {-2, 0, 0}, {-1, -2, 0}, {1, -2, 0}});
constexpr Steps kRose8 = listed({{1, 0, 0},
                                 {1, 1, 0},
                                 {0, 1, 0},
                                 {-1, 1, 0},
                                 {-1, 0, 0},
                                 {-1, -1, 0},
                                 {0, -1, 0},
                                 {1, -1, 0}});
constexpr Steps kRose12 = listed({{2, 0, 0},
                                  {2, 1, 0},
                                  {1, 2, 0},
                                  {0, 2, 0},
                                  {-1, 2, 0},
                                  {-2, 1, 0},
                                  {-2, 0, 0},
                                  {-2, -1, 0},
                                  {-1, -2, 0},
                                  {0, -2, 0},
                                  {1, -2, 0},
                                  {2, -1, 0}});
constexpr Steps kRing2 = squareRing(2);
constexpr Steps kRing3 = squareRing(3);
constexpr Steps kRing4 = squareRing(4);
constexpr Steps kRing8 = squareRing(8);
constexpr Steps kRing16 = squareRing(16);

constexpr Steps kCornerCube = listed(
    {{2, 0, 0}, {1, -2, -1}, {-1, -2, 1}, {-2, 0, 0}, {-1, 2, 1}, {1, 2, -1}});
constexpr Steps kEdgeCube =
    listed({{2, 0, 0}, {0, -2, 0}, {-1, -1, 2}, {-2, 0, 0}, {0, 2, 0}, {1, 1, -2}});
constexpr Steps kLattice = listed({{2, 0, 0},
                                   {2, -2, -1},
                                   {0, -2, 0},
                                   {-2, -2, 1},
                                   {-2, 0, 0},
                                   {-2, 2, 1},
                                   {0, 2, 0},
                                   {2, 2, -1}});

const Windrose kRoses2d[kWindroses2d] = {
    {"4", 4, kRose4.dx, kRose4.dy, kRose4.dz},
    {"6", 6, kRose6.dx, kRose6.dy, kRose6.dz},
    {"8", 8, kRose8.dx, kRose8.dy, kRose8.dz},
    {"12", 12, kRose12.dx, kRose12.dy, kRose12.dz},
    {"16", 16, kRing2.dx, kRing2.dy, kRing2.dz},
    {"24", 24, kRing3.dx, kRing3.dy, kRing3.dz},
    {"32", 32, kRing4.dx, kRing4.dy, kRing4.dz},
    {"64", 64, kRing8.dx, kRing8.dy, kRing8.dz},
    {"128", 128, kRing16.dx, kRing16.dy, kRing16.dz},
};

const Windrose kRoses3d[kWindroses3d] = {
    {"Corner Cube", 6, kCornerCube.dx, kCornerCube.dy, kCornerCube.dz},
    {"Edge Cube", 6, kEdgeCube.dx, kEdgeCube.dy, kEdgeCube.dz},
    {"Lattice", 8, kLattice.dx, kLattice.dy, kLattice.dz},
};

}  // namespace

const Windrose& windrose2d(int index) { return kRoses2d[index]; }
const Windrose& windrose3d(int index) { return kRoses3d[index]; }

void setWindrose(Model& m, Tumbit& t) {
  // An index above 8 is corrected in the Tumbit itself. In 3D, 3 to 8 select rose 0 but are kept
  // for a later call in 2D: 3 binds Corner Cube in 3D and the 12-way rose in 2D.
  if (t.windrose > 8) t.windrose = 0;
  const Windrose& rose =
      m.world.threeD ? kRoses3d[t.windrose < 3 ? t.windrose : 0] : kRoses2d[t.windrose];
  t.directionCount = rose.count;
  t.directionTable[0] = rose.dx;
  t.directionTable[1] = rose.dy;
  t.directionTable[2] = rose.dz;
  // Counts run from 4 to 128, so this never divides by zero. Direction 10 under a six-way rose
  // becomes 4.
  t.direction = static_cast<uint8_t>(t.direction % t.directionCount);
}

}  // namespace tumbits
