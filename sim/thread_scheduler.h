#pragma once
// A Scheduler on a timer thread of its own, for a clock that runs by itself
// (the real clock). It sleeps until the next task is due, to the
// microsecond, and runs it. Tasks wake the clock's waiters themselves when
// they change what the program waits for, so the program is not woken for
// every byte on the line.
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
  Clock::Us NowUs() override { return clock_.NowUs(); }
  void ScheduleAt(Clock::Ms when, std::function<void()> task) override {
    ScheduleAtUs(Clock::MsToUs(when), std::move(task));
  }
  void ScheduleAtUs(Clock::Us when, std::function<void()> task) override;
  void Shutdown() override;

 private:
  void Run();

  Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::pair<Clock::Us, std::uint64_t>, std::function<void()>> tasks_;
  std::uint64_t sequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace px3::sim
