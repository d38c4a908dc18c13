#include "dialogs/tool_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace tumbits {

ToolDialog::ToolDialog(Model& m, ToolWindow kind, QWidget* parent)
    : QDialog(parent), model_(m), kind_(kind) {
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(false);
}

void ToolDialog::toolCommand(int /*command*/) {
  reinitialise();
}

void ToolDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  emit menuCheckChanged(true);
}

void ToolDialog::mousePressEvent(QMouseEvent* e) {
  // A right click anywhere on the dialog leaves it; buttons and boxes pass
  // right clicks on to their dialog.
  if (e->button() == Qt::RightButton) {
    reject();
    return;
  }
  QDialog::mousePressEvent(e);
}

void ToolDialog::done(int result) {
  // The close button and Escape reach here through reject(), like "E&XIT".
  const bool wasVisible = isVisible();
  QDialog::done(result);
  if (wasVisible) {
    emit menuCheckChanged(false);
    emit closed();
  }
}

QPushButton* stepButton(const QString& text, int id) {
  auto* b = numbered(new QPushButton(text), id);
  b->setAutoDefault(false);
  const int side = b->fontMetrics().height() + 12;
  b->setFixedSize(side + 8, side);
  return b;
}

QLabel* valueLabel(int id, const QString& widest) {
  auto* l = numbered(new QLabel, id);
  l->setAlignment(Qt::AlignCenter);
  l->setMinimumWidth(l->fontMetrics().horizontalAdvance(widest) + 20);
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMargin(3);
  return l;
}

}  // namespace tumbits
