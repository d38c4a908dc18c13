#pragma once
// Shared pieces of the dialog tests: the started world (their seed is
// 4321), finding controls by their numbers and pressing them as a user
// would.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "core/model.h"
#include "support/started_model.h"

namespace tumbits::testing {

template <class W = QWidget>
W* control(QWidget* dialog, int id) {
  W* w = dialog->findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << "no control " << id;
  return w;
}

// A left click on the button, through the event system.
inline void press(QWidget* dialog, int id) {
  auto* b = control<QAbstractButton>(dialog, id);
  if (b == nullptr) return;
  // Radio buttons and check boxes answer only on their mark and caption.
  const bool marked = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
  const QPoint at = marked ? QPoint(6, b->height() / 2) : b->rect().center();
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
}

inline void pressTimes(QWidget* dialog, int id, int times) {
  for (int i = 0; i < times; ++i) press(dialog, id);
}

inline QString text(QWidget* dialog, int id) {
  if (auto* l = dialog->findChild<QLabel*>(QString::number(id))) return l->text();
  if (auto* b = dialog->findChild<QAbstractButton*>(QString::number(id))) return b->text();
  ADD_FAILURE() << "no text control " << id;
  return {};
}

inline bool checked(QWidget* dialog, int id) {
  auto* b = control<QAbstractButton>(dialog, id);
  return b != nullptr && b->isChecked();
}

// Chooses a list item with the keyboard, as a user would: Home, then Down.
inline void chooseItem(QWidget* dialog, int id, int index) {
  auto* box = control<QComboBox>(dialog, id);
  if (box == nullptr) return;
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
}

inline QStringList items(QWidget* dialog, int id) {
  QStringList out;
  if (auto* box = control<QComboBox>(dialog, id))
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

}  // namespace tumbits::testing
