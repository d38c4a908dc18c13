/*
 * Keeps one slot per tool window kind, holding its factory, its live widget and its notify
 * function; a slot with a widget is an open window. open() fills the slot from the factory and
 * watches the widget through an event filter, which stores moves and notices when the window hides
 * itself. Both ways of closing, close() and that hide, go through forget(), which empties the slot
 * and reports the change once. Factories must be registered before open() can do anything.
 */
#include "ui/tool_windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

#include <cstdlib>

#include "commands/command_ids.h"

namespace tumbits {
namespace {

// Rows must stand in the order of the ToolWindow enumerators: lookups go by position and do not
// check the kind field.
const ToolWindowSpec kSpecs[] = {
    {ToolWindow::Scorebox, cmd::kScorebox, "ScoreX", "ScoreY", {100, 100}, 75},
    {ToolWindow::Ecology, cmd::kEcologyDialog, "EcologyX", "EcologyY", {100, 100}, 25},
    {ToolWindow::Colonies, cmd::kColoniesDialog, "ColonyX", "ColonyY", {100, 100}, 75},
    {ToolWindow::Individuals, cmd::kIndividualsDialog, "ShapeX", "ShapeY", {400, 200}, 75},
    {ToolWindow::GeneViewer, cmd::kGeneViewer, "GeneX", "GeneY", {400, 200}, 75},
    {ToolWindow::Sound, cmd::kSound, "SoundX", "SoundY", {400, 200}, 75},
    {ToolWindow::Graph, cmd::kGraph, "GraphX", "GraphY", {400, 200}, 75},
    {ToolWindow::Lineage, cmd::kLineage, "LineageX", "LineageY", {430, 230}, 75},
};

size_t idx(ToolWindow k) {
  return static_cast<size_t>(k);
}

}  // namespace

// The kind must be below Count, so a result of toolWindowForCommand has to be tested before it is
// passed here.
const ToolWindowSpec& toolWindowSpec(ToolWindow kind) {
  return kSpecs[idx(kind)];
}

ToolWindow toolWindowForCommand(int command) {
  for (const ToolWindowSpec& s : kSpecs) {
    if (s.command == command) return s.kind;
  }
  return ToolWindow::Count;
}

ToolWindows::ToolWindows(QWidget* parent, ProfileAccess profile)
    : QObject(parent), parent_(parent), profile_(std::move(profile)) {}

// Leaves the windows themselves alive and only detaches the filter, so that their later events do
// not reach the registry.
ToolWindows::~ToolWindows() {
  for (Slot& s : slots_) {
    if (s.widget) s.widget->removeEventFilter(this);
  }
}

void ToolWindows::registerFactory(ToolWindow kind, ToolWindowFactory factory) {
  slots_[idx(kind)].factory = std::move(factory);
}

bool ToolWindows::hasFactory(ToolWindow kind) const {
  return static_cast<bool>(slots_[idx(kind)].factory);
}

// The QPointer turns null by itself when the widget is destroyed elsewhere, so such a window
// counts as closed.
bool ToolWindows::isOpen(ToolWindow kind) const {
  return kind < ToolWindow::Count && !slots_[idx(kind)].widget.isNull();
}

QWidget* ToolWindows::window(ToolWindow kind) const {
  return slots_[idx(kind)].widget.data();
}

void ToolWindows::toggle(ToolWindow kind) {
  if (isOpen(kind)) {
    close(kind);
  } else {
    open(kind);
  }
}

QPoint ToolWindows::placement(QPoint stored, QSize screen, int offScreenX) {
  QPoint p = stored;
  // Ten pixels beyond the edge are tolerated: on a screen 1920 wide, x = 1930 stays and 1931
  // becomes offScreenX. Each axis is judged alone.
  if (screen.width() < p.x() - 10) p.setX(offScreenX);
  if (screen.height() < p.y() - 10) p.setY(25);
  return p;
}

QSize ToolWindows::screenSize() const {
  if (screen_.isValid()) return screen_;
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->size();
  return {640, 480};
}

QPoint ToolWindows::storedPosition(ToolWindow kind) const {
  const ToolWindowSpec& entry = toolWindowSpec(kind);
  QPoint p = entry.defaultPosition;
  if (profile_.readInt) {
    p.setX(profile_.readInt(entry.keyX, entry.defaultPosition.x()));
    p.setY(profile_.readInt(entry.keyY, entry.defaultPosition.y()));
  }
  return placement(p, screenSize(), entry.offScreenX);
}

void ToolWindows::open(ToolWindow kind) {
  Slot& s = slots_[idx(kind)];
  if (s.widget || !s.factory) return;
  ToolWindowInstance made = s.factory(parent_);
  if (made.widget == nullptr) return;
  QWidget* w = made.widget;
  // A widget made with a parent would otherwise be shown embedded inside it.
  if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
  w->setAttribute(Qt::WA_DeleteOnClose, false);  // the registry deletes it
  // The slot is filled before the filter goes in, because eventFilter finds the window by
  // searching the slots.
  s.widget = w;
  s.notify = std::move(made.notify);
  w->installEventFilter(this);
  w->move(cascaded(kind, storedPosition(kind), w->sizeHint()));
  w->show();
  emit openChanged(kind, true);
}

QPoint ToolWindows::cascaded(ToolWindow kind, QPoint p, QSize size) const {
  // Several windows share a default place: opened there they would lie
  // exactly over one another, and a click meant for the one below lands in
  // the one on top. Each step down and right leaves the caption of the one
  // below showing.
  constexpr int kStep = 32;
  const QSize screen = screenSize();
  auto covers = [&](QPoint at) {
    const QRect mine(at, size);
    for (size_t i = 0; i < slots_.size(); ++i) {
      const QWidget* other = slots_[i].widget.data();
      if (other == nullptr || static_cast<ToolWindow>(i) == kind || !other->isVisible()) continue;
      const QRect theirs = other->frameGeometry();
      const QPoint d = theirs.topLeft() - at;
      // Both offsets must be under a step to count as covering. With windows at (400, 200) and
      // (432, 232), a third that wants (400, 200) ends at (464, 264).
      if (std::abs(d.x()) < kStep && std::abs(d.y()) < kStep) return true;
      if (mine.contains(theirs)) return true;
    }
    return false;
  };
  // Bounded by the slot count and by the screen's edges, so the place returned may still cover
  // another window when room runs out.
  for (int tries = 0; tries < static_cast<int>(slots_.size()) && covers(p); ++tries) {
    const QPoint next = p + QPoint(kStep, kStep);
    if (next.x() + kStep > screen.width() || next.y() + kStep > screen.height()) break;
    p = next;
  }
  return p;
}

void ToolWindows::forget(int index, bool deleteWidget) {
  Slot& s = slots_[static_cast<size_t>(index)];
  QWidget* w = s.widget.data();
  // Emptied before the signal, so that a slot connected to openChanged already sees the window as
  // closed.
  s.widget = nullptr;
  s.notify = nullptr;
  if (w == nullptr) return;
  w->removeEventFilter(this);
  // Deferred, since this runs inside the widget's own hide event, where deleting it at once would
  // pull it away from under Qt.
  if (deleteWidget) w->deleteLater();
  emit openChanged(static_cast<ToolWindow>(index), false);
}

void ToolWindows::close(ToolWindow kind) {
  Slot& s = slots_[idx(kind)];
  QWidget* w = s.widget.data();
  if (w == nullptr) return;
  // Forget first: the hide that close() causes must not report twice.
  forget(static_cast<int>(idx(kind)), false);
  w->close();
  // WA_DeleteOnClose is off, so close() alone would only hide the widget.
  w->deleteLater();
}

void ToolWindows::reopen(ToolWindow kind) {
  if (!isOpen(kind)) return;
  close(kind);
  // The slot is empty by now, so toggle() opens, and the factory builds a new widget while the old
  // one awaits deletion.
  toggle(kind);
}

void ToolWindows::closeAll(std::initializer_list<ToolWindow> order) {
  for (ToolWindow k : order) close(k);
}

void ToolWindows::notify(ToolWindow kind, int command) {
  Slot& s = slots_[idx(kind)];
  if (!s.widget) return;
  if (s.notify) {
    s.notify(command);
  } else {
    // Without a notify function the method is looked up by name at run time; the direct connection
    // makes it finish before notify() returns.
    QMetaObject::invokeMethod(s.widget.data(), "toolCommand", Qt::DirectConnection,
                              Q_ARG(int, command));
  }
}

// Expects a real object: closed slots hold null, so a null argument would match one of them.
int ToolWindows::indexOf(const QObject* widget) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].widget.data() == widget) return static_cast<int>(i);
  }
  return -1;
}

bool ToolWindows::eventFilter(QObject* watched, QEvent* event) {
  const int i = indexOf(watched);
  if (i < 0) return false;
  if (event->type() == QEvent::Hide) {
    // The window closed itself (its button, close request, right click).
    // A hide that comes from the window system (the main window minimised,
    // the desktop switched) is not a closing.
    auto* w = static_cast<QWidget*>(watched);
    if (!event->spontaneous() && !w->isMinimized()) forget(i, true);
  } else if (event->type() == QEvent::Move && profile_.writeInt) {
    auto* w = static_cast<QWidget*>(watched);
    // Moves made while hidden, such as the placement in open(), are not stored.
    if (w->isVisible()) {
      const ToolWindowSpec& entry = kSpecs[i];
      // The frame's corner, not the content's, because QWidget::move() places the frame; otherwise
      // a window would drift by its caption at each reopening.
      const QPoint p = w->frameGeometry().topLeft();
      profile_.writeInt(entry.keyX, p.x());
      profile_.writeInt(entry.keyY, p.y());
    }
  }
  // The event is only observed, so the widget still receives it.
  return false;
}

}  // namespace tumbits
