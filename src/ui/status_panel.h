#pragma once
// The status bar under the world: what runs and how fast. Speed mode,
// cycles run and their rate, timed breedings per colony, the population,
// the selected Tumbit and, while it is on, the CA rule. It reads the model
// a few times a second on its own timer and rewrites only the texts that
// changed, so the run pays nothing for it between two looks.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QSlider;
class QStatusBar;

namespace tumbits {

struct Model;
class RunControl;

class StatusPanel : public QObject {
  Q_OBJECT
 public:
  enum Field { Speed, Cycles, Rate, Breedings, Population, Selected, CaRule, kFields };
  static constexpr int kRefreshMs = 250;

  StatusPanel(QStatusBar* bar, const Model& m, RunControl& run);

  // The pace of Fast, one cycle a frame up to as many as fit (the top).
  static constexpr int kPaces[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 0};
  static constexpr int kPaceSteps = static_cast<int>(sizeof(kPaces) / sizeof(kPaces[0]));
  QSlider* paceSlider() const { return pace_; }
  // Called when the user moves the pace out of another speed: the window
  // chooses Fast.
  std::function<void()> wantsFast;

  // Reads the model now (the timer calls it).
  void refresh();
  QString text(Field f) const;
  // Shown or hidden with the bar; hidden, it does not look at the model.
  void setActive(bool on);
  bool active() const { return timer_.isActive(); }

 private:
  void show(Field f, const QString& text);

  const Model& m_;
  RunControl& run_;
  QSlider* pace_ = nullptr;
  std::array<QLabel*, kFields> labels_{};
  QTimer timer_;
  QElapsedTimer clock_;
  uint64_t lastCycles_ = 0;
  qint64 lastNs_ = 0;
};

// The profile key: whether the bar shows (1, the default) or not (0).
inline constexpr const char* kStatusBarKey = "Status Bar";

// The words the bar uses, also for tests.
QString speedModeName(int mode);
QString caRuleName(int rule);
QString tumbitTypeName(int type);

}  // namespace tumbits
