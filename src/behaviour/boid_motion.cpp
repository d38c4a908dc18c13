#include "behaviour/boid_motion.h"

#include "core/model.h"

namespace tumbits {
namespace {

constexpr int kWallSound = 4;
// Bright trail colour of each colony, as a BaseColors index: a flying
// Tumbit draws its trail bright.
constexpr uint8_t kBrightTrail[kColonies] = {3, 5, 7};

// Wall push on one axis: inside the margin next to a wall (or beyond the
// wall) the velocity turns back toward the inside.
bool pushFromWalls(int c, int low, int high, int margin, float push, float& v) {
  if (c < low + margin) {
    v += push;
    return true;
  }
  if (c > high - margin) {
    v -= push;
    return true;
  }
  return false;
}

template <bool kThreeD>
void boidStep(Model& m, Tumbit& t) {
  World& w = m.world;
  const Colony& colony = m.colonies[t.colony];

  if (static_cast<float>(colony.boidHitRadius) > t.nearestDistance) {
    recordHit(w, t.slot, t.nearest->slot);
  }

  if (!kThreeD) t.velocity.z = 0.0f;

  if (!w.wrapped) {
    // The last cycle's candidate, so a boid that tried to fly through the
    // wall is pushed back as well as one that only came close.
    const Point3 c = t.candidatePosition;
    const int margin = t.wallMargin;
    bool pushed = pushFromWalls(c.x, w.wallLow.x, w.wallHigh.x, margin, t.wallPush, t.velocity.x);
    pushed |= pushFromWalls(c.y, w.wallLow.y, w.wallHigh.y, margin, t.wallPush, t.velocity.y);
    if (kThreeD) {
      pushed |= pushFromWalls(c.z, w.wallLow.z, w.wallHigh.z, margin, t.wallPush, t.velocity.z);
    }
    if (pushed) {
      if (t.slot == w.selectedTumbit && (w.soundFlag & sound_flag::kEating)) {
        m.platform->playEventSound(kWallSound);
      }
      t.score += colony.eatWall;
    }
  }

  interact(m, t, *t.nearest);
  if (t.tracksSecondNeighbour) {
    // An Owl may switch tracking on between the geometry and this step;
    // until the next geometry it has no second neighbour of its own.
    interact(m, t, t.secondNearest != nullptr ? *t.secondNearest : t);
  }

  t.velocity.add(scaled(t.centreWeight, t.flockCentre));

  const int slowest = 3 * t.speed;
  if (t.currentSpeed < static_cast<float>(slowest)) t.currentSpeed = static_cast<float>(slowest);
  const int fastest = t.speed * t.maxSpeedFactor;
  if (t.currentSpeed > static_cast<float>(fastest)) t.currentSpeed = static_cast<float>(fastest);

  t.velocity.normalize();

  const bool wraps = w.wrapped != 0;
  t.candidatePosition.x =
      aimCoordinate(t.currentSpeed * t.velocity.x + static_cast<float>(t.movePosition.x), wraps);
  t.candidatePosition.y =
      aimCoordinate(t.currentSpeed * t.velocity.y + static_cast<float>(t.movePosition.y), wraps);
  if (kThreeD) {
    t.candidatePosition.z =
        aimCoordinate(t.currentSpeed * t.velocity.z + static_cast<float>(t.movePosition.z),
                      wraps && w.depthWrapped);
  }
}

}  // namespace

int16_t truncateToCoordinate(float v) {
  if (!(v > -32768.0f)) return INT16_MIN;
  if (!(v < 32767.0f)) return INT16_MAX;
  return static_cast<int16_t>(static_cast<int>(v));
}

Relation relationTo(const Model& m, const Tumbit& t, const Tumbit& other) {
  if (other.colony == t.colony) return Relation::Mate;
  // A Tumbit outside every colony (a stale reference to a slot that has
  // left) is nobody to chase or flee.
  if (t.colony >= kColonies || other.colony >= kColonies) return Relation::Neutral;
  const int e = m.world.eatMatrix[t.colony][other.colony];
  if (e > 0) return Relation::Prey;
  if (e < 0) return Relation::Danger;
  return Relation::Neutral;
}

void interact(Model& m, Tumbit& t, Tumbit& other) {
  if (t.colony < kColonies) t.penColour = kBrightTrail[t.colony];

  switch (relationTo(m, t, other)) {
    case Relation::Mate: {
      t.velocity.add(scaled(t.alignWeight, other.previousVelocity));
      const float ahead = dot(t.neighbourDirections[other.orderIndex], t.previousVelocity);
      // Always the nearest distance, also for the second neighbour: the
      // flock keeps its spacing by the closest mate.
      const bool tooClose = static_cast<float>(t.flockDistance) > t.nearestDistance;
      if (ahead >= 0.0f) {
        if (tooClose) {
          t.currentSpeed /= t.speedChange;
        } else {
          t.currentSpeed *= t.speedChange;
        }
      } else {
        if (tooClose) {
          t.currentSpeed *= t.speedChange;
        } else {
          t.currentSpeed /= t.speedChange;
        }
      }
      break;
    }
    case Relation::Prey:
      t.currentSpeed *= t.speedChange;
      t.velocity.add(scaled(t.chaseWeight, t.neighbourDirections[other.orderIndex]));
      break;
    case Relation::Danger:
      // The danger's direction toward t points straight away from it.
      t.currentSpeed /= t.speedChange;
      t.velocity.add(scaled(t.fleeWeight, other.neighbourDirections[t.orderIndex]));
      break;
    case Relation::Neutral:
      t.currentSpeed /= t.speedChange;
      break;
  }
}

void headingFromStep(Tumbit& t, bool threeD) {
  Vector3 d(static_cast<float>(t.candidatePosition.x - t.movePosition.x),
            static_cast<float>(t.candidatePosition.y - t.movePosition.y),
            threeD ? static_cast<float>(t.candidatePosition.z - t.movePosition.z) : 0.0f);
  t.velocity = d.normalize();
}

void boidStep2d(Model& m, Tumbit& t) {
  boidStep<false>(m, t);
}
void boidStep3d(Model& m, Tumbit& t) {
  boidStep<true>(m, t);
}

}  // namespace tumbits
