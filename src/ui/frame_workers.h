#pragma once
// Helper threads for the frame's own work, never the simulation's: the
// frame that brings the picture up to the surface reads both whole, and one
// core reads memory at only a fraction of what the machine can, so the
// rows are shared out. The cycle never runs while they work (run returns
// only when every part is done), so they read a surface nobody writes.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tumbits {

class FrameWorkers {
 public:
  // `helpers` threads besides the caller's; none leaves run() to the
  // caller alone.
  explicit FrameWorkers(int helpers);
  ~FrameWorkers();
  FrameWorkers(const FrameWorkers&) = delete;
  FrameWorkers& operator=(const FrameWorkers&) = delete;

  // Parts a job is split into: the helpers and the caller.
  int parts() const { return static_cast<int>(threads_.size()) + 1; }
  // Runs work(part) for every part, part 0 on the calling thread, and
  // returns when all are done.
  void run(const std::function<void(int part)>& work);

  // Helpers worth having here: one fewer than the cores this process may
  // run on, at most three (more only wait for memory together).
  static int helpersForThisMachine();

 private:
  void serve(int part);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(int)>* work_ = nullptr;
  uint64_t job_ = 0;  // counts the jobs handed out
  int busy_ = 0;      // helpers still on the current job
  bool stopping_ = false;
};

}  // namespace tumbits
