#pragma once
// The speed modes of the main window and the pacing of the run.
//
// Single Step: one step per key press. Slow: one step per tick of a 100 ms
// timer. Fast: as many idle passes of the main loop as fit between two
// frames, in batches of a few milliseconds so that the event loop is never
// held for long; the window picture is presented 60 times a second whatever
// the speed, on a fixed schedule (a late frame does not move the next one).
// No step runs while a modal window is open (the World dialog, the About
// box, a file dialog, a message box): as in the old modal loops, a modal
// window pauses the run. Modeless tool windows do not.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace tumbits {

struct Model;

enum class SpeedMode : uint8_t { SingleStep = 0, Slow = 1, Fast = 3 };

class RunControl : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSlowPeriodMs = 100;
  // 60 frames a second: what a display shows, no more.
  static constexpr qint64 kFramePeriodNs = 1000000000LL / 60;
  // The longest a Fast batch holds the event loop (input, timers, paints).
  static constexpr qint64 kMaxBatchNs = 8000000LL;

  RunControl(Model& m, QObject* parent);

  SpeedMode mode() const { return mode_; }
  // The speed commands 1300, 1301, 1302.
  void setMode(SpeedMode mode);
  // A key press: in Single Step, one step.
  void keyStep();
  // Starts the frame clock and, in Fast, the idle work.
  void start();
  void stop();

  // While positive, no step runs (held by every modal window we open).
  void holdForModal() { ++modalDepth_; }
  void releaseModal() {
    if (modalDepth_ > 0) --modalDepth_;
  }
  bool paused() const;

  // Run/Pause (Space): while held by the user nothing steps but Step.
  void togglePause() { userPaused_ = !userPaused_; }
  bool userPaused() const { return userPaused_; }
  // Step (the "." key): one pass now, whatever the speed, also while paused
  // (not behind a modal window).
  void stepOnce();
  // The pace of Fast: at most n passes between two frames, 0 for as many as
  // fit (Fast as it always was, the top of the range).
  void setPassesPerFrame(int n) { passesPerFrame_ = n < 0 ? 0 : n; }
  int passesPerFrame() const { return passesPerFrame_; }

  // Presents the picture; installed by the main window.
  std::function<void()> presentFrame;
  // Called with true before a Fast batch and false after it: the window
  // may skip per-pixel mirroring and rebuild the picture once per frame.
  std::function<void(bool)> holdWindow;
  // Called after every pass, whatever ran it (a movie takes its frames
  // here); never inside one.
  std::function<void()> afterPass;

  // No pass runs once stepsRun() has reached n, whatever the speed: a
  // bounded run for the tests and the measurements. Unlimited by default.
  void limitSteps(uint64_t n) { stepLimit_ = n; }

  // Counters for the figures of the Fast speed.
  // The model's own count: every cycle, whoever stepped it.
  uint64_t cyclesRun() const;
  uint64_t stepsRun() const { return steps_; }
  uint64_t framesPresented() const { return frames_; }
  // Fast batches run, and the time spent in them (on the frame clock):
  // what the event loop, the frames and the paints leave the cycles.
  uint64_t batchesRun() const { return batches_; }
  int64_t batchNanoseconds() const { return batchNs_; }
  bool slowTimerActive() const { return slow_.isActive(); }
  bool fastTimerActive() const { return fast_.isActive(); }

 private:
  void fastBatch();
  void slowTick();
  void frameTick();
  void step();
  // Sets the frame clock for the frame after now's.
  void scheduleFrame();

  Model& m_;
  SpeedMode mode_ = SpeedMode::Fast;
  QTimer slow_;
  QTimer fast_;
  // Single shot, set again at every frame for the next due time.
  QTimer frame_;
  QElapsedTimer clock_;
  qint64 frameDueNs_ = 0;  // on clock_
  int modalDepth_ = 0;
  bool userPaused_ = false;
  int passesPerFrame_ = 0;
  int passesThisFrame_ = 0;
  uint64_t steps_ = 0;
  uint64_t frames_ = 0;
  uint64_t batches_ = 0;
  int64_t batchNs_ = 0;
  uint64_t stepLimit_ = UINT64_MAX;
  // Idle passes between two looks at the clock; grows while passes are cheap.
  int passesPerCheck_ = 16;
};

// Holds the run for the life of a modal window.
class ModalPause {
 public:
  explicit ModalPause(RunControl& r) : r_(r) { r_.holdForModal(); }
  ~ModalPause() { r_.releaseModal(); }
  ModalPause(const ModalPause&) = delete;
  ModalPause& operator=(const ModalPause&) = delete;

 private:
  RunControl& r_;
};

}  // namespace tumbits
