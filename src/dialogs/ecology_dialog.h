#pragma once
// The Ecology dialog: the eat values as a grid of 24 cells, stepped by "-"
// and "+", the seven preset ecologies, and "&DO IT!" to write them into the
// model. Modeless; nothing reaches the world before "&DO IT!".

#include <cstdint>

#include "core/limits.h"
#include "dialogs/tool_dialog.h"

class QButtonGroup;
class QRadioButton;

namespace tumbits {

// The values the dialog edits: the colony matrix and each colony's other
// five columns, with the preset they came from (7 "User Set" once edited).
struct EcologyCopy {
  int16_t matrix[kColonies][kColonies] = {};
  int16_t food[kColonies] = {};
  int16_t poison[kColonies] = {};
  int16_t wall[kColonies] = {};
  int16_t preyHead[kColonies] = {};
  int16_t other[kColonies] = {};
  uint8_t preset = 0;

  // The value behind cell control 400..423.
  int16_t& cell(int id);
};

inline constexpr int kUserSetPreset = 7;

// Sets the copy to preset 0..6 ("Dog Eat Dog" .. "Food Only"); 7 and any
// other number leave the values alone. The preset number is recorded.
void applyEcologyPreset(EcologyCopy& copy, int preset);

class EcologyDialog : public ToolDialog {
  Q_OBJECT
 public:
  EcologyDialog(Model& m, QWidget* parent);

  const EcologyCopy& workingCopy() const { return copy_; }
  // The cell "-" and "+" act on (400..423); it outlives the dialog.
  int selectedCell() const { return selectedCell_; }

 public slots:
  void doIt();
  // Fills the working copy from the model again and shows it.
  void reinitialise() override;

 private:
  void step(int sign);
  void choosePreset(int preset);
  void showCells();
  void showPreset();

  EcologyCopy copy_;
  QRadioButton* cells_[24] = {};
  QRadioButton* presets_[8] = {};
  // The selected cell survives the closing of the dialog.
  static int selectedCell_;
};

}  // namespace tumbits
