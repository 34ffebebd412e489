#pragma once
// A clock for tests: time advances only when the program waits, straight to
// the next scheduled event or deadline, so whole exchanges run in
// microseconds and always the same way.
#include <functional>
#include <map>
#include <vector>

#include "platform/clock.h"

namespace px3::testing {

class VirtualClock : public Clock {
 public:
  Ms Now() override { return now_; }
  bool WaitUntil(Ms deadline, const std::function<bool()>& ready) override;
  void Notify() override {}

  // Runs `event` when the clock reaches `when` (events at the same time run
  // in the order they were scheduled).
  void ScheduleAt(Ms when, std::function<void()> event);
  void ScheduleAfter(Ms delay, std::function<void()> event) { ScheduleAt(now_ + delay, std::move(event)); }

  // Called when a wait with no deadline finds nothing scheduled: the handler
  // makes something happen (a scripted key is typed) and returns true, or
  // returns false when it has nothing more.
  void AddIdleHandler(std::function<bool()> handler) { idleHandlers_.push_back(std::move(handler)); }
  // Called when a wait would last forever: nothing scheduled and no idle
  // handler with anything to do. Tests throw from it; by default it throws.
  void SetStallHandler(std::function<void()> handler) { stallHandler_ = std::move(handler); }

  // Total time spent waiting, for assertions on pacing.
  Ms elapsed() const { return now_; }

 private:
  bool RunIdleHandlers();

  Ms now_ = 0;
  long sequence_ = 0;
  std::multimap<std::pair<Ms, long>, std::function<void()>> events_;
  std::vector<std::function<bool()>> idleHandlers_;
  std::function<void()> stallHandler_;
};

}  // namespace px3::testing
