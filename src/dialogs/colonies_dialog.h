#pragma once
// The Colonies dialog: the breeding settings of the edited colony (methods
// and levels, things to zap, cycles between breedings, the additional
// fitness measures, hit breeding), applied by "DO IT" to that colony or to
// all three. Modeless; nothing reaches the colonies before a "DO IT".

#include <cstdint>

#include "commands/dialog_commands.h"
#include "dialogs/tool_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tumbits {

struct Colony;

class ColoniesDialog : public ToolDialog {
  Q_OBJECT
 public:
  ColoniesDialog(Model& m, QWidget* parent);

  const ColonyCopy& workingCopy() const { return copy_; }

 public slots:
  // After a pick: the edited colony may have changed; load it again.
  void reinitialise() override;
  void doIt();     // to the edited colony
  void doItAll();  // to all three colonies

 private:
  enum Number { Cycles, MinimumMotion, Penalty, TargetEntropy, MaximumBonus, Radius };
  void loadEdited();
  void showAll();
  void showNumber(Number n);
  void step(Number n, int sign);
  void nextColony();

  ColonyCopy copy_;
  QComboBox* levels_[5] = {};    // death, sex, mutating, zapping, transposing
  QCheckBox* zapBoxes_[7] = {};  // 140 .. 210
  QCheckBox* hitBoxes_[3] = {};  // endogamy, exogamy, prey recruitment
  QLabel* numbers_[6] = {};      // 240, 290, 320, 360, 390, 440
  QRadioButton* colonyRadio_ = nullptr;
  QPushButton* doItButton_ = nullptr;
};

}  // namespace tumbits
