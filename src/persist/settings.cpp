/*
 * Turns the text entries of a profile into typed preferences and back, supplying a default
 * wherever an entry is missing or a number is unusable. Numbers are read through readSetting,
 * texts through readSettingText, and writes go through writeSetting, whose result tells whether
 * the profile kept the value. Start-up takes two steps: readStartPreferences collects the values
 * without touching the model, then applyStartPreferences copies the flags into its world. Sounds
 * and dialog places use one key table each for reading and writing, so a stored value is found
 * again.
 */
#include "persist/settings.h"

#include <climits>

#include "core/model.h"

namespace tumbits {
namespace {

// The index is the event number, shared with kSoundDefaults; reordering one table alone would pair
// events with the wrong defaults.
constexpr const char* kSoundKeys[kSoundEvents] = {"Prey Sound",   "Predator Sound", "Food Sound",
                                                  "Poison Sound", "Wall Sound",     "Other Sound",
                                                  "Death Sound",  "Rebirth Sound"};
constexpr const char* kSoundDefaults[kSoundEvents] = {
    "SystemExclamation", "SystemAsterisk",    "SystemStart",   "SystemExit",
    "SystemDefault",     "SystemExclamation", "SystemDefault", "SystemExit"};

// A plain decimal number, blanks around it allowed; anything else (signs,
// fractions, words, overflow) is not one.
bool parseCount(std::string_view s, int& value) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (s.empty()) return false;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Checking after each digit keeps v within INT_MAX before the next multiplication, so a long
    // run of digits cannot overflow it: 2147483647 passes, 2147483648 is refused.
    if (v > INT_MAX) return false;
  }
  value = static_cast<int>(v);
  return true;
}

}  // namespace

int readSetting(const Profile& p, std::string_view key, int fallback) {
  std::string text;
  int value = 0;
  if (!p.lookup(key, text) || !parseCount(text, value)) return fallback;
  return value;
}

std::string readSettingText(const Profile& p, std::string_view key, std::string_view fallback) {
  std::string text;
  // Only a failed lookup brings in the fallback; an entry found with empty text stays empty. The
  // cut below applies to the fallback too.
  if (!p.lookup(key, text)) text = std::string(fallback);
  if (text.size() > kMaxSettingText) text.resize(kMaxSettingText);
  return text;
}

bool writeSetting(Profile& p, std::string_view key, std::string_view text) {
  return p.store(key, text);
}

const char* soundKey(int event) {
  return event >= 0 && event < kSoundEvents ? kSoundKeys[event] : nullptr;
}

const char* defaultSoundName(int event) {
  return event >= 0 && event < kSoundEvents ? kSoundDefaults[event] : "";
}

DialogPlaceKeys dialogPlaceKeys(ToolWindow w) {
  switch (w) {
    case ToolWindow::Scorebox:
      return {"ScoreX", "ScoreY", 100, 100};
    case ToolWindow::Ecology:
      return {"EcologyX", "EcologyY", 100, 100};
    case ToolWindow::Colonies:
      return {"ColonyX", "ColonyY", 100, 100};
    case ToolWindow::Individuals:
      return {"ShapeX", "ShapeY", 400, 200};
    case ToolWindow::GeneViewer:
      return {"GeneX", "GeneY", 400, 200};
    case ToolWindow::Sound:
      return {"SoundX", "SoundY", 400, 200};
    case ToolWindow::Graph:
      return {"GraphX", "GraphY", 400, 200};
    case ToolWindow::Lineage:
      return {"LineageX", "LineageY", 430, 230};
    default:
      return {nullptr, nullptr, 100, 100};
  }
}

StartPreferences readStartPreferences(const Profile& p) {
  StartPreferences prefs;
  prefs.randomizerMask = static_cast<uint16_t>(readSetting(p, kRandomizerMaskKey, 31));
  // Only the low eight bits are kept: a stored 256 reads as 0, and 257 as 1.
  prefs.whiteBackground = static_cast<uint8_t>(readSetting(p, kWhiteBackgroundKey, 0) & 0xFF);
  prefs.soundFlag = static_cast<uint8_t>(readSetting(p, kSoundFlagKey, 0) & 0xFF);
  for (int e = 0; e < kSoundEvents; ++e) {
    prefs.soundNames[e] = readSettingText(p, kSoundKeys[e], kSoundDefaults[e]);
  }
  return prefs;
}

void applyStartPreferences(Model& m, const StartPreferences& prefs) {
  m.world.randomizerMask = prefs.randomizerMask;
  // Any nonzero byte becomes 1, and that is what writeExitPreferences later stores.
  m.world.whiteBackground = prefs.whiteBackground != 0 ? 1 : 0;
  m.world.soundFlag = prefs.soundFlag;
}

bool writeExitPreferences(Profile& p, const Model& m) {
  // Both writes run before their results are combined, so a failure of the first does not keep the
  // second from being tried.
  const bool mask = writeSetting(p, kRandomizerMaskKey, std::to_string(m.world.randomizerMask));
  const bool white =
      writeSetting(p, kWhiteBackgroundKey, std::to_string(unsigned{m.world.whiteBackground}));
  return mask && white;
}

bool writeSoundFlag(Profile& p, uint8_t soundFlag) {
  return writeSetting(p, kSoundFlagKey, std::to_string(unsigned{soundFlag}));
}

bool writeSoundName(Profile& p, int event, std::string_view path) {
  const char* key = soundKey(event);
  return key != nullptr && writeSetting(p, key, path);
}

DialogPlace readDialogPlace(const Profile& p, ToolWindow w, int screenWidth, int screenHeight) {
  const DialogPlaceKeys keys = dialogPlaceKeys(w);
  DialogPlace place{keys.x, keys.y};
  if (keys.xKey == nullptr) return place;
  place.x = readSetting(p, keys.xKey, keys.x);
  place.y = readSetting(p, keys.yKey, keys.y);
  // A corner up to 10 past the screen's edge is left alone: at width 780 a stored x of 790 stays,
  // while 791 is moved.
  if (screenWidth < place.x - 10) place.x = w == ToolWindow::Ecology ? 25 : 75;
  if (screenHeight < place.y - 10) place.y = 25;
  return place;
}

bool writeDialogPlace(Profile& p, ToolWindow w, DialogPlace place) {
  const DialogPlaceKeys keys = dialogPlaceKeys(w);
  if (keys.xKey == nullptr) return false;
  const bool x = writeSetting(p, keys.xKey, std::to_string(static_cast<int16_t>(place.x)));
  const bool y = writeSetting(p, keys.yKey, std::to_string(static_cast<int16_t>(place.y)));
  return x && y;
}

}  // namespace tumbits
