/*
 * Chooses between a walk and a flight for each step, from a score change or from a state machine
 * fed with the relation to the nearest Tumbit. Relations are turned into colour classes so that
 * they can index the same nextStateTable as colours do. State, class and last score stay in the
 * Tumbit between steps, so the order in which a step reads and updates them decides its result.
 * The 2D and 3D entry points share templates that differ by kThreeD.
 */
#include "behaviour/switching_motion.h"

#include "behaviour/boid_motion.h"
#include "behaviour/turmite.h"
#include "core/genome.h"
#include "core/model.h"

namespace tumbits {
namespace {

// The nearest neighbour's relation is told as a colour class: a mate as
// the own trail, prey and danger as the two other colonies' trails.
constexpr uint8_t kClassNobody = kClassNothing;
constexpr uint8_t kClassMate = kClassOwnBright;
constexpr uint8_t kClassPrey = kClassOtherA;
constexpr uint8_t kClassDanger = kClassOtherB;
// Differs from kClassNobody: this is a neighbour that was considered and is neither mate, prey nor
// danger.
constexpr uint8_t kClassNeutral = kClassOther;

uint8_t relationClass(Relation r) {
  switch (r) {
    case Relation::Mate:
      return kClassMate;
    case Relation::Prey:
      return kClassPrey;
    case Relation::Danger:
      return kClassDanger;
    case Relation::Neutral:
      break;
  }
  return kClassNeutral;
}

template <bool kThreeD>
void walk(Model& m, Tumbit& t) {
  if (kThreeD) {
    turmiteStep3d(m, t);
  } else {
    turmiteStep2d(m, t);
  }
  headingFromStep(t, kThreeD);
}

template <bool kThreeD>
void fly(Model& m, Tumbit& t) {
  if (kThreeD) {
    boidStep3d(m, t);
  } else {
    boidStep2d(m, t);
  }
}

uint8_t nextState(const Tumbit& t, uint8_t state, uint8_t cls) {
  // The table is flat, one row of kColourClasses entries per state: state 2 with class 3 reads
  // entry 2 * kColourClasses + 3.
  return t.nextStateTable[state * kColourClasses + cls];
}

template <bool kThreeD>
void wolfStep(Model& m, Tumbit& t) {
  // Only a gain since the previous step counts as feeding; an unchanged or lower score means
  // flight. lastScore is updated after the choice, or the difference would always be zero.
  if (t.score - t.lastScore > 0) {
    walk<kThreeD>(m, t);
  } else {
    fly<kThreeD>(m, t);
  }
  t.lastScore = t.score;
}

template <bool kThreeD>
void beaverStep(Model& m, Tumbit& t) {
  const Tumbit& o = *t.nearest;
  // The transition uses the class stored by the previous step, before the switch below replaces
  // it. A new relation thus reaches the state one step later, while the ranges below are already
  // read with the new state.
  t.neighbourState = nextState(t, t.neighbourState, t.neighbourClass);
  const float distance = t.nearestDistance;
  switch (relationTo(m, t, o)) {
    case Relation::Mate:
      t.neighbourClass = kClassMate;
      walk<kThreeD>(m, t);
      break;
    case Relation::Prey:
      t.neighbourClass = kClassPrey;
      // Prey within range is grazed on foot; farther prey is chased.
      if (static_cast<float>(t.preyRange[t.neighbourState]) >= distance) {
        walk<kThreeD>(m, t);
      } else {
        fly<kThreeD>(m, t);
      }
      break;
    case Relation::Danger:
      t.neighbourClass = kClassDanger;
      // A danger out of range is ignored; a close one is fled.
      if (static_cast<float>(t.predatorRange[t.neighbourState]) <= distance) {
        walk<kThreeD>(m, t);
      } else {
        fly<kThreeD>(m, t);
      }
      break;
    case Relation::Neutral:
      t.neighbourClass = kClassNeutral;
      walk<kThreeD>(m, t);
      break;
  }
}

// Unlike beaverStep, classifies first and then advances the state, so what is met now affects this
// very step. Food and poison underfoot take precedence over the neighbour. The range test uses the
// old state and is strict: with a range of 10, a neighbour at distance 10 still counts and one at
// 10.5 is nobody.
template <bool kThreeD>
void dogStep(Model& m, Tumbit& t) {
  if (!kThreeD && t.colourClass == kClassFood) {
    t.neighbourClass = kClassFood;
  } else if (!kThreeD && t.colourClass == kClassPoison) {
    t.neighbourClass = kClassPoison;
  } else if (static_cast<float>(t.predatorRange[t.neighbourState]) < t.nearestDistance) {
    t.neighbourClass = kClassNobody;
  } else {
    t.neighbourClass = relationClass(relationTo(m, t, *t.nearest));
  }
  t.neighbourState = nextState(t, t.neighbourState, t.neighbourClass);
  // Here preyRange is no distance: its lowest bit picks the motion, so 7 flies and 6 walks.
  if (t.preyRange[t.neighbourState] & 1) {
    fly<kThreeD>(m, t);
  } else {
    walk<kThreeD>(m, t);
  }
}

template <bool kThreeD>
void owlStep(Model& m, Tumbit& t) {
  if (!kThreeD && t.colourClass == kClassFood) {
    t.neighbourClass = kClassFood;
  } else if (!kThreeD && t.colourClass == kClassPoison) {
    t.neighbourClass = kClassPoison;
  } else {
    t.neighbourClass = relationClass(relationTo(m, t, *t.nearest));
  }
  // Advances the main state, not neighbourState. The block for the new state is expressed before
  // flying, so the flight already uses its traits.
  t.state = nextState(t, t.state, t.neighbourClass);
  expressOwlBlock(t, t.state);
  fly<kThreeD>(m, t);
}

}  // namespace

void wolfStep2d(Model& m, Tumbit& t) {
  wolfStep<false>(m, t);
}
void wolfStep3d(Model& m, Tumbit& t) {
  wolfStep<true>(m, t);
}
void beaverStep2d(Model& m, Tumbit& t) {
  beaverStep<false>(m, t);
}
void beaverStep3d(Model& m, Tumbit& t) {
  beaverStep<true>(m, t);
}
void dogStep2d(Model& m, Tumbit& t) {
  dogStep<false>(m, t);
}
void dogStep3d(Model& m, Tumbit& t) {
  dogStep<true>(m, t);
}
void owlStep2d(Model& m, Tumbit& t) {
  owlStep<false>(m, t);
}
void owlStep3d(Model& m, Tumbit& t) {
  owlStep<true>(m, t);
}

}  // namespace tumbits
