#pragma once
// Tooltips for the controls of a dialog: each group of controls says what
// it sets (a control without a tip of its own shows its group's), and the
// common buttons say what they do.

class QWidget;

namespace tumbits {

// Gives a tip to every group box, "-" and "+" button, DO IT and EXIT
// button under `dialog` that has none yet, then to every other button, list,
// slider, number box and text field: its own where it names one thing, else
// what its group sets.
void explainControls(QWidget* dialog);

}  // namespace tumbits
