#include "sim/thread_scheduler.h"

#include <chrono>

#include "platform/time/timer_slack.h"

namespace px3::sim {

ThreadScheduler::ThreadScheduler(Clock& clock, Clock::Us lateness)
    : clock_(clock), lateness_(lateness), thread_([this] { Run(); }) {}

ThreadScheduler::~ThreadScheduler() { Shutdown(); }

void ThreadScheduler::ScheduleAtUs(Clock::Us when, std::function<void()> task) {
  if (!task) return;
  bool first;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    auto it = tasks_.emplace(std::make_pair(when, sequence_++), std::move(task));
    first = it == tasks_.begin();
  }
  // Only a task due before all the others changes how long the thread sleeps.
  if (first) wake_.notify_one();
}

void ThreadScheduler::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_one();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  // A task that another thread is running ends first.
  if (runnerThread_.load() != std::this_thread::get_id()) {
    const std::lock_guard waitForRunner(runner_);
  }
}

std::function<void()> ThreadScheduler::TakeDue(Clock::Us now) {
  std::lock_guard lock(mutex_);
  if (stopping_ || tasks_.empty() || tasks_.begin()->first.first > now) return {};
  return std::move(tasks_.extract(tasks_.begin()).mapped());
}

void ThreadScheduler::RunDue() {
  // A task that looks at the line runs nothing inside itself: the tasks
  // due after it run once it has ended.
  if (runnerThread_.load() == std::this_thread::get_id()) return;
  const std::lock_guard running(runner_);
  runnerThread_.store(std::this_thread::get_id());
  struct Release {
    std::atomic<std::thread::id>& runner;
    ~Release() { runner.store({}); }
  } const release{runnerThread_};
  const Clock::Us now = clock_.NowUs();
  while (std::function<void()> task = TakeDue(now)) task();
}

void ThreadScheduler::Run() {
  // The set's side of the line is paced by this thread: its bytes leave on
  // time only if its sleeps end on time.
  const FineTimerSlack exactSleeps;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const Clock::Us due = tasks_.begin()->first.first + lateness_;
    const Clock::Us ahead = due - clock_.NowUs();
    if (ahead > 0) {
      // In real microseconds, rounded up: a clock sped up for tests gets
      // there sooner, never before the task is due.
      const int speed = clock_.Speed();
      wake_.wait_for(lock, std::chrono::microseconds(ahead / speed + (ahead % speed > 0 ? 1 : 0)));
      continue;
    }
    lock.unlock();
    RunDue();
    lock.lock();
  }
}

}  // namespace px3::sim
