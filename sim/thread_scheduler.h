#pragma once
// A Scheduler on a timer thread of its own, for a clock that runs by itself
// (the real clock). It sleeps until the next task is due, runs it, then wakes
// the clock's waiters so the program sees what the task changed.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "sim/scheduler.h"

namespace px3::sim {

class ThreadScheduler : public Scheduler {
 public:
  explicit ThreadScheduler(Clock& clock);
  ~ThreadScheduler() override;
  ThreadScheduler(const ThreadScheduler&) = delete;
  ThreadScheduler& operator=(const ThreadScheduler&) = delete;

  Clock::Ms Now() override { return clock_.Now(); }
  void ScheduleAt(Clock::Ms when, std::function<void()> task) override;
  void Shutdown() override;

 private:
  void Run();

  Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::pair<Clock::Ms, std::uint64_t>, std::function<void()>> tasks_;
  std::uint64_t sequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace px3::sim
