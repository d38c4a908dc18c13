/*
 * Fills in the missing tooltips of a finished dialog by looking at the widgets it contains.
 * explainControls makes three passes: group boxes, push buttons, then the remaining controls. The
 * order matters, because the last pass builds tips from those the first one gave to the groups.
 * Texts are matched against two fixed tables, so the dialog must have its titles and captions in
 * place before the call. A tip that is already set is kept.
 */
#include "dialogs/control_tips.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cstring>

namespace tumbits {
namespace {

// The title must equal the group box's title letter for letter. If a dialog renames a group and
// this table is not changed with it, the group's tip falls back to the bare title.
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

// Matched whatever group the control is in, so a text listed here should mean the same thing in
// each dialog that uses it.
struct ControlTip {
  const char* text;
  const char* tip;
};

// Controls whose text names one thing of their group, by that text (without
// the "&" of its shortcut and with its spaces run together).
constexpr ControlTip kControlTips[] = {
    {"Wrapped World", "The edges meet: a Tumbit that leaves one side comes in at the other"},
    {"Walled World", "A border stops the Tumbits at the edges of the window"},
    {"2 Dimensional", "A flat world"},
    {"3 Dimensional", "The Tumbits move in depth too; the nearest point of a pixel is seen"},
    {"Food Patch", "A patch of food, laid again whenever it is eaten down"},
    {"Poison Patch", "A patch of poison, laid again whenever it is eaten down"},
    {"Maze", "A spiral of walls with food at its centre"},
    {"Endogamy", "A hit on a Tumbit of the same colony crosses the two"},
    {"Exogamy", "A hit on a Tumbit of another colony breeds the two"},
    {"Prey Recruitment", "A Tumbit hit by the colony may join it"},
    {"Turmite and", "Zap scrambles the genes (the turmite and the boid genes)"},
    {"No Sounds", "Nothing is heard"},
    {"Eating Sounds", "The selected Tumbit's eating and wall events play their sounds"},
    {"Breeding Sounds", "The selected Tumbit's rebirth or death at each breeding is heard"},
    {"State Sounds", "The selected Tumbit's turmite state is heard as a note each cycle"},
    {"Direction Sounds", "The selected Tumbit's direction is heard as a note each cycle"},
    {"Allow WAV Stutter", "A new event sound cuts off the one still playing"},
};

// The group box a control sits in, if any, up to the dialog.
const QGroupBox* groupOf(const QWidget* w, const QWidget* dialog) {
  // Starts at the parent, and the nearest box wins: a control in "Boid Hit Radius" gets that group
  // and not the "Hit Breeding" box around it.
  for (const QWidget* p = w->parentWidget(); p != nullptr && p != dialog; p = p->parentWidget()) {
    if (const auto* g = qobject_cast<const QGroupBox*>(p)) return g;
  }
  return nullptr;
}

// The text of the label a form puts beside the control.
QString formLabel(QWidget* w) {
  // Qt's forms know their labels by field, so the forms below the parent are asked in turn.
  // labelForField gives null for a widget that is not in the form, and the search moves on. An
  // empty string means there is no label.
  QWidget* parent = w->parentWidget();
  if (parent == nullptr) return {};
  for (QFormLayout* f : parent->findChildren<QFormLayout*>()) {
    if (auto* label = qobject_cast<QLabel*>(f->labelForField(w))) return label->text();
  }
  if (auto* f = qobject_cast<QFormLayout*>(parent->layout())) {
    if (auto* label = qobject_cast<QLabel*>(f->labelForField(w))) return label->text();
  }
  return {};
}

// Labels, frames and group boxes are not controls here, so the last pass leaves them without a
// tip.
bool isControl(const QWidget* w) {
  // The parts Qt builds inside a control show the control's tip.
  if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QLineEdit*>(w);
}

// A control's own tip: its entry in the table above, else what its form
// label names within its group, else its group's tip. The text of a button
// that the dialog relabels (a colony's name, a rank) is left out, so the tip
// never goes stale.
QString controlTip(QWidget* w, const QWidget* dialog) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
    // Works on a copy of the text. Dropping "&" and collapsing spaces gives the form in which the
    // table holds its keys.
    const QString text = QString(b->text()).remove(QLatin1Char('&')).simplified();
    const QByteArray key = text.toLatin1();
    for (const ControlTip& t : kControlTips) {
      if (std::strcmp(t.text, key.constData()) == 0) return QString::fromLatin1(t.tip);
    }
  }
  // Reached by controls that are not buttons and by buttons whose text is not in the table, such
  // as one showing a colony's name.
  const QGroupBox* g = groupOf(w, dialog);
  const QString group = g != nullptr ? g->toolTip() : QString();
  const QString label = formLabel(w).remove(QLatin1Char('&'));
  // The "Sex" list in "Breeding Methods" gets "Sex: The operators of the colony's timed breeding".
  // Without a label the group's tip stands alone, and without either the result is empty.
  if (!label.isEmpty()) return group.isEmpty() ? label : label + QStringLiteral(": ") + group;
  return group;
}

}  // namespace

void explainControls(QWidget* dialog) {
  if (dialog == nullptr) return;
  for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) {
    // Tips the dialog has set itself win over the tables, and a second call does not replace
    // earlier ones.
    if (!g->toolTip().isEmpty()) continue;
    const QByteArray title = g->title().toLatin1();
    // The title serves as the tip unless the table has an entry for it.
    QString tip = g->title();
    for (const GroupTip& t : kGroupTips) {
      if (std::strcmp(t.title, title.constData()) == 0) tip = QString::fromLatin1(t.tip);
    }
    g->setToolTip(tip);
  }
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (!b->toolTip().isEmpty()) continue;
    // Shortcut marks would spoil the comparisons below: "E&XIT" has to read "EXIT".
    const QString text = QString(b->text()).remove(QLatin1Char('&'));
    if (text == QLatin1String("-")) {
      b->setToolTip(QStringLiteral("Lower the value beside"));
    } else if (text == QLatin1String("+")) {
      b->setToolTip(QStringLiteral("Raise the value beside"));
    } else if (text.startsWith(QLatin1String("DO IT"))) {
      // Tests only the start of the text, so one tip fits "DO IT!", "DO IT TO ALL !" and the
      // captions that change with the colony.
      b->setToolTip(
          QStringLiteral("Give the world what this dialog shows (Edit, Undo takes it back)"));
    } else if (text == QLatin1String("EXIT") || text == QLatin1String("DONE!")) {
      b->setToolTip(QStringLiteral("Close the dialog"));
    } else {
      // Any other push button repeats its own text, so the pass below skips it unless that text is
      // empty.
      b->setToolTip(text);
    }
  }
  // Every other control carries a tip of its own, not only its group's.
  for (QWidget* c : dialog->findChildren<QWidget*>()) {
    if (!isControl(c) || !c->toolTip().isEmpty()) continue;
    c->setToolTip(controlTip(c, dialog));
  }
}

}  // namespace tumbits
