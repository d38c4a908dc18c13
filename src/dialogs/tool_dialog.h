#pragma once
// The common frame of the modeless control dialogs (Ecology, Colonies,
// Individuals): how they close and what they tell the main window.
//
// The main window's tool-window registry makes them (a factory per kind),
// places them at their stored position, writes every move to the profile,
// keeps the menu check mark and deletes them once they have closed. A
// dialog only has to close itself: every way of leaving ("E&XIT", the close
// button, Escape, a right click on the dialog) ends in done(), hides the
// dialog and discards its working copy.
//
// Each dialog's control numbers are the object names of its widgets, so
// that the main window and the tests can find every control by number.

#include <QDialog>
#include <QString>

#include "core/platform.h"

class QLabel;
class QPushButton;

namespace tumbits {

struct Model;

class ToolDialog : public QDialog {
  Q_OBJECT
 public:
  ToolDialog(Model& m, ToolWindow kind, QWidget* parent);

  ToolWindow kind() const { return kind_; }

  // A numbered notification from the simulation or the mouse tools. The
  // Colonies and Individuals dialogs get only "initialise again" (after a
  // pick), which any number means here; dialogs with more override it.
  Q_INVOKABLE virtual void toolCommand(int command);

 signals:
  // A "DO IT" button wrote the working copy into the model.
  void applied();
  // The dialog has closed; the main window repaints.
  void closed();
  // The check mark of the dialog's menu item: set on showing, cleared on
  // closing (for a main window that keeps the marks itself).
  void menuCheckChanged(bool checked);

 public slots:
  // Loads the working copy from the model again and shows it.
  virtual void reinitialise() = 0;
  void done(int result) override;

 protected:
  Model& model() { return model_; }
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  Model& model_;
  ToolWindow kind_;
};

// Small builders shared by the dialogs.
template <class W>
W* numbered(W* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}
// A small square "-" or "+" button.
QPushButton* stepButton(const QString& text, int id);
// A value text between two step buttons, wide enough for its longest text.
QLabel* valueLabel(int id, const QString& widest);

}  // namespace tumbits
