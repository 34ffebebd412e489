#include "platform/time/scaled_clock.h"

#include <algorithm>

namespace px3 {

ScaledClock::ScaledClock(Clock& base, int speed)
    : base_(base), speed_(std::max(speed, 1)), origin_(base.NowUs()) {}

Clock::Us ScaledClock::NowUs() { return origin_ + (base_.NowUs() - origin_) * speed_; }

Clock::Us ScaledClock::BaseTime(Us deadline) const {
  if (deadline == kForeverUs) return kForeverUs;
  const Us ahead = deadline - origin_;
  if (ahead <= 0) return origin_ + ahead;  // already past: as far past below
  return origin_ + ahead / speed_ + (ahead % speed_ > 0 ? 1 : 0);
}

bool ScaledClock::WaitUntil(Ms deadline, const std::function<bool()>& ready) {
  return WaitUntilUs(MsToUs(deadline), ready);
}

bool ScaledClock::WaitUntilUs(Us deadline, const std::function<bool()>& ready) {
  for (;;) {
    const Us taskAt = MsToUs(NextTaskTime());
    if (taskAt >= deadline) return base_.WaitUntilUs(BaseTime(deadline), ready);
    // A task of this clock falls due first: wait for it, run it, go on.
    if (base_.WaitUntilUs(BaseTime(taskAt), ready)) return true;
    RunDueTasks(Now());
  }
}

void ScaledClock::SleepUntilUs(Us deadline) { base_.SleepUntilUs(BaseTime(deadline)); }

}  // namespace px3
