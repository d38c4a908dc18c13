#pragma once
// Writing a label with its value into a dialog item ("%s = %s").

#include <QString>

class QWidget;

namespace tumbits {

// "%s = %s" with the value in signed or unsigned decimal.
QString labelledValue(const QString& label, long value);
QString labelledUnsigned(const QString& label, unsigned long value);

// The item is a QLabel, a button, a line edit or a group box; anything else
// is ignored.
void setItemText(QWidget* item, const QString& text);
void showLabelledValue(QWidget* item, const QString& label, long value);
void showLabelledUnsigned(QWidget* item, const QString& label, unsigned long value);
void showValue(QWidget* item, long value);

}  // namespace tumbits
