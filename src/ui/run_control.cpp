#include "ui/run_control.h"

#include <QApplication>

#include <algorithm>

#include "ca/cellular_automaton.h"
#include "core/model.h"
#include "cycle/cycle.h"

namespace tumbits {

RunControl::RunControl(Model& m, QObject* parent) : QObject(parent), m_(m) {
  slow_.setInterval(kSlowPeriodMs);
  connect(&slow_, &QTimer::timeout, this, &RunControl::slowTick);
  fast_.setInterval(0);
  connect(&fast_, &QTimer::timeout, this, &RunControl::fastBatch);
  frame_.setSingleShot(true);
  frame_.setTimerType(Qt::PreciseTimer);
  connect(&frame_, &QTimer::timeout, this, &RunControl::frameTick);
  m_.world.timerMode = 0;
}

uint64_t RunControl::cyclesRun() const {
  return m_.cyclesRun;
}

bool RunControl::paused() const {
  return userPaused_ || modalDepth_ > 0 || QApplication::activeModalWidget() != nullptr;
}

void RunControl::stepOnce() {
  if (modalDepth_ > 0 || QApplication::activeModalWidget() != nullptr) return;
  step();
}

void RunControl::setMode(SpeedMode mode) {
  if (mode_ == SpeedMode::SingleStep || mode_ == SpeedMode::Slow) slow_.stop();
  mode_ = mode;
  switch (mode) {
    case SpeedMode::SingleStep:
      m_.world.timerMode = 1;
      fast_.stop();
      break;
    case SpeedMode::Slow:
      m_.world.timerMode = 1;
      fast_.stop();
      slow_.start();
      break;
    case SpeedMode::Fast:
      m_.world.timerMode = 0;
      if (frame_.isActive()) fast_.start();
      break;
  }
}

void RunControl::start() {
  clock_.start();
  frameDueNs_ = 0;
  scheduleFrame();
  if (mode_ == SpeedMode::Fast) fast_.start();
  if (mode_ == SpeedMode::Slow) slow_.start();
}

void RunControl::stop() {
  frame_.stop();
  fast_.stop();
  slow_.stop();
}

void RunControl::step() {
  if (steps_ >= stepLimit_) return;
  runStep(m_);
  ++steps_;
  if (afterPass) afterPass();
}

void RunControl::keyStep() {
  if (mode_ != SpeedMode::SingleStep || paused()) return;
  step();
}

void RunControl::slowTick() {
  if (paused()) return;
  step();
}

void RunControl::fastBatch() {
  if (mode_ != SpeedMode::Fast || m_.world.timerMode) return;
  if (paused()) {
    // No spinning behind a modal window: the frame clock starts us again.
    fast_.stop();
    return;
  }
  // Work until the next frame is due and present it at once; a batch that
  // has held the event loop for kMaxBatchNs gives it its turn first. Each
  // turn of the event loop costs some microseconds (the display connection
  // polled, the timers and posted events looked at), so there are few.
  const qint64 start = clock_.nsecsElapsed();
  qint64 before = start;
  bool frameDue = false;
  if (holdWindow) holdWindow(true);
  for (;;) {
    uint64_t left = stepLimit_ - steps_;
    if (passesPerFrame_ > 0) {
      left = std::min<uint64_t>(left, static_cast<uint64_t>(passesPerFrame_ - passesThisFrame_));
    }
    if (left == 0) {
      // Nothing to spin for until the limit moves; the frame clock looks again.
      fast_.stop();
      break;
    }
    const int passes =
        left < static_cast<uint64_t>(passesPerCheck_) ? static_cast<int>(left) : passesPerCheck_;
    for (int i = 0; i < passes; ++i) {
      runStep(m_);
      if (afterPass) afterPass();
    }
    steps_ += static_cast<uint64_t>(passes);
    passesThisFrame_ += passes;
    const qint64 now = clock_.nsecsElapsed();
    // Aim at about one clock look per 50 microseconds: a frame is late by
    // no more than that.
    const qint64 perPass = (now - before) / passes;
    before = now;
    if (perPass > 0) {
      passesPerCheck_ = static_cast<int>(std::clamp<qint64>(50000 / perPass, 1, 4096));
    }
    frameDue = now >= frameDueNs_;
    if (frameDue || now - start >= kMaxBatchNs) break;
  }
  if (holdWindow) holdWindow(false);
  ++batches_;
  batchNs_ += before - start;
  if (frameDue) frameTick();
}

void RunControl::scheduleFrame() {
  const qint64 now = clock_.nsecsElapsed();
  frameDueNs_ += kFramePeriodNs;
  // After a stall (a modal loop, a long load) the schedule starts afresh
  // rather than presenting the missed frames back to back.
  if (frameDueNs_ <= now) frameDueNs_ = now + kFramePeriodNs;
  // In whole milliseconds, rounded down: in Fast the batch presents at the
  // due time itself; otherwise a frame may come up to a millisecond early,
  // and the schedule keeps the rate.
  frame_.start(static_cast<int>((frameDueNs_ - now) / 1000000));
}

void RunControl::frameTick() {
  scheduleFrame();
  passesThisFrame_ = 0;
  if (mode_ == SpeedMode::Fast && !fast_.isActive() && !paused()) fast_.start();
  if (presentFrame) presentFrame();
  ++frames_;
}

}  // namespace tumbits
