#include "sim/thread_scheduler.h"

#include <chrono>

namespace px3::sim {

ThreadScheduler::ThreadScheduler(Clock& clock) : clock_(clock), thread_([this] { Run(); }) {}

ThreadScheduler::~ThreadScheduler() { Shutdown(); }

void ThreadScheduler::ScheduleAt(Clock::Ms when, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.emplace(std::make_pair(when, sequence_++), std::move(task));
  }
  wake_.notify_one();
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
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const Clock::Ms due = tasks_.begin()->first.first;
    const Clock::Ms ahead = due - clock_.Now();
    if (ahead > 0) {
      wake_.wait_for(lock, std::chrono::milliseconds(ahead));
      continue;
    }
    auto node = tasks_.extract(tasks_.begin());
    lock.unlock();
    node.mapped()();
    clock_.Notify();
    lock.lock();
  }
}

}  // namespace px3::sim
