#pragma once
// Writing a label with its value into a dialog item ("%s = %s").

#include <QString>

class QWidget;

namespace tumbits {

// The item is a QLabel, a button, or a line edit; anything else is ignored.
void setItemText(QWidget* item, const QString& text);
void showLabelledValue(QWidget* item, const QString& label, long value);
void showLabelledUnsigned(QWidget* item, const QString& label, unsigned long value);
void showValue(QWidget* item, long value);

}  // namespace tumbits
