#pragma once
// The registry of the seven modeless tool windows (Scorebox, Ecology,
// Colonies, Individuals, Gene Viewer, Sound, Graph). It knows which are
// open, toggles them, places them at their stored position (pulled back
// onto the screen), stores every move, closes and reopens them after loads
// and rolls, and forwards the simulation's numbered notifications to the
// open ones. Each window's content is made by a factory its own subsystem
// registers; a kind without a factory cannot open yet.
//
// A tool window receives notifications either through the notify function
// its factory returns or, when that is empty, through a method
//   Q_INVOKABLE void toolCommand(int command);
// of the widget. It closes itself by hiding (close(), done()); the registry
// then forgets it and deletes it later.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>

#include "core/platform.h"

namespace tumbits {

struct ToolWindowSpec {
  ToolWindow kind;
  int command;  // the menu command that toggles it
  const char* keyX;
  const char* keyY;
  QPoint defaultPosition;
  int offScreenX;  // x when the stored one lies off the screen
};

// The fixed table, indexed by ToolWindow.
const ToolWindowSpec& toolWindowSpec(ToolWindow kind);
// The ToolWindow toggled by a command, or ToolWindow::Count.
ToolWindow toolWindowForCommand(int command);

struct ToolWindowInstance {
  QWidget* widget = nullptr;
  std::function<void(int)> notify;
};
using ToolWindowFactory = std::function<ToolWindowInstance(QWidget* parent)>;

// Reading and writing profile values by key.
struct ProfileAccess {
  std::function<int(const char* key, int fallback)> readInt;
  std::function<void(const char* key, int value)> writeInt;
};

class ToolWindows : public QObject {
  Q_OBJECT
 public:
  explicit ToolWindows(QWidget* parent, ProfileAccess profile = {});
  ~ToolWindows() override;

  void registerFactory(ToolWindow kind, ToolWindowFactory factory);
  bool hasFactory(ToolWindow kind) const;

  bool isOpen(ToolWindow kind) const;
  QWidget* window(ToolWindow kind) const;
  // Opens a closed window, closes an open one.
  void toggle(ToolWindow kind);
  void open(ToolWindow kind);
  void close(ToolWindow kind);
  // "Closed and opened again": an open window is closed and toggled open
  // fresh, so that it shows the current values. A closed one stays closed.
  void reopen(ToolWindow kind);
  // Closes every open window in the given order.
  void closeAll(std::initializer_list<ToolWindow> order);
  void notify(ToolWindow kind, int command);

  // Where a window with a stored position goes on a screen of this size.
  static QPoint placement(QPoint stored, QSize screen, int offScreenX);
  QPoint storedPosition(ToolWindow kind) const;
  // The screen size the off-screen rule measures against (tests set it).
  void setScreenSize(QSize s) { screen_ = s; }
  QSize screenSize() const;

 signals:
  void openChanged(ToolWindow kind, bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Slot {
    ToolWindowFactory factory;
    QPointer<QWidget> widget;
    std::function<void(int)> notify;
  };
  int indexOf(const QObject* widget) const;
  // p, moved down and right while a window of this size there would lie
  // over another open tool window.
  QPoint cascaded(ToolWindow kind, QPoint p, QSize size) const;
  void forget(int index, bool deleteWidget);

  QWidget* parent_;
  ProfileAccess profile_;
  QSize screen_;
  std::array<Slot, static_cast<size_t>(ToolWindow::Count)> slots_;
};

}  // namespace tumbits
