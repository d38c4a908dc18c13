/*
 * Turns colony numbers into the words the dialogs show.
 */
#include "dialogs/colony_names.h"

namespace tumbits {

QString colonyName(int colony) {
  switch (colony) {
    case 0:
      return QStringLiteral("Green");
    case 1:
      return QStringLiteral("Red");
    case 2:
      return QStringLiteral("Blue");
    default:
      // colonyCaption then returns just " Colony", with its leading space.
      return QString();
  }
}

QString colonyCaption(int colony) {
  return colonyName(colony) + QStringLiteral(" Colony");
}

}  // namespace tumbits
