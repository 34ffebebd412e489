#pragma once
// A clock on real time for tests and benchmarks that run the link or the
// simulated radio with threads: waits sleep on a condition variable and
// Notify wakes them, from any thread.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/time/clock.h"

namespace px3::testing {

class SteadyClock : public Clock {
 public:
  Ms Now() override { return NowUs() / 1000; }
  Us NowUs() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 origin_)
        .count();
  }

  bool WaitUntil(Ms deadline, const std::function<bool()>& ready) override {
    return WaitUntilUs(MsToUs(deadline), ready);
  }
  bool WaitUntilUs(Us deadline, const std::function<bool()>& ready) override {
    std::unique_lock lock(mutex_);
    for (;;) {
      const std::uint64_t seen = generation_;
      lock.unlock();
      if (ready()) return true;
      if (deadline != kForeverUs && NowUs() >= deadline) return ready();
      const Us until = std::min(deadline, MsToUs(NextTaskTime()));
      lock.lock();
      if (generation_ != seen) continue;  // woken while `ready` ran
      if (until == kForeverUs) {
        wake_.wait(lock);
      } else {
        wake_.wait_until(lock, origin_ + std::chrono::microseconds(until));
      }
      lock.unlock();
      RunDueTasks(Now());
      lock.lock();
    }
  }

  void Notify() override {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    wake_.notify_all();
  }

 private:
  const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t generation_ = 0;
};

}  // namespace px3::testing
