// Every control of every dialog carries a tip of its own (a group's tip is
// not shown over a control that a style draws without passing hover on).
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

#include "dialogs/colonies_dialog.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/ecology_dialog.h"
#include "dialogs/gene_viewer_dialog.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/individuals_dialog.h"
#include "dialogs/movie_dialog.h"
#include "dialogs/world_dialog.h"

namespace tumbits {
namespace {

bool isControl(const QWidget* c) {
  // The parts Qt builds inside a control (a number box's text field) show
  // the control's tip.
  if (c->objectName().startsWith(QLatin1String("qt_"))) return false;
  return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
         qobject_cast<const QAbstractSlider*>(c) || qobject_cast<const QAbstractSpinBox*>(c) ||
         qobject_cast<const QLineEdit*>(c);
}

void expectEveryControlExplained(QWidget* dialog, const char* name, int atLeast = 2) {
  int controls = 0;
  for (const QWidget* c : dialog->findChildren<QWidget*>()) {
    if (!isControl(c)) continue;
    ++controls;
    EXPECT_FALSE(c->toolTip().isEmpty())
        << name << ": " << c->metaObject()->className() << " " << c->objectName().toStdString()
        << " \"" << c->property("text").toString().toStdString() << "\"";
  }
  EXPECT_GE(controls, atLeast) << name;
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
  {
    GraphDialog d(*m, nullptr);
    expectEveryControlExplained(&d, "Graph", 1);
  }
  {
    MovieDialog d(defaultMovieRequest(), nullptr);
    expectEveryControlExplained(&d, "Record Movie");
  }
}

}  // namespace
}  // namespace tumbits
