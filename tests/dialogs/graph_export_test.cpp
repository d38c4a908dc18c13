// The Graph's record written out: the CSV of its own 1000 entries, the
// whole run kept beside them, and the files the context menu saves.
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/graph_history.h"
#include "core/model.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/graph_export.h"

namespace tumbits {
namespace {

// Records ranking r with the means r, -r and r / 2 (Blue empty when r is 7).
void record(GraphHistory& g, int r) {
  const int i = g.graphCount;
  g.entries[i][0] = static_cast<int16_t>(r % 30000);
  g.entries[i][1] = static_cast<int16_t>(-(r % 30000));
  g.entries[i][2] = static_cast<int16_t>(r == 7 ? -32001 : (r % 30000) / 2);
  if (++g.graphCount == GraphHistory::kEntries) {
    g.graphCount = 0;
    ++g.graphPage;
  }
}

std::string row(int r) {
  std::ostringstream s;
  s << r << ',' << r % 30000 << ',' << -(r % 30000) << ',';
  if (r != 7) s << (r % 30000) / 2;
  s << '\n';
  return s.str();
}

TEST(GraphExport, TheCsvHoldsWhatTheHistoryStillHolds) {
  GraphHistory g;
  for (int r = 0; r < 12; ++r) record(g, r);
  std::string expected = "ranking,green,red,blue\n";
  for (int r = 0; r < 12; ++r) expected += row(r);
  EXPECT_EQ(graphCsv(g, nullptr), expected);  // ranking 7's empty Blue is left empty

  // Past a page: the older page's entries above graphCount, then the new page.
  for (int r = 12; r < 1250; ++r) record(g, r);
  expected = "ranking,green,red,blue\n";
  for (int r = 250; r < 1250; ++r) expected += row(r);
  EXPECT_EQ(graphCsv(g, nullptr), expected);
}

TEST(GraphExport, TheWholeRunIsKeptWhenReadOftenEnough) {
  GraphHistory g;
  for (int r = 0; r < 5; ++r) record(g, r);
  GraphRecorder whole;
  whole.setOn(true, g);  // from now on
  for (int r = 5; r < 3500; ++r) {
    record(g, r);
    if (r % 300 == 0) whole.poll(g);
  }
  whole.poll(g);
  EXPECT_EQ(whole.missed(), 0u);
  std::string expected = "ranking,green,red,blue\n";
  for (int r = 5; r < 3500; ++r) expected += row(r);
  EXPECT_EQ(graphCsv(g, &whole), expected);

  // More than a page between two reads: what was overwritten is counted.
  for (int r = 3500; r < 5000; ++r) record(g, r);
  whole.poll(g);
  EXPECT_EQ(whole.missed(), 500u);
  EXPECT_EQ(whole.entries().back().ranking, 4999u);
  EXPECT_EQ(whole.entries()[3500 - 5].ranking, 4000u);
}

TEST(GraphExport, TheWindowSavesTheCsvAndAPictureThatReadsBack) {
  auto m = testing::startedModel(4321);
  for (int r = 0; r < 40; ++r) record(m->graph, r);
  GraphDialog d(*m, nullptr);
  d.show();
  QTemporaryDir dir;
  QString why;
  const QString csv = dir.filePath("history.csv");
  ASSERT_TRUE(d.saveHistory(csv, &why)) << why.toStdString();
  std::ifstream in(csv.toStdString());
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), graphCsv(m->graph, nullptr));
  const QString png = dir.filePath("graph.png");
  ASSERT_TRUE(d.savePicture(png, &why)) << why.toStdString();
  const QImage back(png);
  EXPECT_EQ(back.size(), d.grab().size());
  // A place that cannot be written is refused with its reason.
  EXPECT_FALSE(d.saveHistory(dir.filePath("no/such/dir/h.csv"), &why));
  EXPECT_FALSE(why.isEmpty());
}

}  // namespace
}  // namespace tumbits
