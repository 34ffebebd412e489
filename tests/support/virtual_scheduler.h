#pragma once
// The simulated radio's scheduler on the virtual clock: its work runs as the
// clock's events. Work still pending when the scheduler shuts down is dropped.
#include <memory>

#include "sim/scheduler.h"
#include "virtual_clock.h"

namespace px3::testing {

class VirtualScheduler : public sim::Scheduler {
 public:
  explicit VirtualScheduler(VirtualClock& clock) : clock_(clock) {}
  Clock::Ms Now() override { return clock_.Now(); }
  Clock::Us NowUs() override { return clock_.NowUs(); }
  void ScheduleAt(Clock::Ms when, std::function<void()> task) override {
    ScheduleAtUs(Clock::MsToUs(when), std::move(task));
  }
  void ScheduleAtUs(Clock::Us when, std::function<void()> task) override {
    clock_.ScheduleAtUs(when, [alive = alive_, task = std::move(task)] {
      if (*alive) task();
    });
  }
  void Shutdown() override { *alive_ = false; }

 private:
  VirtualClock& clock_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace px3::testing
