#pragma once
// Names and command numbers the control dialogs share.

#include <QString>

namespace tumbits {

// "Green", "Red", "Blue" for colonies 0..2.
QString colonyName(int colony);
// "Green Colony", "Red Colony", "Blue Colony".
QString colonyCaption(int colony);

// Menu commands the dialogs send to the main window: toggling a tool
// dialog that is open closes it, toggling it again opens it fresh.
inline constexpr int kIndividualsCommand = 230;
inline constexpr int kGeneViewerCommand = 240;

}  // namespace tumbits
