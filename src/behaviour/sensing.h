#pragma once
// Committing a move and reading the colour under a Tumbit: the colour class
// it met (the turmite's input) and the score it gains by the eat values.

#include <cstdint>

#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {

// Colour classes.
inline constexpr uint8_t kClassNothing = 0;
inline constexpr uint8_t kClassOwnBright = 1;
inline constexpr uint8_t kClassOtherA = 2;
inline constexpr uint8_t kClassOtherB = 3;
inline constexpr uint8_t kClassFood = 4;
inline constexpr uint8_t kClassPoison = 5;
inline constexpr uint8_t kClassWall = 6;
inline constexpr uint8_t kClassOther = 7;

// Eating sounds (event sound indices), heard for the selected Tumbit only.
inline constexpr int kSoundPrey = 0;
inline constexpr int kSoundPredator = 1;
inline constexpr int kSoundFood = 2;
inline constexpr int kSoundPoison = 3;
inline constexpr int kSoundWall = 4;
inline constexpr int kSoundOther = 5;
// Bit of soundFlag that switches the eating sounds on.
inline constexpr uint8_t kEatingSounds = 1;

// Copies eatMatrix into each colony's eatOwn, eatOtherA and eatOtherB.
void refreshEatValues(Model& m);

// candidatePosition -> position: wrapped once at the edges, or refused at
// the walls (colourClass 6, position kept).
void commitMove2d(Model& m, Tumbit& t);
// seenColour from the surface under the Tumbit (the wall colour after a
// refused move), then eat.
void senseAndEat2d(Model& m, Tumbit& t);
// Asks the cache, at the start of a cycle, for the surface rows a flying
// Tumbit is likely to sense in it, so that the read does not wait for
// memory then (a Turmite's next pixel is asked for when its head is drawn).
// Only a hint: nothing depends on it.
void prefetchFlightSense2d(const Model& m, const Tumbit& t);

// Classifies seenColour and scores it: colourClass, score, ateTumbit, the
// food and poison counters, sounds, head hits. A wall sends the Tumbit back
// to movePosition (x and y).
void eat(Model& m, Tumbit& t);
// The same scoring for pixels around the Tumbit: colourClass and position
// stay as they are, and a head is paid the Other value.
void eatQuietly(Model& m, Tumbit& t);
// Records a hit on the first other active Tumbit standing where T stands.
void headHit(Model& m, Tumbit& t);

// The score stays within +-kScoreLimit, which a saved score's 16 bits hold.
inline void keepScoreInRange(Tumbit& t) {
  if (t.score > kScoreLimit) t.score = kScoreLimit;
  if (t.score < -kScoreLimit) t.score = -kScoreLimit;
}

// The bodies of commitMove2d and senseAndEat2d, which are these. The cycle
// calls them directly for the Tumbits bound to those, so that they are
// inlined there.
inline void commitFlatMove(const World& w, Tumbit& t) {
  // Read field by field: the motion has just stored them one at a time, and
  // a combined load would wait for both stores to reach the cache.
  const int cx = t.candidatePosition.x;
  const int cy = t.candidatePosition.y;
  if (w.wrapped) {
    int x = cx;
    if (x < 0) {
      x += w.worldWidth;
    } else if (x > w.maxX) {
      x -= w.worldWidth;
    }
    int y = cy;
    if (y < 0) {
      y += w.worldHeight;
    } else if (y > w.maxY) {
      y -= w.worldHeight;
    }
    t.position.x = static_cast<int16_t>(x);
    t.position.y = static_cast<int16_t>(y);
    return;
  }
  if (cx < w.wallLow.x || cx > w.wallHigh.x || cy < w.wallLow.y || cy > w.wallHigh.y) {
    t.colourClass = kClassWall;
    return;
  }
  t.position.x = static_cast<int16_t>(cx);
  t.position.y = static_cast<int16_t>(cy);
}

inline void senseFlat(Model& m, Tumbit& t) {
  t.seenColour =
      t.colourClass == kClassWall ? m.world.wallColour : readPixel(m, t.position.x, t.position.y);
  eat(m, t);
}

}  // namespace tumbits
