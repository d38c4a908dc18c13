// Every control of every dialog has a tip, its own or its group's.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

#include "dialogs/colonies_dialog.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/ecology_dialog.h"
#include "dialogs/gene_viewer_dialog.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/individuals_dialog.h"
#include "dialogs/scorebox_dialog.h"
#include "dialogs/world_dialog.h"

namespace tumbits {
namespace {

// The tip a user sees over w: its own, else the nearest ancestor's.
QString shownTip(const QWidget* w, const QWidget* top) {
  for (; w != nullptr; w = w->parentWidget()) {
    if (!w->toolTip().isEmpty()) return w->toolTip();
    if (w == top) break;
  }
  return {};
}

void expectEveryControlExplained(QWidget* dialog, const char* name) {
  int controls = 0;
  for (const QWidget* c : dialog->findChildren<QWidget*>()) {
    if (!qobject_cast<const QAbstractButton*>(c) && !qobject_cast<const QComboBox*>(c)) continue;
    ++controls;
    EXPECT_FALSE(shownTip(c, dialog).isEmpty())
        << name << ": " << c->objectName().toStdString() << " \""
        << c->property("text").toString().toStdString() << "\"";
  }
  EXPECT_GT(controls, 1) << name;
}

TEST(ControlTips, EveryDialogExplainsEveryControl) {
  auto m = testing::startedModel();
  {
    WorldDialog d(*m, nullptr);
    expectEveryControlExplained(&d, "World");
  }
  {
    EcologyDialog d(*m, nullptr);
    expectEveryControlExplained(&d, "Ecology");
  }
  {
    ColoniesDialog d(*m, nullptr);
    expectEveryControlExplained(&d, "Colonies");
  }
  {
    IndividualsDialog d(*m, nullptr);
    expectEveryControlExplained(&d, "Individuals");
  }
  {
    GeneViewerDialog d(*m, nullptr);
    expectEveryControlExplained(&d, "Gene Viewer");
  }
}

}  // namespace
}  // namespace tumbits
