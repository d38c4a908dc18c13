/*
 * Fills the status bar's labels from the model and the run control, and lets a slider set the pace
 * of Fast. Timer ticks, slider moves and reactivation all lead to refresh, which formats each text
 * and hands it to show. The cycle rate is the difference from a remembered count and time, so
 * those two values have to be renewed together. The model is only read; the slider acts on the run
 * control and asks the window for Fast through wantsFast.
 */
#include "ui/status_panel.h"

#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>

#include "core/model.h"
#include "ui/run_control.h"

namespace tumbits {
namespace {

constexpr const char* kColonyLetters[kColonies] = {"G", "R", "B"};

// Indexed by StatusPanel::Field, so the order must follow that enum.
const char* const kToolTips[StatusPanel::kFields] = {
    "Speed mode (Controls > Speed)",
    "Simulation cycles run since the program started",
    "Simulation cycles per second over the last quarter second",
    "Timed breedings of each colony since the program started: Green, Red, Blue",
    "Active Tumbits, and the members of Green / Red / Blue",
    "The selected Tumbit (picked with the Pick tool): its slot, colony, type and score",
    "The rule of the cellular automaton, while it is on",
};

}  // namespace

QString speedModeName(int mode) {
  switch (mode) {
    case 0:
      return QStringLiteral("Single Step");
    case 1:
      return QStringLiteral("Slow");
    default:
      return QStringLiteral("Fast");
  }
}

// Numbers outside the table give "?", so an unexpected value in the model still shows as text.
QString caRuleName(int rule) {
  static const char* const kRules[] = {"Rug",  "Life", "Brain",  "Faders", "Zhabotinsky",
                                       "Melt", "Vote", "Lambda", "Ranch"};
  return rule >= 0 && rule < 9 ? QString::fromLatin1(kRules[rule]) : QStringLiteral("?");
}

QString tumbitTypeName(int type) {
  static const char* const kTypes[] = {"Turmite", "Boid", "Wolf", "Beaver", "Dog", "Owl"};
  return type >= 0 && type < 6 ? QString::fromLatin1(kTypes[type]) : QStringLiteral("?");
}

StatusPanel::StatusPanel(QStatusBar* bar, const Model& m, RunControl& run)
    : QObject(bar), m_(m), run_(run) {
  pace_ = new QSlider(Qt::Horizontal, bar);
  pace_->setObjectName(QStringLiteral("pace"));
  // The slider's value is an index into kPaces, not a pace: step 4 means 20 cycles a frame, and
  // the last step, 13, means 0, as many as fit.
  pace_->setRange(0, kPaceSteps - 1);
  // Set before the signal is connected, so building the panel neither changes the run's pace nor
  // calls wantsFast.
  pace_->setValue(kPaceSteps - 1);
  pace_->setPageStep(1);
  pace_->setFixedWidth(120);
  pace_->setToolTip(QStringLiteral(
      "Pace of Fast: from one cycle a frame (left) to as many as fit between frames (right)"));
  connect(pace_, &QSlider::valueChanged, this, [this](int v) {
    // The pace is set before the switch to Fast, so Fast starts with the new value.
    run_.setPassesPerFrame(kPaces[std::clamp(v, 0, kPaceSteps - 1)]);
    if (run_.mode() != SpeedMode::Fast && wantsFast) wantsFast();
    refresh();
  });
  bar->addPermanentWidget(pace_);
  for (int f = 0; f < kFields; ++f) {
    auto* l = new QLabel(bar);
    l->setObjectName(QStringLiteral("status%1").arg(f));
    l->setToolTip(QString::fromLatin1(kToolTips[f]));
    // Fixed-width digits keep the fields from jumping as the numbers change.
    l->setTextFormat(Qt::PlainText);
    labels_[static_cast<size_t>(f)] = l;
    bar->addWidget(l);
  }
  timer_.setInterval(kRefreshMs);
  connect(&timer_, &QTimer::timeout, this, &StatusPanel::refresh);
  clock_.start();
  // The rate counts from here, not from zero, so cycles run before the panel existed do not
  // inflate the first figure.
  lastCycles_ = m_.cyclesRun;
  timer_.start();
  refresh();
}

void StatusPanel::setActive(bool on) {
  if (on == active()) return;
  if (on) {
    // Starts a new measuring span; otherwise the first rate after showing the bar would average
    // over all the time it was hidden.
    lastCycles_ = m_.cyclesRun;
    lastNs_ = clock_.nsecsElapsed();
    timer_.start();
    refresh();
  } else {
    timer_.stop();
  }
}

void StatusPanel::show(Field f, const QString& text) {
  QLabel* l = labels_[static_cast<size_t>(f)];
  if (l->text() != text) l->setText(text);
}

QString StatusPanel::text(Field f) const {
  return labels_[static_cast<size_t>(f)]->text();
}

void StatusPanel::refresh() {
  const World& w = m_.world;
  const QLocale c = QLocale::c();
  QString speed = speedModeName(static_cast<int>(run_.mode()));
  // A pace of 0 has no fixed number to show, so the text is then just the mode's name.
  if (run_.mode() == SpeedMode::Fast && run_.passesPerFrame() > 0) {
    speed += QStringLiteral(", %1 a frame").arg(run_.passesPerFrame());
  }
  if (run_.paused()) speed += QStringLiteral(" (paused)");
  show(Speed, speed);

  const uint64_t cycles = m_.cyclesRun;
  show(Cycles, QStringLiteral("Cycles: %1").arg(c.toString(static_cast<qulonglong>(cycles))));
  const qint64 now = clock_.nsecsElapsed();
  const qint64 span = now - lastNs_;
  // Spans under 125 ms, half the timer interval, are skipped because refresh also runs on slider
  // moves and such short spans give jumpy figures. The baseline stays, so the next look covers the
  // longer span. For example, 500 cycles in 250 ms show as 2000 cycles/s. A count that went
  // backwards shows 0 and sets a new baseline, avoiding an unsigned wraparound.
  if (span > 0 && (span >= kRefreshMs * 500000LL || cycles < lastCycles_)) {
    const double rate =
        cycles >= lastCycles_ ? static_cast<double>(cycles - lastCycles_) * 1e9 / span : 0.0;
    show(Rate, QStringLiteral("%1 cycles/s").arg(c.toString(static_cast<qlonglong>(rate + 0.5))));
    lastCycles_ = cycles;
    lastNs_ = now;
  }

  QString bred = QStringLiteral("Breedings");
  for (int k = 0; k < kColonies; ++k) {
    bred += QStringLiteral(" %1 %2").arg(QLatin1String(kColonyLetters[k])).arg(m_.breedingsRun[k]);
  }
  show(Breedings, bred);
  show(Population, QStringLiteral("Population %1 (%2/%3/%4)")
                       .arg(w.population)
                       .arg(m_.colonies[0].memberCount)
                       .arg(m_.colonies[1].memberCount)
                       .arg(m_.colonies[2].memberCount));

  // The modulo keeps the index within the slots whatever number is selected.
  const Tumbit& t = m_.tumbits[w.selectedTumbit % kSlots];
  const QString colony =
      t.colony < kColonies ? QLatin1String(kColonyNames[t.colony]) : QStringLiteral("no colony");
  show(Selected, QStringLiteral("Selected: slot %1, %2 %3, score %4")
                     .arg(w.selectedTumbit)
                     .arg(colony, tumbitTypeName(t.tumbitType))
                     .arg(t.score));
  QLabel* ca = labels_[CaRule];
  const bool caOn = w.caMode != kCaOff;
  show(CaRule, caOn ? QStringLiteral("CA: %1").arg(caRuleName(w.caRule)) : QString());
  // isHidden reports the label's own setting, while isVisible would also be false when the whole
  // bar is hidden. Visibility is touched only when it differs from what is wanted.
  if (ca->isHidden() == caOn) ca->setVisible(caOn);
}

}  // namespace tumbits
