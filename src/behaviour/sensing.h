#pragma once
// Committing a move and reading the colour under a Tumbit: the colour class
// it met (the turmite's input) and the score it gains by the eat values.

#include <cstdint>

#include "behaviour/world_surface.h"
#include "core/model.h"
#include "core/prefetch.h"

namespace tumbits {

// Eating sounds (event sound indices), heard for the selected Tumbit only.
inline constexpr int kSoundPrey = 0;
inline constexpr int kSoundPredator = 1;
inline constexpr int kSoundFood = 2;
inline constexpr int kSoundPoison = 3;
inline constexpr int kSoundWall = 4;
inline constexpr int kSoundOther = 5;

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
inline void prefetchFlightSense2d(const Model& m, const Tumbit& t) {
  const World& w = m.world;
  const WorldSurface& s = m.behaviour.surface;
  // A flyer's step waits for the geometry, but it turns slowly: one more
  // step like the last lands within a row or so of it.
  const int x = wrapOnce(2 * t.position.x - t.movePosition.x, w.worldWidth);
  const int y = wrapOnce(2 * t.position.y - t.movePosition.y, w.worldHeight);
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(s.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(s.height)) {
    return;
  }
  // The rows above and below, kept on the surface at its edges.
  const int above = y > 0 ? y - 1 : y;
  const int below = y + 1 < s.height ? y + 1 : y;
  const uint32_t* column = s.pixels.data() + x;
  prefetchLine(column + static_cast<size_t>(above) * s.width);
  prefetchLine(column + static_cast<size_t>(y) * s.width);
  prefetchLine(column + static_cast<size_t>(below) * s.width);
}

// Classifies seenColour and scores it: colourClass, score, ateTumbit, the
// food and poison counters, sounds, head hits. A wall sends the Tumbit back
// to movePosition (x and y).
void eat(Model& m, Tumbit& t);
// eat() for a Tumbit of a colony whose seenColour is neither the wall nor
// one of its own colours, with ateTumbit already cleared: the tests eat()
// makes after those.
void eatNotOwn(Model& m, Tumbit& t);
// The same scoring for pixels around the Tumbit: colourClass and position
// stay as they are, and a head is paid the Other value.
void eatQuietly(Model& m, Tumbit& t);
// eatNotOwn's quiet form, for the pixels around the Tumbit.
void eatNotOwnQuietly(Model& m, Tumbit& t);
// Records a hit on the first other active Tumbit standing where T stands.
void headHit(Model& m, Tumbit& t);

// The background and the colony's own two colours are most of what a
// Tumbit meets, in an order no branch predictor learns: which of the three
// it was decides the score and the class without a branch of its own. These
// are the first tests of eat() after the wall, shared with the inline
// sensing below.

// Bit 1 for the background colour, 2 for T's dark, 4 for its bright colour
// (several where colours coincide). T belongs to a colony.
inline unsigned ownColoursMet(const Model& m, const Tumbit& t, Colour v) {
  // A colony's bright and dark colours stand side by side, bright first:
  // one address for both, worked out rather than looked up.
  static_assert(kBrightIndex[0] == 3 && kBrightIndex[1] == 5 && kBrightIndex[2] == 7 &&
                    kDarkIndex[0] == 4 && kDarkIndex[1] == 6 && kDarkIndex[2] == 8,
                "bright 3 + 2c, dark 4 + 2c");
  const uint32_t* own = m.behaviour.baseColors + 3 + 2 * t.colony;
  unsigned met = static_cast<unsigned>(v == m.world.backgroundColour) |
                 static_cast<unsigned>(v == own[1]) << 1 | static_cast<unsigned>(v == own[0]) << 2;
  // Unseen by the optimiser, which would otherwise split the test of the
  // three back into a branch on each.
  asm("" : "+r"(met));
  return met;
}

// Scores a colour ownColoursMet found (met != 0): the first that matches
// decides, background, then dark, then bright. Quiet eating keeps the class.
inline void eatOwnColour(const Colony& col, Tumbit& t, unsigned met, bool quiet) {
  t.score += col.eatOwn * static_cast<int>((met & 1) ^ 1);
  if (!quiet) {
    const uint8_t bright = static_cast<uint8_t>(-static_cast<int>(met == 4));
    t.colourClass = static_cast<uint8_t>((t.colourClass & ~bright) | (kClassOwnBright & bright));
  }
}

// Where a flat commit left T: the point it stands on and the class it has
// met so far (the wall's after a refused move).
struct FlatPlace {
  int x = 0;
  int y = 0;
  uint8_t colourClass = 0;
};

// The bodies of commitMove2d and senseAndEat2d, which are these. The cycle
// calls them directly for the Tumbits bound to those, so that they are
// inlined there, and hands the commit's result straight to the sensing.
inline FlatPlace commitFlatMove(const World& w, Tumbit& t, int cx, int cy) {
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
    return {t.position.x, t.position.y, t.colourClass};
  }
  if (cx < w.wallLow.x || cx > w.wallHigh.x || cy < w.wallLow.y || cy > w.wallHigh.y) {
    t.colourClass = kClassWall;
    return {t.position.x, t.position.y, kClassWall};
  }
  t.position.x = static_cast<int16_t>(cx);
  t.position.y = static_cast<int16_t>(cy);
  return {t.position.x, t.position.y, t.colourClass};
}

// eat(m, t) for seenColour v, with the commonest outcomes scored in place:
// any other colour of a colony member goes on to eatNotOwn, the wall and a
// Tumbit outside the colonies to eat() itself.
inline void eatSeen(Model& m, Tumbit& t, Colour v) {
  if (t.colony < kColonies && v != m.world.wallColour) {
    t.ateTumbit = 0;
    const unsigned met = ownColoursMet(m, t, v);
    if (met != 0) {
      eatOwnColour(m.colonies[t.colony], t, met, false);
    } else {
      eatNotOwn(m, t);
    }
    return;
  }
  eat(m, t);
}

// What eatSeen and eatSeenQuietly read to score T's own colours, taken once
// for all the pixels of a node square or line: each pixel stores into T,
// and those stores could otherwise alias every colour read again.
struct OwnColours {
  bool member = false;  // T belongs to a colony
  Colour wall = 0;
  Colour background = 0;
  Colour dark = 0;
  Colour bright = 0;
  int eatOwn = 0;
};

inline OwnColours ownColoursOf(const Model& m, const Tumbit& t) {
  OwnColours c;
  c.member = t.colony < kColonies;
  c.wall = m.world.wallColour;
  c.background = m.world.backgroundColour;
  if (c.member) {
    c.dark = m.behaviour.baseColors[kDarkIndex[t.colony]];
    c.bright = m.behaviour.baseColors[kBrightIndex[t.colony]];
    c.eatOwn = m.colonies[t.colony].eatOwn;
  }
  return c;
}

// ownColoursMet and eatOwnColour on colours taken beforehand.
inline unsigned ownColoursMet(const OwnColours& c, Colour v) {
  unsigned met = static_cast<unsigned>(v == c.background) |
                 static_cast<unsigned>(v == c.dark) << 1 |
                 static_cast<unsigned>(v == c.bright) << 2;
  asm("" : "+r"(met));
  return met;
}
inline void eatOwnColour(const OwnColours& c, Tumbit& t, unsigned met, bool quiet) {
  t.score += c.eatOwn * static_cast<int>((met & 1) ^ 1);
  if (!quiet) {
    const uint8_t bright = static_cast<uint8_t>(-static_cast<int>(met == 4));
    t.colourClass = static_cast<uint8_t>((t.colourClass & ~bright) | (kClassOwnBright & bright));
  }
}

// eatSeen with T's colours taken beforehand.
inline void eatSeen(Model& m, Tumbit& t, Colour v, const OwnColours& c) {
  if (c.member && v != c.wall) {
    t.ateTumbit = 0;
    const unsigned met = ownColoursMet(c, v);
    if (met != 0) {
      eatOwnColour(c, t, met, false);
    } else {
      eatNotOwn(m, t);
    }
    return;
  }
  eat(m, t);
}

// eatQuietly(m, t) for seenColour v, which is not the wall colour (a node
// square leaves walls alone), with the colony's own colours scored in place.
inline void eatSeenQuietly(Model& m, Tumbit& t, Colour v, const OwnColours& c) {
  t.ateTumbit = 0;
  if (!c.member) return;
  const unsigned met = ownColoursMet(c, v);
  if (met != 0) {
    eatOwnColour(c, t, met, true);
    return;
  }
  eatNotOwnQuietly(m, t);
}

inline void senseFlat(Model& m, Tumbit& t, FlatPlace at) {
  const World& w = m.world;
  const Colour v = at.colourClass == kClassWall ? w.wallColour : readPixel(m, at.x, at.y);
  t.seenColour = v;
  eatSeen(m, t, v);
}

}  // namespace tumbits
