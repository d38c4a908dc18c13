#include "dialogs/control_tips.h"

#include <QGroupBox>
#include <QPushButton>
#include <QString>

#include <cstring>

namespace tumbits {
namespace {

struct GroupTip {
  const char* title;
  const char* tip;
};

// By the group's title, as the dialogs name them.
constexpr GroupTip kGroupTips[] = {
    {"Population Per Colony", "How many Tumbits each colony has (27 in all at most)"},
    {"Average Pixels Per Tumbit Trail",
     "How long each colony's trails grow before they are erased"},
    {"Topology", "Wrapped: the edges meet. Walled: the border stops the Tumbits"},
    {"Furniture (2D Only)", "Food and poison patches and a maze, laid on a flat world"},
    {"Scope of Changes",
     "Which Tumbits DO IT changes: all, the picked one's colony, or the picked one"},
    {"Parameter to Change", "The trait DO IT sets to the value chosen in its list"},
    {"Cycles Between Breeding", "How many cycles pass between two timed breedings of the colony"},
    {"Timed Breeding", "How the colony is bred at its interval"},
    {"Indequate Motion Penalty", "What a Tumbit that moved too little loses at breeding"},
    {"Turmite Entropy Bonus", "What a Turmite gains for turning in many directions"},
    {"Additional Fitness Measures", "Further scores counted at breeding"},
    {"Hit Breeding", "What happens when a Tumbit of the colony hits another one"},
    {"Boid Hit Radius", "How close a flying Tumbit must come to hit another"},
    {"Edit Colony", "The colony these settings belong to; DO IT gives them to it"},
    {"Breeding Methods", "The operators of the colony's timed breeding"},
    {"Things To Zap", "What a zap scrambles"},
    {"Breeding Method", "How DO IT breeds the child"},
    {"Event Sounds", "The event whose sound file Load Sound File sets"},
    {"Sounds On", "Which groups of events are heard (for the selected Tumbit)"},
    {"Mother Tumbit", "The mother; Colony and Rank step through the members"},
    {"Father Tumbit", "The father, crossed with the mother by Crossover"},
    {"Child Tumbit", "The Tumbit DO IT breeds into"},
};

}  // namespace

void explainControls(QWidget* dialog) {
  if (dialog == nullptr) return;
  for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) {
    if (!g->toolTip().isEmpty()) continue;
    const QByteArray title = g->title().toLatin1();
    QString tip = g->title();
    for (const GroupTip& t : kGroupTips) {
      if (std::strcmp(t.title, title.constData()) == 0) tip = QString::fromLatin1(t.tip);
    }
    g->setToolTip(tip);
  }
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (!b->toolTip().isEmpty()) continue;
    const QString text = QString(b->text()).remove(QLatin1Char('&'));
    if (text == QLatin1String("-")) {
      b->setToolTip(QStringLiteral("Lower the value beside"));
    } else if (text == QLatin1String("+")) {
      b->setToolTip(QStringLiteral("Raise the value beside"));
    } else if (text.startsWith(QLatin1String("DO IT"))) {
      b->setToolTip(
          QStringLiteral("Give the world what this dialog shows (Edit, Undo takes it back)"));
    } else if (text == QLatin1String("EXIT") || text == QLatin1String("DONE!")) {
      b->setToolTip(QStringLiteral("Close the dialog"));
    } else {
      b->setToolTip(text);
    }
  }
}

}  // namespace tumbits
