#pragma once
// The Ecology dialog: the eat values as a grid of 24 cells, stepped by "-"
// and "+", the seven preset ecologies, and "&DO IT!" to write them into the
// model. Modeless; nothing reaches the world before "&DO IT!".

#include <cstdint>

#include "commands/dialog_commands.h"
#include "core/limits.h"
#include "dialogs/tool_dialog.h"

class QButtonGroup;
class QRadioButton;

namespace tumbits {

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
