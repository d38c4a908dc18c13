#pragma once
// The whole menu tree of the main window, built in one place. Every item
// carries its command number; choosing it hands the number to a callback.
// Check marks belong to the program, not to Qt: choosing an item never
// toggles its mark by itself, the command's handler sets the marks.

#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace tumbits {

class MainMenu : public QObject {
  Q_OBJECT
 public:
  using CommandSink = std::function<void(int)>;

  // Fills the bar with the menus; chosen items go to sink.
  MainMenu(QMenuBar* bar, CommandSink sink);

  QAction* action(int id) const;
  bool hasItem(int id) const { return actions_.count(id) != 0; }
  void setChecked(int id, bool on);
  // Greys an item whose command would be refused now.
  void setEnabled(int id, bool on);
  bool isEnabled(int id) const;
  bool isChecked(int id) const;
  // Marks exactly one of first..last (ids without an item are skipped).
  void checkOnly(int first, int last, int marked);
  // The item's text without its key; the key shown beside it, if any.
  QString text(int id) const;
  QString keyText(int id) const;
  void setKeyText(int id, const QString& key);
  // Every item's id, ascending.
  std::vector<int> ids() const;
  // The popup whose title is `title` (e.g. "C&As"), or null.
  QMenu* popup(const QString& title) const;

 private:
  QAction* add(QMenu* menu, int id, const QString& text, bool checkable = false);
  QMenu* addPopup(QMenu* parent, const QString& title);
  // The items of one exclusive choice, shown with radio marks.
  void group(std::initializer_list<int> ids);
  // The marks of a chosen item (and its group) as the program last set them.
  void restoreMarks(QAction* a);

  CommandSink sink_;
  std::map<int, QAction*> actions_;
  std::map<int, bool> marks_;
  std::map<QString, QMenu*> popups_;
};

}  // namespace tumbits
