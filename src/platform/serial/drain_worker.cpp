/*
 * Runs a blocking drain on a thread of its own, so that callers can wait for it with a deadline. A
 * caller takes a ticket by raising requests_, and the worker puts in served_ the highest ticket
 * its finished drain covers. One mutex guards the counters and flags, and is released while the
 * drain runs.
 */
#include "platform/serial/drain_worker.h"

#include <utility>

namespace px3 {

namespace {
// How often a stopping worker blocked in a drain is signalled again.
constexpr std::chrono::milliseconds kInterruptRepeat{20};
}  // namespace

DrainWorker::DrainWorker(Drain drain, Interrupt interrupt)
    : drain_(std::move(drain)), interrupt_(std::move(interrupt)) {
  // Started last, because Run uses the other members at once.
  worker_ = std::thread([this] { Run(); });
}

DrainWorker::~DrainWorker() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  requested_.notify_all();
  while (!exited_) {
    if (draining_) interrupt_(worker_);
    finished_.wait_for(lock, kInterruptRepeat);
  }
  lock.unlock();
  worker_.join();
}

bool DrainWorker::WaitDrained(std::chrono::microseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = ++requests_;
  requested_.notify_all();
  const bool drained = finished_.wait_until(lock, deadline, [&] { return served_ >= ticket; });
  gaveUp_ = !drained;
  return drained;
}

bool DrainWorker::stuck() const {
  std::lock_guard lock(mutex_);
  return gaveUp_ && served_ < requests_;
}

void DrainWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    requested_.wait(lock, [&] { return stopping_ || served_ < requests_; });
    if (stopping_) break;
    // Every request made so far was made before this drain starts.
    const std::uint64_t covers = requests_;
    draining_ = true;
    bool drained = false;
    while (!drained && !stopping_) {
      lock.unlock();
      drained = drain_();
      lock.lock();
    }
    draining_ = false;
    if (!drained) break;
    // Not requests_: if request 2 arrives while the drain for request 1 runs, served_ becomes 1
    // and the loop drains again.
    served_ = covers;
    finished_.notify_all();
  }
  exited_ = true;
  finished_.notify_all();
}

}  // namespace px3
