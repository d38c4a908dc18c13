#pragma once
// Names and command numbers the control dialogs share.

#include <QString>

namespace tumbits {

// "Green", "Red", "Blue" for colonies 0..2.
QString colonyName(int colony);
// "Green Colony", "Red Colony", "Blue Colony".
QString colonyCaption(int colony);

}  // namespace tumbits
