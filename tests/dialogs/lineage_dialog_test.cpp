// The Lineage window shows the selected Tumbit's line of descent as the
// record holds it, and an ancestor's genome strip where the record kept it.

#include "dialogs/lineage_dialog.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include "core/model.h"
#include "cycle/cycle.h"
#include "dialog_test_support.h"
#include "dialogs/gene_viewer_dialog.h"
#include "genetics/lineage.h"
#include "genetics/lineage_history.h"

namespace tumbits {
namespace {

class LineageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ = testing::startedModel(4321);
    enableLineage(*m_, 1 << 16, 4096);
    // Ten breedings of every colony.
    for (int k = 0; k < 10 * 800; ++k) runCycle(*m_);
  }
  const LineageHistory& history() {
    history_.take(*lineage(*m_));
    return history_;
  }
  std::unique_ptr<Model> m_;
  LineageHistory history_;
};

TEST_F(LineageDialogTest, TheRowsAreTheSelectedTumbitsAncestryNewestFirst) {
  Model& m = *m_;
  const Tumbit& picked = m.atOrder(3);
  m.world.selectedTumbit = picked.slot;
  LineageDialog d(
      m, [this]() -> const LineageHistory& { return history(); }, nullptr);
  const LineageId id = lineageIdOf(m, picked);
  EXPECT_EQ(d.shownId(), id);
  const auto line = history_.ancestry(id, LineageDialog::kMaxRows);
  QTreeWidget* rows = d.rows();
  ASSERT_EQ(rows->topLevelItemCount(), static_cast<int>(line.size()));
  ASSERT_GT(line.size(), 10u) << "ten breedings leave a line of several steps";
  // Each row made the genome of the row above it, back to the start.
  LineageId expect = id;
  for (int r = 0; r < rows->topLevelItemCount(); ++r) {
    const QTreeWidgetItem* item = rows->topLevelItem(r);
    EXPECT_EQ(item->text(5).toUInt(), expect) << "row " << r;
    const LineageEvent* e = history_.find(expect);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(item->text(1).toULongLong(), e->cycle);
    expect = e->parent1;
  }
  EXPECT_EQ(expect, 0u);
  EXPECT_EQ(rows->topLevelItem(rows->topLevelItemCount() - 1)->text(2), "start: new genes");
  EXPECT_EQ(rows->topLevelItem(0)->text(2).left(15), "timed breeding:");

  // Picking an ancestor shows its kept genome, not today's.
  const int pick = 4;
  rows->setCurrentItem(rows->topLevelItem(pick));
  const LineageEvent* e = history_.find(rows->topLevelItem(pick)->text(5).toUInt());
  ASSERT_NE(e, nullptr);
  const uint8_t* kept = lineageGenome(*lineage(m), *e);
  ASSERT_NE(kept, nullptr);
  int count = 0;
  EXPECT_EQ(d.strip(), genePicture(kept, e->genomeLength, &count));
  EXPECT_GT(count, 0);
}

TEST_F(LineageDialogTest, APickOfAnotherTumbitShowsItsLine) {
  Model& m = *m_;
  m.world.selectedTumbit = m.atOrder(0).slot;
  LineageDialog d(
      m, [this]() -> const LineageHistory& { return history(); }, nullptr);
  const Tumbit& other = m.atOrder(7);
  m.world.selectedTumbit = other.slot;
  d.toolCommand(0);
  EXPECT_EQ(d.shownId(), lineageIdOf(m, other));
  EXPECT_EQ(d.rows()->topLevelItem(0)->text(5).toUInt(), lineageIdOf(m, other));
}

}  // namespace
}  // namespace tumbits
