/*
 * Checks the score box, the graph and the gene viewer against a started model. The tests write
 * scores, populations or the selection straight into the model, send the window its notice, and
 * compare label texts, plotted pixels or genome strips. The score box and the graph both work from
 * the colonies' averageScore: the box recomputes it on a refresh, while recordGraphPoint() stores
 * it in the history and must run before kNewPoint for the graph to have a point to draw. The gene
 * viewer instead remembers its mother, father and child from one window to the next.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <vector>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/genome.h"
#include "core/graph_history.h"
#include "core/model.h"
#include "dialogs/gene_viewer_dialog.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/scorebox_dialog.h"
#include "genetics/colony_setup.h"
#include "support/started_model.h"

namespace tumbits {
namespace {

std::unique_ptr<Model> started() {
  return testing::startedModel(4321);
}

// A refresh recomputes the means in the model at once, while the labels wait for showPending().
// Red has no members here and gets a mean of 0.
TEST(Scorebox, EmptyColonyShowsZeroAndLastFollowsBreeding) {
  auto m = started();
  uint8_t t[3] = {6, 0, 6};
  setPopulations(*m, t);
  for (int k = 0; k < m->colonies[0].memberCount; ++k)
    m->tumbits[m->colonies[0].members[k]].score = 10 * (k + 1);  // mean 35
  ScoreboxDialog box(*m, nullptr);
  box.notify(ScoreboxDialog::kRefresh);
  EXPECT_EQ(m->colonies[0].averageScore, 35);
  // The texts follow at the next frame (showPending is the frame's tick).
  box.showPending();
  EXPECT_EQ(box.findChild<QLabel*>("101")->text(), "35");
  EXPECT_EQ(box.findChild<QLabel*>("102")->text(), "0");
  EXPECT_EQ(m->colonies[1].averageScore, 0);
  // Three different means separate the moments: 35 from the refresh, 77 when the Last notice
  // arrives and 5 when the frame is drawn. Label 107 has to show 77, so the notice itself must
  // capture the value.
  m->colonies[0].averageScore = 77;
  box.notify(ScoreboxDialog::kLastGreen);
  // The mean of that moment, shown at the next frame even when it has
  // changed again by then.
  m->colonies[0].averageScore = 5;
  box.showPending();
  EXPECT_EQ(box.findChild<QLabel*>("107")->text(), "77");
  m->tumbits[m->world.selectedTumbit].score = -1234;
  box.notify(ScoreboxDialog::kRefresh);
  box.showPending();
  EXPECT_EQ(box.findChild<QLabel*>("104")->text(), "-1234");
  EXPECT_EQ(box.findChild<QLabel*>("112")->text(), "Curr");
  EXPECT_EQ(box.findChild<QLabel*>("113")->text(), "Last");
}

TEST(Scorebox, NoticesBetweenFramesOnlyMarkTheTextsTheFrameShowsTheNewest) {
  auto m = started();
  uint8_t t[3] = {4, 4, 4};
  setPopulations(*m, t);
  ScoreboxDialog box(*m, nullptr);
  box.showPending();
  const QString before = box.findChild<QLabel*>("102")->text();
  // Fast speed: a notice every cycle, thousands between two frames. Each
  // one keeps the model's running mean (the breeding reads it), none
  // touches the texts.
  Colony& red = m->colonies[1];
  // Giving each Red member the same score makes the mean exactly the step number, so a refresh
  // that was skipped or put off fails at its own step.
  for (int step = 1; step <= 500; ++step) {
    for (int k = 0; k < red.memberCount; ++k) m->tumbits[red.members[k]].score = step;
    box.notify(ScoreboxDialog::kRefresh);
    ASSERT_EQ(red.averageScore, step);
  }
  EXPECT_EQ(box.findChild<QLabel*>("102")->text(), before);
  box.showPending();
  EXPECT_EQ(box.findChild<QLabel*>("102")->text(), "500");
}

// Plots a page one column per notice, then has reinitialise() plot the same history in one go; the
// two pictures must match pixel for pixel.
TEST(Graph, DotsPlottedPointByPointAreTheFreshPlotOfThePage) {
  auto m = started();
  GraphDialog d(*m, nullptr);
  d.resize(520, 300);
  d.show();
  d.reinitialise();
  // Scores swinging over the whole range, and an emptied colony below the
  // picture, within one page.
  m->colonies[2].memberCount = 0;
  // Green's formula spreads over -32000 to 32000 (entry 0 gives -32000, entry 1 gives -31023). Red
  // is 0 at each seventh entry and otherwise climbs in steps of 40 from -1000 towards 960. 700
  // entries stay below the 1000 at which the page would turn.
  for (int i = 0; i < 700; ++i) {
    m->colonies[0].averageScore = static_cast<int16_t>((i * 977) % 64001 - 32000);
    m->colonies[1].averageScore = static_cast<int16_t>(i % 7 == 0 ? 0 : 40 * (i % 50) - 1000);
    recordGraphPoint(*m);
    d.notify(GraphDialog::kNewPoint);
  }
  ASSERT_EQ(m->graph.graphCount, 700);
  // A deep copy, so that the replot below cannot alter the pixels it is compared with.
  const QImage plotted = d.picture().copy();
  d.reinitialise();
  EXPECT_TRUE(plotted == d.picture());
}

// The score bound is 32000 divided by the zoom: 1000 at 32, 50 at 640 and 320 at 100. With no
// entries yet, now is not past the first generation, so the upper bound stays at the full 120.
TEST(Graph, CaptionsAtZoomAndAfterNow) {
  GraphHistory g;
  g.graphZoom = 32;
  EXPECT_EQ(graphTitle(g, 120).toStdString(),
            "Graph Dialog.    Generation: 0 to 120.  Score: - 1000 to 1000");
  g.graphZoom = 640;
  EXPECT_TRUE(graphTitle(g, 120).endsWith("Score: - 50 to 50"));
  // now between from and to shows now as the upper bound.
  g.graphZoom = 100;
  g.graphCount = 40;
  EXPECT_EQ(graphTitle(g, 120).toStdString(),
            "Graph Dialog.    Generation: 0 to 40.  Score: - 320 to 320");
  // Page 2 at offset 10 starts at 2 * 1000 + 10 = 2010. A hundred columns would end at 2110, but
  // the newest entry stands at 2040, so the caption stops there.
  g.graphPage = 2;
  g.graphOffset = 10;
  EXPECT_TRUE(graphTitle(g, 100).contains("Generation: 2010 to 2040."));
}

TEST(Graph, WindowOf300PixelsShows100Entries) {
  auto m = started();
  GraphDialog d(*m, nullptr);
  // The bar and the axis take their widths from the window, so both are added to leave a canvas of
  // 300 pixels, which is 100 entries at three pixels each.
  d.resize(300 + d.vertical()->sizeHint().width() + d.findChild<QWidget*>("scoreAxis")->width(),
           260);
  d.show();
  d.reinitialise();
  ASSERT_GT(d.columns(), 0);
  // The canvas is the client area less the vertical scroll bar and the
  // score axis beside it.
  QWidget* axis = d.findChild<QWidget*>("scoreAxis");
  ASSERT_NE(axis, nullptr);
  const int canvasWidth = d.width() - d.vertical()->width() - axis->width();
  EXPECT_EQ(d.columns(), canvasWidth / 3);
  EXPECT_EQ(d.horizontal()->maximum(), 1000 - d.columns());
  // The picture holds the whole page at one pixel per entry, whatever part of it the window shows.
  EXPECT_EQ(d.picture().width(), 1000);
  EXPECT_EQ(d.picture().height(), d.rows());
  // Score 0 on the middle row; an empty colony's -32001 falls off the picture.
  EXPECT_EQ(d.rowOf(0), d.rows() / 2);
  EXPECT_GE(d.rowOf(-32001), d.rows());
  m->colonies[0].averageScore = 500;
  m->colonies[1].averageScore = -500;
  recordGraphPoint(*m);
  d.notify(GraphDialog::kNewPoint);
  // The first recorded point lands in column 0, each colony in its own colour.
  EXPECT_EQ(d.picture().pixel(0, d.rowOf(500)), qRgb(0, 255, 0));
  EXPECT_EQ(d.picture().pixel(0, d.rowOf(-500)), qRgb(255, 0, 0));
  EXPECT_TRUE(d.windowTitle().startsWith("Graph Dialog."));
  // Zooming with the vertical bar replots: the same score moves away from the middle.
  const int before = d.rowOf(500);
  // The bar runs opposite to the zoom: its value is 641 less the zoom, so 577 means zoom 64. Row
  // numbers grow downwards, so a positive score moving away from the middle gets a smaller row.
  d.vertical()->setValue(641 - 64);
  EXPECT_EQ(m->graph.graphZoom, 64);
  EXPECT_LT(d.rowOf(500), before);
}

TEST(Graph, AxesNumberTheScoreRangeAndTheRankings) {
  auto m = started();
  m->graph.graphPage = 2;
  m->graph.graphOffset = 10;
  GraphDialog d(*m, nullptr);
  d.resize(500, 300);
  d.show();
  d.reinitialise();
  // Zoom 32: the caption's range of -1000 to 1000, its halves and zero, at
  // the rows those scores are plotted on.
  const std::vector<GraphTick> score = d.scoreTicks();
  ASSERT_EQ(score.size(), 5u);
  const int values[5] = {1000, 500, 0, -500, -1000};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(score[i].value, values[i]);
    // Tick positions are window pixels: a row is three pixels high and + 1 picks its middle. The
    // clamp keeps the ticks at the ends of the range inside the canvas.
    EXPECT_EQ(score[i].at, std::clamp(d.rowOf(values[i]), 0, d.rows() - 1) * 3 + 1);
  }
  EXPECT_TRUE(d.windowTitle().endsWith("Score: - 1000 to 1000"));
  // A tick every 50 entries from the first shown, numbered as the caption is.
  const std::vector<GraphTick> time = d.timeTicks();
  ASSERT_FALSE(time.empty());
  // The first shown entry is 10 and the next multiple of 50 is 50, so the label is 2 * 1000 + 50
  // and its tick sits 40 entries, or 120 pixels, from the left.
  EXPECT_EQ(time[0].value, 2050);
  EXPECT_EQ(time[0].at, (50 - 10) * 3);
  // Integer division rounds the last shown entry down to a multiple of 50. With 140 columns, for
  // example, that entry is 149 and the last label 2100.
  EXPECT_EQ(time.back().value, 2000 + (10 + d.columns() - 1) / 50 * 50);
  ASSERT_NE(d.findChild<QLabel*>("legend"), nullptr);
  EXPECT_TRUE(d.findChild<QLabel*>("legend")->text().contains("Green"));
}

// With an empty history there is no latest entry to plot, so the notice must leave the picture as
// it was.
TEST(Graph, NewPointWithNoEntriesDrawsNothing) {
  auto m = started();
  GraphDialog d(*m, nullptr);
  const QImage before = d.picture();
  d.notify(GraphDialog::kNewPoint);
  EXPECT_EQ(d.picture(), before);
}

TEST(Graph, PageTurnResetsScrollPosition) {
  auto m = started();
  GraphDialog d(*m, nullptr);
  d.horizontal()->setValue(300);
  EXPECT_EQ(m->graph.graphOffset, 300);
  // A thousand points fill the page exactly and turn it. One notice sent after all of them is
  // enough to bring both the bar and the stored offset back to 0.
  for (int i = 0; i < 1000; ++i) recordGraphPoint(*m);
  d.notify(GraphDialog::kNewPoint);
  EXPECT_EQ(d.horizontal()->value(), 0);
  EXPECT_EQ(m->graph.graphOffset, 0);
}

class GeneViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = started();
    // The remembered choices are shared by the whole process, so without this reset a test would
    // start from the roles an earlier one left behind.
    GeneViewerDialog::memory() = GeneViewerDialog::Memory();
  }
  std::unique_ptr<Model> m;
};

TEST_F(GeneViewerTest, MotherAloneKeepsEarlierFatherAndChild) {
  // Green's single member becomes the mother, leaving nobody else there for the other roles. They
  // keep what was remembered, which after the reset is slot 0.
  uint8_t t[3] = {1, 6, 6};
  setPopulations(*m, t);
  m->world.selectedTumbit = m->colonies[0].members[0];
  GeneViewerDialog d(*m, nullptr);
  EXPECT_EQ(d.choice(GeneViewerDialog::Mother).slot, m->colonies[0].members[0]);
  EXPECT_EQ(d.choice(GeneViewerDialog::Father).slot, 0);
  EXPECT_EQ(d.choice(GeneViewerDialog::Child).slot, 0);
  EXPECT_EQ(d.windowTitle(), "Gene Viewer Dialog.  Timed Breeding is Paused.");
}

TEST_F(GeneViewerTest, ChoosesFromTheMothersColonyAndCyclesRanks) {
  m->world.selectedTumbit = m->colonies[1].members[2];
  GeneViewerDialog d(*m, nullptr);
  const Colony& red = m->colonies[1];
  // Places count from 0 and the rank caption from 1, so place 2 reads "Rank = 3". Father and child
  // get Red's first two members.
  EXPECT_EQ(d.choice(GeneViewerDialog::Mother).place, 2);
  EXPECT_EQ(d.choice(GeneViewerDialog::Father).slot, red.members[0]);
  EXPECT_EQ(d.choice(GeneViewerDialog::Child).slot, red.members[1]);
  auto* rank = d.findChild<QRadioButton*>("605");
  auto* colony = d.findChild<QRadioButton*>("606");
  EXPECT_EQ(colony->text(), "Red Colony");
  EXPECT_EQ(rank->text(), "Rank = 3");
  for (int i = 0; i < 3; ++i) rank->click();
  EXPECT_EQ(rank->text(), "Rank = 6");
  rank->click();
  EXPECT_EQ(rank->text(), "Rank = 1");  // back to the first member
  colony->click();
  EXPECT_EQ(colony->text(), "Blue Colony");
  EXPECT_EQ(d.choice(GeneViewerDialog::Mother).slot, m->colonies[2].members[0]);
}

TEST_F(GeneViewerTest, AnEmptiedColonyIsNeverOfferedNorBredInto) {
  // Chosen while Green had members: father and child from Green.
  m->world.selectedTumbit = m->colonies[0].members[0];
  { GeneViewerDialog first(*m, nullptr); }
  uint8_t t[3] = {0, 1, 6};
  setPopulations(*m, t);
  // Copies the bytes out, so a snapshot does not change when breeding later writes to the genome.
  auto genes = [&](uint8_t slot) {
    const uint8_t* g = m->tumbits[slot].genome;
    return std::vector<uint8_t>(g, g + kGenomeBytes);
  };
  // Snapshots the genomes of the slots past the population in the order, indexed by slot. Active
  // slots stay empty vectors, so comparing two snapshots ignores what breeding does to living
  // members.
  auto inactiveGenes = [&] {
    std::vector<std::vector<uint8_t>> out(kSlots);
    for (int i = m->world.population; i < kSlots; ++i)
      out[m->world.order[i]] = genes(m->world.order[i]);
    return out;
  };
  const auto before = inactiveGenes();
  // Red's only member is the mother: the old father and child would stay.
  m->world.selectedTumbit = m->colonies[1].members[0];
  GeneViewerDialog d(*m, nullptr);
  // Each role must name a real member: the place lies below the colony's count, and the slot found
  // there is the one remembered.
  for (auto r : {GeneViewerDialog::Mother, GeneViewerDialog::Father, GeneViewerDialog::Child}) {
    const GeneViewerDialog::Choice& c = d.choice(r);
    ASSERT_LT(c.colony, kColonies);
    const Colony& col = m->colonies[c.colony];
    ASSERT_GT(col.memberCount, c.place) << "role " << r;
    EXPECT_EQ(col.members[c.place], c.slot) << "role " << r;
  }
  for (const char* id : {"606", "610", "602"}) {
    EXPECT_NE(d.findChild<QRadioButton*>(id)->text(), "Green Colony") << id;
  }
  // Runs each of these breeding methods in turn; none may write into an inactive slot.
  for (int method : {613, 614, 666, 615, 616}) {
    d.findChild<QRadioButton*>(QString::number(method))->click();
    d.breed();
  }
  EXPECT_EQ(inactiveGenes(), before);

  // Emptied while the viewer is open: DO IT moves to a member first.
  uint8_t none[3] = {0, 1, 0};
  setPopulations(*m, none);
  // Taken afresh because Blue's members have just become inactive and must now be covered as well.
  const auto stillBefore = inactiveGenes();
  d.findChild<QRadioButton*>("613")->click();
  d.breed();
  EXPECT_EQ(inactiveGenes(), stillBefore);
  // Red's one member is the only Tumbit left, so the child role has to fall on it.
  EXPECT_EQ(d.choice(GeneViewerDialog::Child).slot, m->colonies[1].members[0]);
  EXPECT_EQ(d.findChild<QRadioButton*>("602")->text(), "Red Colony");
}

// With the other two colonies empty, the step to the next colony comes back round to Green.
TEST_F(GeneViewerTest, OneColonyStaysPut) {
  uint8_t t[3] = {9, 0, 0};
  setPopulations(*m, t);
  m->world.selectedTumbit = m->colonies[0].members[0];
  GeneViewerDialog d(*m, nullptr);
  d.findChild<QRadioButton*>("606")->click();
  EXPECT_EQ(d.findChild<QRadioButton*>("606")->text(), "Green Colony");
}

TEST_F(GeneViewerTest, MutateAtLevelNoneChangesNothingAndCloneCopies) {
  m->world.selectedTumbit = m->colonies[0].members[0];
  GeneViewerDialog d(*m, nullptr);
  const Tumbit& child = m->tumbits[d.choice(GeneViewerDialog::Child).slot];
  // Level 0 is set on the child's colony, so choosing method 615 and breeding must leave the
  // child's strip as it was. Method 616 then has to make it equal to the mother's, in image and in
  // drawn length.
  m->colonies[child.colony].mutating = 0;
  const QImage before = d.strip(GeneViewerDialog::Child);
  d.findChild<QRadioButton*>("615")->click();
  d.breed();
  EXPECT_EQ(d.strip(GeneViewerDialog::Child), before);

  d.findChild<QRadioButton*>("616")->click();
  d.breed();
  EXPECT_EQ(d.strip(GeneViewerDialog::Child), d.strip(GeneViewerDialog::Mother));
  EXPECT_EQ(d.stripPixels(GeneViewerDialog::Child), d.stripPixels(GeneViewerDialog::Mother));
}

TEST_F(GeneViewerTest, StripLengthsFollowTheGenome) {
  Tumbit& t = m->tumbits[0];
  t.tumbitType = kTurmite;
  // IQ and type are set before express(), and the strip is drawn after all three. The count is
  // also the index of the first undrawn pixel, and pixel 0 takes genes 0, 1 and 2 as its red,
  // green and blue.
  setIq(*m, t, 64);
  setTumbitType(*m, t);
  express(*m, t);
  int count = 0;
  QImage pic = genePicture(t, &count);
  EXPECT_EQ(count, 512);
  EXPECT_EQ(pic.pixel(count, 0), qRgb(255, 255, 255));  // undrawn stays white
  EXPECT_EQ(pic.pixel(0, 0), qRgb(t.genome[0], t.genome[1], t.genome[2]));
  // The same slot turned into a Boid draws 6 pixels instead of 512, so the length follows the type
  // and not the size of the genome array.
  t.tumbitType = kBoid;
  setTumbitType(*m, t);
  express(*m, t);
  genePicture(t, &count);
  EXPECT_EQ(count, 6);
}

}  // namespace
}  // namespace tumbits
