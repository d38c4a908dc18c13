// setTumbitType hands every boid-like type its own motion, in 2D and 3D, and
// the held selected Tumbit the dragged motion.
#include <gtest/gtest.h>

#include "behaviour/boid_motion.h"
#include "behaviour/dragged_motion.h"
#include "behaviour/switching_motion.h"
#include "space3d/flock_fixture.h"

namespace tumbits {
namespace {

using testing::flockOf;

// One row of the table: flat is the step function expected in t.move when threeD is 0, deep the
// one expected when it is 1.
struct Binding {
  uint8_t type;
  TumbitFn flat;
  TumbitFn deep;
};

TEST(MotionBinding, EachTypeGetsItsMotionAndTheHeldOneFollowsTheMouse) {
  const Binding table[] = {{kBoid, boidStep2d, boidStep3d},
                           {kWolf, wolfStep2d, wolfStep3d},
                           {kBeaver, beaverStep2d, beaverStep3d},
                           {kDog, dogStep2d, dogStep3d},
                           {kOwl, owlStep2d, owlStep3d}};
  for (const Binding& b : table) {
    for (const uint8_t threeD : {0, 1}) {
      // A fresh flock for each pairing of type and dimension, so an anyBoidLike flag or a
      // selection left by one pairing cannot make the next one pass.
      auto m = flockOf(1, 0, 0);
      m->world.threeD = threeD;
      Tumbit& t = m->atOrder(0);
      t.tumbitType = b.type;
      setTumbitType(*m, t);
      EXPECT_EQ(t.move, threeD ? b.deep : b.flat) << int(b.type) << " " << int(threeD);
      EXPECT_EQ(t.boidLike, 1);
      EXPECT_EQ(m->world.anyBoidLike, 1);

      // The Tumbit stays selected to the end of the pass and only dragHolding changes, so the last
      // check shows that selection alone does not give the dragged motion. setTumbitType is called
      // after each change, before t.move is read again.
      m->world.selectedTumbit = t.slot;
      m->world.dragHolding = 1;
      setTumbitType(*m, t);
      EXPECT_EQ(t.move, threeD ? draggedStep3d : draggedStep2d) << int(b.type);
      m->world.dragHolding = 0;
      setTumbitType(*m, t);
      EXPECT_EQ(t.move, threeD ? b.deep : b.flat) << int(b.type);
    }
  }
}

}  // namespace
}  // namespace tumbits
