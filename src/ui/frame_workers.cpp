/*
 * Shares one job at a time between the calling thread and waiting helpers. run publishes the job
 * under the mutex, wakes the helpers, does part 0 itself and waits until the helpers have counted
 * busy_ down to zero.
 */
#include "ui/frame_workers.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tumbits {

FrameWorkers::FrameWorkers(int helpers) {
  for (int k = 0; k < helpers; ++k) threads_.emplace_back([this, k] { serve(k + 1); });
}

FrameWorkers::~FrameWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void FrameWorkers::run(const std::function<void(int)>& work) {
  if (threads_.empty()) {
    work(0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the address is kept; the caller's function stays alive because run waits for the
    // helpers.
    work_ = &work;
    busy_ = static_cast<int>(threads_.size());
    ++job_;
  }
  start_.notify_all();
  work(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  work_ = nullptr;
}

void FrameWorkers::serve(int part) {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Comparing job numbers lets a helper that starts late still find its job, and keeps it from
    // doing one twice.
    start_.wait(lock, [&] { return stopping_ || job_ != seen; });
    if (stopping_) return;
    seen = job_;
    const std::function<void(int)>* work = work_;
    lock.unlock();
    (*work)(part);
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

int FrameWorkers::helpersForThisMachine() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = CPU_COUNT(&set);
#endif
  // Eight cores give 7, held to 3; an unknown count of 0 gives -1, raised to 0.
  return std::clamp(cores - 1, 0, 3);
}

}  // namespace tumbits
