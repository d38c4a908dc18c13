// The lineage through the real window: Tools, Lineage opens the view of the
// Tumbit picked with the mouse, and File, Save, Save Lineage writes every
// event the window holds in the batch program's CSV format.

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "cycle/cycle.h"
#include "dialogs/lineage_dialog.h"
#include "genetics/lineage.h"
#include "genetics/lineage_history.h"
#include "commands/command_ids.h"
#include "ui/main_menu.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

class LineageWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow(5);
    window_->show();
    QApplication::processEvents();
  }
};

TEST_F(LineageWindowTest, APickedTumbitsLineIsShownAndTheHistorySaved) {
  for (int k = 0; k < 6 * 800; ++k) runStep(m());
  // Keep everyone far from the click but the one to pick.
  for (int i = 0; i < m().world.population; ++i) m().atOrder(i).position = {320, 440, 0};
  Tumbit& t = m().atOrder(2);
  t.position = {100, 100, 0};
  w().dispatch(cmd::kToolPick);
  QTest::mouseClick(w().view().canvas(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(100 - w().view().originX(), 100 - w().view().originY()));
  ASSERT_EQ(m().world.selectedTumbit, t.slot);

  w().dispatch(cmd::kLineage);
  auto* d = qobject_cast<LineageDialog*>(w().toolWindows().window(ToolWindow::Lineage));
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(w().menu().isChecked(cmd::kLineage));
  const LineageHistory& h = w().lineageHistory();
  EXPECT_EQ(d->shownId(), lineageIdOf(m(), t));
  EXPECT_EQ(d->rows()->topLevelItemCount(),
            static_cast<int>(h.ancestry(lineageIdOf(m(), t), LineageDialog::kMaxRows).size()));
  EXPECT_GT(d->rows()->topLevelItemCount(), 6);

  const QString path = dir_.path() + "/run-lineage.csv";
  w().choosePath = [&](const QString& kind, bool save) {
    EXPECT_EQ(kind, "csv");
    EXPECT_TRUE(save);
    return path;
  };
  w().dispatch(cmd::kSaveLineage);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  // A header, one line an event, and the empty piece after the last newline.
  EXPECT_EQ(lines.size(), static_cast<int>(h.events().size()) + 2);
  EXPECT_EQ(lines.front() + "\n", QByteArray::fromStdString(lineageCsvHeader()));
}

}  // namespace
}  // namespace tumbits
