#pragma once
// A clock for tests: time advances only when the program waits, straight to
// the next scheduled event or deadline, so whole exchanges run in
// microseconds and always the same way. It counts microseconds; events and
// deadlines may be given in either unit.
#include <functional>
#include <map>
#include <vector>

#include "platform/time/clock.h"

namespace px3::testing {

class VirtualClock : public Clock {
 public:
  Ms Now() override { return nowUs_ / 1000; }
  Us NowUs() override { return nowUs_; }
  bool WaitUntil(Ms deadline, const std::function<bool()>& ready) override {
    return WaitUntilUs(MsToUs(deadline), ready);
  }
  bool WaitUntilUs(Us deadline, const std::function<bool()>& ready) override;
  void Notify() override {}

  // Runs `event` when the clock reaches `when` (events at the same time run
  // in the order they were scheduled).
  void ScheduleAt(Ms when, std::function<void()> event) { ScheduleAtUs(MsToUs(when), std::move(event)); }
  void ScheduleAfter(Ms delay, std::function<void()> event) {
    ScheduleAtUs(nowUs_ + delay * 1000, std::move(event));
  }
  void ScheduleAtUs(Us when, std::function<void()> event);

  // Called when a wait with no deadline finds nothing scheduled: the handler
  // makes something happen (a scripted key is typed) and returns true, or
  // returns false when it has nothing more.
  void AddIdleHandler(std::function<bool()> handler) { idleHandlers_.push_back(std::move(handler)); }
  // Called when a wait would last forever: nothing scheduled and no idle
  // handler with anything to do. Tests throw from it; by default it throws.
  void SetStallHandler(std::function<void()> handler) { stallHandler_ = std::move(handler); }

  // Total time spent waiting, for assertions on pacing.
  Ms elapsed() const { return nowUs_ / 1000; }

 private:
  bool RunIdleHandlers();

  Us nowUs_ = 0;
  long sequence_ = 0;
  std::multimap<std::pair<Us, long>, std::function<void()>> events_;
  std::vector<std::function<bool()>> idleHandlers_;
  std::function<void()> stallHandler_;
};

}  // namespace px3::testing
