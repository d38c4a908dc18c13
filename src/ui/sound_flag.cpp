/*
 * Translates between the soundFlag byte and the Sound dialog's check boxes, in both directions and
 * without any state. The dialog stores the result of afterClick and then asks shownChecked about
 * each box, so the two functions must agree on the ids.
 */
#include "ui/sound_flag.h"

namespace tumbits {

namespace sound_flag {

uint8_t afterClick(uint8_t flag, int id) {
  switch (id) {
    case 110:
      return static_cast<uint8_t>(flag & ~kAllSounds);
    case 111:
      return static_cast<uint8_t>(flag ^ kEating);
    case 112:
      return static_cast<uint8_t>(flag ^ kBreeding);
    case 113:
      // Turning State on turns Direction off, and the other way round in case 114. Turning one off
      // does not bring the other back.
      flag = static_cast<uint8_t>(flag ^ kState);
      if (flag & kState) flag = static_cast<uint8_t>(flag & ~kDirection);
      return flag;
    case 114:
      flag = static_cast<uint8_t>(flag ^ kDirection);
      if (flag & kDirection) flag = static_cast<uint8_t>(flag & ~kState);
      return flag;
    case 116:
      return static_cast<uint8_t>(flag ^ kStutter);
    default:
      return flag;
  }
}

bool shownChecked(uint8_t flag, int id) {
  switch (id) {
    case 110:
      return (flag & kAllSounds) == 0;
    case 111:
      return flag & kEating;
    case 112:
      return flag & kBreeding;
    case 113:
      return flag & kState;
    case 114:
      // State Sounds wins when both bits came from the profile or Ctrl+S.
      return (flag & kDirection) && !(flag & kState);
    case 116:
      return flag & kStutter;
    default:
      return false;
  }
}

}  // namespace sound_flag

}  // namespace tumbits
