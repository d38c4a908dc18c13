#pragma once
// The preferences kept in the profile section "Tumbits": keys, defaults and
// when each is read and written.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "persist/profile.h"

namespace tumbits {

struct Model;

inline constexpr const char* kRandomizerMaskKey = "Randomizer Mask";
inline constexpr const char* kWhiteBackgroundKey = "White Background";
inline constexpr const char* kSoundFlagKey = "Sound Flag";
inline constexpr int kSoundEvents = 8;
// Texts read from the profile are cut to this many characters.
inline constexpr size_t kMaxSettingText = 255;

// The number stored under key; the default when the key is missing or its
// text is not a plain non-negative decimal number.
int readSetting(const Profile& p, std::string_view key, int fallback);
// The text stored under key (at most 255 characters); the default when missing.
std::string readSettingText(const Profile& p, std::string_view key, std::string_view fallback);
// Stores text under key. False when the profile could not keep it.
bool writeSetting(Profile& p, std::string_view key, std::string_view text);

// Key and default sound name of event 0..7 (Prey, Predator, Food, Poison,
// Wall, Other, Death, Rebirth).
const char* soundKey(int event);
const char* defaultSoundName(int event);

struct DialogPlace {
  int x = 0;
  int y = 0;
};
// Key names and default of a modeless dialog's stored top-left corner.
struct DialogPlaceKeys {
  const char* xKey;
  const char* yKey;
  int x;
  int y;
};
// Null keys for a window that stores no position.
DialogPlaceKeys dialogPlaceKeys(ToolWindow w);

// Read at window creation: "Randomizer Mask" (31), "White Background" (0),
// "Sound Flag" (0) and the eight sound names.
struct StartPreferences {
  uint16_t randomizerMask = 31;
  uint8_t whiteBackground = 0;
  uint8_t soundFlag = 0;
  std::string soundNames[kSoundEvents];
};
StartPreferences readStartPreferences(const Profile& p);
// The World flags the preferences set (mask, background, sound groups).
void applyStartPreferences(Model& m, const StartPreferences& prefs);
// At exit: "Randomizer Mask" and "White Background", as unsigned decimals.
bool writeExitPreferences(Profile& p, const Model& m);
// By the Sound dialog after each change of a sound check box.
bool writeSoundFlag(Profile& p, uint8_t soundFlag);
// By the Sound dialog as soon as a file is chosen for an event.
bool writeSoundName(Profile& p, int event, std::string_view path);

// Each time a dialog opens: its stored place, brought back onto a screen of
// the given size (x to 75, or 25 for the Ecology dialog, when the screen is
// narrower than x - 10; y to 25 when it is lower than y - 10).
DialogPlace readDialogPlace(const Profile& p, ToolWindow w, int screenWidth, int screenHeight);
// Whenever a dialog moves, as signed decimals.
bool writeDialogPlace(Profile& p, ToolWindow w, DialogPlace place);

}  // namespace tumbits
