#include "behaviour/sensing.h"

#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {
namespace {

void sound(Model& m, const Tumbit& t, int event) {
  if (t.slot == m.world.selectedTumbit && (m.world.soundFlag & sound_flag::kEating)) {
    m.platform->playEventSound(event);
  }
}

void countDown(int32_t& count) {
  count = count > 0 ? count - 1 : 0;
}

// The tests of eating after the wall and the colony's own colours: the
// other colonies, food, poison, a head, anything else. Out of line, so that
// the own colours' path before it needs no saved registers.
template <bool quiet>
[[gnu::noinline]] void eatOtherColour(Model& m, Tumbit& t, Colony& col, Colour v) {
  World& w = m.world;
  const uint32_t* base = m.behaviour.baseColors;
  const uint8_t a = t.otherColonyA < kColonies ? t.otherColonyA : 0;
  if (v == base[kDarkIndex[a]] || v == base[kBrightIndex[a]]) {
    t.score += col.eatOtherA;
    if (!quiet) t.colourClass = kClassOtherA;
    t.ateTumbit = 1;
    sound(m, t, col.eatOtherA >= 0 ? kSoundPrey : kSoundPredator);
    return;
  }
  const uint8_t b = t.otherColonyB < kColonies ? t.otherColonyB : 0;
  if (v == base[kDarkIndex[b]] || v == base[kBrightIndex[b]]) {
    t.score += col.eatOtherB;
    if (!quiet) t.colourClass = kClassOtherB;
    t.ateTumbit = 2;
    sound(m, t, col.eatOtherB >= 0 ? kSoundPrey : kSoundPredator);
    return;
  }
  if (v == w.foodColour) {
    t.score += col.eatFood;
    if (!quiet) t.colourClass = kClassFood;
    countDown(w.foodCount);
    sound(m, t, kSoundFood);
    return;
  }
  if (v == w.poisonColour) {
    t.score += col.eatPoison;
    if (!quiet) t.colourClass = kClassPoison;
    countDown(w.poisonCount);
    sound(m, t, kSoundPoison);
    return;
  }
  if (v == w.headColour) {
    if (quiet) {
      t.score += col.eatOther;
    } else {
      t.colourClass = kClassOther;
    }
    headHit(m, t);
    return;
  }
  t.score += col.eatOther;
  if (!quiet) t.colourClass = kClassOther;
  sound(m, t, kSoundOther);
}

// The eleven tests of eating, in their order; the first that matches decides.
// `quiet` is the variant for the pixels of a node square.
template <bool quiet>
inline void eatColour(Model& m, Tumbit& t) {
  t.ateTumbit = 0;
  if (t.colony >= kColonies) return;
  World& w = m.world;
  Colony& col = m.colonies[t.colony];
  const Colour v = t.seenColour;

  if (v == w.wallColour) {
    if (!quiet) {
      t.colourClass = kClassWall;
      t.position.x = t.movePosition.x;
      t.position.y = t.movePosition.y;
    }
    t.score += col.eatWall;
    sound(m, t, kSoundWall);
    return;
  }
  const unsigned met = ownColoursMet(m, t, v);
  if (met != 0) {
    eatOwnColour(col, t, met, quiet);
    return;
  }
  eatOtherColour<quiet>(m, t, col, v);
}

}  // namespace

void refreshEatValues(Model& m) {
  const World& w = m.world;
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    col.eatOwn = w.eatMatrix[c][c];
    col.eatOtherA = w.eatMatrix[c][(c + 2) % 3];
    col.eatOtherB = w.eatMatrix[c][(c + 1) % 3];
  }
}

void commitMove2d(Model& m, Tumbit& t) {
  // Read field by field: the motion has just stored them one at a time, and
  // a combined load would wait for both stores to reach the cache.
  commitFlatMove(m.world, t, t.candidatePosition.x, t.candidatePosition.y);
}

void senseAndEat2d(Model& m, Tumbit& t) {
  senseFlat(m, t, FlatPlace{t.position.x, t.position.y, t.colourClass});
}

void eat(Model& m, Tumbit& t) {
  eatColour<false>(m, t);
}

void eatNotOwn(Model& m, Tumbit& t) {
  eatOtherColour<false>(m, t, m.colonies[t.colony], t.seenColour);
}

void eatQuietly(Model& m, Tumbit& t) {
  eatColour<true>(m, t);
}

void eatNotOwnQuietly(Model& m, Tumbit& t) {
  eatOtherColour<true>(m, t, m.colonies[t.colony], t.seenColour);
}

void headHit(Model& m, Tumbit& t) {
  World& w = m.world;
  const bool three = w.threeD != 0;
  for (int i = 0; i < w.population; ++i) {
    const Tumbit& o = m.atOrder(i);
    if (o.slot == t.slot) continue;
    if (o.position.x == t.position.x && o.position.y == t.position.y &&
        (!three || o.position.z == t.position.z)) {
      recordHit(w, t.slot, o.slot);
      return;
    }
  }
}

}  // namespace tumbits
