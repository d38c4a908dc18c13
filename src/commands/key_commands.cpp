#include "commands/key_commands.h"

#include "behaviour/tumbit_setup.h"
#include "core/genome.h"
#include "core/model.h"

namespace tumbits {
namespace {

template <class F>
void forActive(Model& m, F f) {
  for (int i = 0; i < m.world.population; ++i) f(m.atOrder(i));
}

}  // namespace

int ctrlKeyCommand(Model& m, CtrlKeySettings& s, char letter) {
  World& w = m.world;
  switch (letter) {
    case 'B':
      // No Body and Single Body; Body Trail is never reached from the keys.
      s.body = (s.body + 1) % 2;
      forActive(m, [&](Tumbit& t) { t.bodyIcon = static_cast<uint8_t>(s.body); });
      return 0;
    case 'D':
      // Lambda at the current lambda, seeded: what the rule command 2007 does.
      return cmd::kRuleLambda;
    case 'G':
      return cmd::kRandomizeGenes;
    case 'L':
      s.line = (s.line + 1) % (w.threeD ? 5 : 2);
      forActive(m, [&](Tumbit& t) { t.trailLines = static_cast<uint8_t>(s.line); });
      return 0;
    case 'N':
      // Dot, Small and Medium Squares; never Large Squares.
      s.node = (s.node + 1) % 3;
      forActive(m, [&](Tumbit& t) { t.trailNodes = static_cast<uint8_t>(s.node); });
      return 0;
    case 'O':
      if (!w.threeD) return 0;
      w.stereoView = w.stereoView ? 0 : 1;
      if (w.stereoView) w.wrapped = 0;
      clearScreen(m);
      return 0;
    case 'S':
      // Eating and Breeding Sounds, or none; the profile is not written.
      w.soundFlag = s.soundToggled ? sound_flag::kEating | sound_flag::kBreeding : 0;
      s.soundToggled = !s.soundToggled;
      return 0;
    case 'T':
      s.type = (s.type + 1) % 6;
      forActive(m, [&](Tumbit& t) {
        if (t.tumbitType == s.type) return;
        t.tumbitType = static_cast<uint8_t>(s.type);
        setTumbitType(m, t);
        express(m, t);
      });
      return 0;
    case 'V':
      return cmd::kRandomizeEverything;
    case 'Z':
      return cmd::kClearScreen;
    default:
      return 0;
  }
}

bool ctrlKeyChangesWorld(const Model& m, char letter) {
  switch (letter) {
    case 'B':
    case 'L':
    case 'N':
    case 'T':
      return true;
    case 'O':
      return m.world.threeD != 0;
    default:
      return false;
  }
}

}  // namespace tumbits
