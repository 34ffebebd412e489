#include "sim/thread_scheduler.h"

#include <chrono>

#include "platform/time/timer_slack.h"

namespace px3::sim {

ThreadScheduler::ThreadScheduler(Clock& clock) : clock_(clock), thread_([this] { Run(); }) {}

ThreadScheduler::~ThreadScheduler() { Shutdown(); }

void ThreadScheduler::ScheduleAtUs(Clock::Us when, std::function<void()> task) {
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
    const Clock::Us due = tasks_.begin()->first.first;
    const Clock::Us ahead = due - clock_.NowUs();
    if (ahead > 0) {
      // In real microseconds, rounded up: a clock sped up for tests gets
      // there sooner, never before the task is due.
      const int speed = clock_.Speed();
      wake_.wait_for(lock, std::chrono::microseconds(ahead / speed + (ahead % speed > 0 ? 1 : 0)));
      continue;
    }
    auto node = tasks_.extract(tasks_.begin());
    lock.unlock();
    node.mapped()();
    lock.lock();
  }
}

}  // namespace px3::sim
