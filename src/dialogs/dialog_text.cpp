/*
 * Formats values as text and puts them into whichever kind of widget shows them. The show
 * functions build the string first and pass it to setItemText, which finds the right setter by the
 * widget's type.
 */
#include "dialogs/dialog_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tumbits {

// A null item fails all four casts and is ignored like an unknown type.
void setItemText(QWidget* item, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(item)) {
    l->setText(text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(item)) {
    b->setText(text);
  } else if (auto* e = qobject_cast<QLineEdit*>(item)) {
    e->setText(text);
  } else if (auto* g = qobject_cast<QGroupBox*>(item)) {
    g->setTitle(text);
  }
}

QString labelledValue(const QString& label, long value) {
  return QString("%1 = %2").arg(label).arg(value);
}

// Kept apart from the signed form so that values above the range of long print without a minus
// sign.
QString labelledUnsigned(const QString& label, unsigned long value) {
  return QString("%1 = %2").arg(label).arg(value);
}

void showLabelledValue(QWidget* item, const QString& label, long value) {
  setItemText(item, labelledValue(label, value));
}

void showLabelledUnsigned(QWidget* item, const QString& label, unsigned long value) {
  setItemText(item, labelledUnsigned(label, value));
}

void showValue(QWidget* item, long value) {
  setItemText(item, QString::number(value));
}

}  // namespace tumbits
