#pragma once
// A Scheduler on a timer thread of its own, for a clock that runs by itself
// (the real clock). It sleeps until the next task is due, to the
// microsecond, and runs it. Tasks wake the clock's waiters themselves when
// they change what the program waits for, so the program is not woken for
// every byte on the line.
//
// The system may run that thread late; RunDue lets the program run what is
// due itself before it looks at the line. Whichever thread runs a task holds
// the runner lock from taking it to its end, so tasks run one at a time and
// in order whoever runs them.
#include <atomic>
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
  explicit ThreadScheduler(Clock& clock) : ThreadScheduler(clock, 0) {}
  ~ThreadScheduler() override;
  ThreadScheduler(const ThreadScheduler&) = delete;
  ThreadScheduler& operator=(const ThreadScheduler&) = delete;

  Clock::Ms Now() override { return clock_.Now(); }
  Clock::Us NowUs() override { return clock_.NowUs(); }
  void ScheduleAt(Clock::Ms when, std::function<void()> task) override {
    ScheduleAtUs(Clock::MsToUs(when), std::move(task));
  }
  void ScheduleAtUs(Clock::Us when, std::function<void()> task) override;
  void RunDue() override;
  // Also waits for a task that another thread is running.
  void Shutdown() override;

 protected:
  // A thread held back: it runs each task only `lateness` after its time,
  // as a thread the system keeps waiting does. For tests of RunDue.
  ThreadScheduler(Clock& clock, Clock::Us lateness);

 private:
  void Run();
  // The first task, taken out, when it is due at `now`; empty otherwise.
  std::function<void()> TakeDue(Clock::Us now);

  Clock& clock_;
  const Clock::Us lateness_;
  std::mutex runner_;  // held by the thread that runs tasks, from taking one to its end
  std::atomic<std::thread::id> runnerThread_{};
  std::mutex mutex_;  // everything below
  std::condition_variable wake_;
  std::multimap<std::pair<Clock::Us, std::uint64_t>, std::function<void()>> tasks_;
  std::uint64_t sequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace px3::sim
