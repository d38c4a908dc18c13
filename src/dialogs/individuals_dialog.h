#pragma once
// The Individuals dialog: one per-Tumbit parameter at a time (body icon,
// trail nodes, trail lines, speed, type, windrose, IQ) for all active
// Tumbits, the edited colony or the selected Tumbit. Modeless; while it is
// open timed breeding waits (the genetics ask the platform whether it is
// open). "&DO IT!" applies only the parameter whose radio is checked.
//
// The scope, the checked parameter, the selected Tumbit and the edited
// colony are World values: the dialog changes them at once, as the mouse
// tools do, and they outlive it.

#include <cstdint>

#include "commands/dialog_commands.h"
#include "dialogs/tool_dialog.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

namespace tumbits {

struct Tumbit;

class IndividualsDialog : public ToolDialog {
  Q_OBJECT
 public:
  IndividualsDialog(Model& m, QWidget* parent);

  const IndividualCopy& workingCopy() const { return copy_; }
  // The selected Tumbit's position in the active order.
  int singleCursor() const { return cursor_; }

 public slots:
  // After a pick, or to follow the world's dimensionality: reload the
  // selected Tumbit and refill every list.
  void reinitialise() override;
  void doIt();

 signals:
  // "DO IT" changed a trait that sets the gene length (and so regenerated
  // the genes).
  void genesRegenerated();

 private:
  void loadSelected();
  void fillLists();
  void showCopy();
  void showScopeCaptions();
  void checkParameter(int id);
  void checkScope();
  void scopeClicked(int id);

  IndividualCopy copy_;
  int cursor_ = 0;
  QComboBox* bodyList_ = nullptr;          // 150
  QComboBox* nodesList_ = nullptr;         // 160
  QComboBox* linesList_ = nullptr;         // 170
  QComboBox* typeList_ = nullptr;          // 220
  QComboBox* windroseList_ = nullptr;      // 230
  QLabel* speedText_ = nullptr;            // 200
  QLabel* iqText_ = nullptr;               // 270
  QRadioButton* parameterRadios_[7] = {};  // 310..380
  QRadioButton* scopeRadios_[3] = {};      // 110..112
};

}  // namespace tumbits
