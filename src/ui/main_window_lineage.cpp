// The window's side of the lineage record: the record is on for the whole
// session, the history is taken from it a few times a second (never inside
// a cycle), and Tools, Lineage and File, Save, Save Lineage show and keep it.

#include <QMessageBox>
#include <QTimer>

#include "commands/command_ids.h"
#include "core/safe_file.h"
#include "dialogs/lineage_dialog.h"
#include "genetics/lineage.h"
#include "genetics/lineage_history.h"
#include "ui/main_window.h"

namespace tumbits {
namespace {

// Enough for every event of a few seconds of Fast speed in most worlds; a
// flock that crosses on every hit may make more, and the history then says
// how many it missed.
constexpr size_t kWindowLineageEvents = 1u << 18;
// The genomes of the newest events, for the Lineage window's strips.
constexpr size_t kWindowLineageGenomes = 4096;
constexpr int kTakeEveryMs = 200;

}  // namespace

void MainWindow::installLineage() {
  lineage_ = std::make_unique<LineageHistory>();
  enableLineage(m_, kWindowLineageEvents, kWindowLineageGenomes);
  registerToolWindow(ToolWindow::Lineage, [this](QWidget* parent) {
    ToolWindowInstance inst;
    inst.widget = new LineageDialog(
        m_, [this]() -> const LineageHistory& { return lineageHistory(); }, parent);
    return inst;
  });
  dispatcher_.route(cmd::kSaveLineage, [this] { saveLineage(); });
  auto* timer = new QTimer(this);
  timer->setInterval(kTakeEveryMs);
  connect(timer, &QTimer::timeout, this, [this] { lineageHistory(); });
  timer->start();
}

const LineageHistory& MainWindow::lineageHistory() {
  if (const LineageRecord* r = lineage(m_)) lineage_->take(*r);
  return *lineage_;
}

void MainWindow::saveLineage() {
  const QString path = choosePath ? choosePath("csv", true) : QString();
  if (path.isEmpty()) return;
  const LineageHistory& h = lineageHistory();
  std::string text = lineageCsvHeader();
  for (const LineageEvent& e : h.events()) text += lineageCsvRow(e);
  std::string why;
  if (!writeFileReplacing(path.toStdString(), text, &why)) {
    QMessageBox box(
        QMessageBox::Warning, "Save Lineage",
        QStringLiteral("%1 could not be written: %2").arg(path, QString::fromStdString(why)),
        QMessageBox::Ok, this);
    whilePaused([&] { return box.exec(); });
  }
}

}  // namespace tumbits
