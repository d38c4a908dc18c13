/*
 * Keeps two views of the living in step: the order array, whose first population entries are alive
 * and whose rest are free slots, and the member list of each colony. Leaving moves a slot just
 * behind the living, which is where joinColony expects to find it. Joining or relinking also
 * derives the icon, the colours and the two other colonies from the colony number.
 */
#include "behaviour/population.h"

#include "behaviour/tumbit_setup.h"
#include "core/model.h"

namespace tumbits {
namespace {

// Dark and bright trail colours of each colony, as BaseColors indices.
constexpr uint8_t kDarkColour[kColonies] = {4, 6, 8};
constexpr uint8_t kBrightColour[kColonies] = {3, 5, 7};

constexpr Colour kCyan = 0x00FFFF;
constexpr Colour kYellow = 0xFFFF00;
constexpr Colour kMagenta = 0xFF00FF;

// Searches the free part too, so a result at or beyond population means not alive; kSlots means
// not found.
int orderPosition(const Model& m, uint8_t slot) {
  for (int i = 0; i < kSlots; ++i) {
    if (m.world.order[i] == slot) return i;
  }
  return kSlots;
}

void setOtherColonies(Tumbit& t) {
  // The same +2 and +1 as in refreshEatValues, so that eatOtherA is scored against otherColonyA.
  // Colony 0 gets A = 2 and B = 1.
  t.otherColonyA = static_cast<uint8_t>((t.colony + 2) % 3);
  t.otherColonyB = static_cast<uint8_t>((t.colony + 1) % 3);
}

}  // namespace

void updateAnyBoidLike(Model& m) {
  uint8_t any = 0;
  for (int i = 0; i < m.world.population; ++i) {
    if (m.atOrder(i).boidLike) any = 1;
  }
  m.world.anyBoidLike = any;
}

int16_t colonyMeanScore(const Model& m, const Colony& c) {
  if (c.memberCount == 0) return 0;
  int32_t sum = 0;
  for (int k = 0; k < c.memberCount; ++k) sum += m.tumbits[c.members[k]].score;
  return static_cast<int16_t>(sum / c.memberCount);
}

void adoptColonyColours(Model& m, Tumbit& t) {
  (void)m;
  if (t.colony >= kColonies) return;
  const uint8_t dark = kDarkColour[t.colony];
  const uint8_t bright = kBrightColour[t.colony];
  // Odd indices are bright and even ones dark, and the replacement keeps that parity: for colony
  // 1, 3 becomes 5 and 4 becomes 6. Repeating the recolouring therefore changes nothing.
  auto recolour = [&](uint8_t v) { return (v & 1) ? bright : dark; };
  const int entries = t.iq * kColourClasses;
  for (int i = 0; i < entries; ++i) t.penTable[i] = recolour(t.penTable[i]);
  t.trailColour = recolour(t.trailColour);
  t.penColour = recolour(t.penColour);
  switch (t.colony) {
    case kGreen:
      t.mixColourA = kCyan;
      t.mixColourB = kYellow;
      break;
    case kRed:
      t.mixColourA = kYellow;
      t.mixColourB = kMagenta;
      break;
    default:
      t.mixColourA = kMagenta;
      t.mixColourB = kCyan;
      break;
  }
}

void leavePopulation(Model& m, Tumbit& t) {
  World& w = m.world;
  const int i = orderPosition(m, t.slot);
  if (i >= w.population) return;
  // Shifting keeps the others' update order: with slot 2 leaving, 5 2 7 becomes 5 7 2 and
  // population drops to 2.
  for (int j = i; j + 1 < w.population; ++j) w.order[j] = w.order[j + 1];
  w.order[w.population - 1] = t.slot;
  w.population = static_cast<uint8_t>(w.population - 1);

  if (t.colony < kColonies) {
    Colony& c = m.colonies[t.colony];
    for (int k = 0; k < c.memberCount; ++k) {
      if (c.members[k] == t.slot) {
        // The last member fills the gap, so member order is not kept.
        c.members[k] = c.members[c.memberCount - 1];
        c.memberCount = static_cast<uint8_t>(c.memberCount - 1);
        break;
      }
    }
    if (c.memberCount == 0) clearScreen(m);
  }
  t.colony = kNoColony;
  if (w.selectedTumbit == t.slot) w.selectedTumbit = w.order[0];
}

void joinColony(Model& m, Tumbit& t, uint8_t c) {
  Colony& col = m.colonies[c];
  t.colony = c;
  // Nothing is checked here: c must be a valid colony, and t must not already be a member.
  col.members[col.memberCount] = t.slot;
  col.memberCount = static_cast<uint8_t>(col.memberCount + 1);
  t.iconIndex = static_cast<uint8_t>(c * 9 + (col.memberCount % 9));
  adoptColonyColours(m, t);
  setOtherColonies(t);
  m.world.population = static_cast<uint8_t>(m.world.population + 1);
}

void refreshColonyLinks(Model& m, Tumbit& t) {
  if (t.colony >= kColonies) return;
  const Colony& col = m.colonies[t.colony];
  int k = 0;
  while (k < col.memberCount && col.members[k] != t.slot) ++k;
  t.iconIndex = static_cast<uint8_t>(t.colony * 9 + (k % 9));
  adoptColonyColours(m, t);
  setOtherColonies(t);
}

void swapOrder(Model& m, Tumbit& a, Tumbit& b) {
  const int i = orderPosition(m, a.slot);
  const int j = orderPosition(m, b.slot);
  if (i >= kSlots || j >= kSlots) return;
  // Only the order changes; colony lists and population stay as they are.
  m.world.order[i] = b.slot;
  m.world.order[j] = a.slot;
  b.orderIndex = static_cast<uint8_t>(i);
  a.orderIndex = static_cast<uint8_t>(j);
}

}  // namespace tumbits
