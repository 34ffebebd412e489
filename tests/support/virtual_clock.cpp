#include "virtual_clock.h"

#include <stdexcept>

namespace px3::testing {

void VirtualClock::ScheduleAt(Ms when, std::function<void()> event) {
  events_.emplace(std::make_pair(std::max(when, now_), sequence_++), std::move(event));
}

bool VirtualClock::RunIdleHandlers() {
  for (auto& handler : idleHandlers_)
    if (handler()) return true;
  return false;
}

bool VirtualClock::WaitUntil(Ms deadline, const std::function<bool()>& ready) {
  for (;;) {
    if (ready()) return true;
    const Ms eventAt = events_.empty() ? kForever : events_.begin()->first.first;
    const Ms taskAt = NextTaskTime();
    if (taskAt != kForever && taskAt <= deadline && taskAt < eventAt) {
      now_ = std::max(now_, taskAt);
      RunDueTasks(now_);
      continue;
    }
    if (!events_.empty() && eventAt <= deadline) {
      auto node = events_.extract(events_.begin());
      now_ = std::max(now_, node.key().first);
      node.mapped()();
      continue;
    }
    if (deadline != kForever) {
      now_ = std::max(now_, deadline);
      return ready();
    }
    if (RunIdleHandlers()) continue;
    if (stallHandler_) stallHandler_();
    throw std::logic_error("virtual clock: the program waits forever and nothing is scheduled");
  }
}

}  // namespace px3::testing
