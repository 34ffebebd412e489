/*
 * Runs events and due tasks inside the caller's own wait, moving the time forward to each in turn
 * and testing `ready` again after each one.
 */
#include "virtual_clock.h"

#include <stdexcept>

namespace px3::testing {

void VirtualClock::ScheduleAtUs(Us when, std::function<void()> event) {
  // A time already past becomes now; the sequence number orders equal times.
  events_.emplace(std::make_pair(std::max(when, nowUs_), sequence_++), std::move(event));
}

bool VirtualClock::RunIdleHandlers() {
  for (auto& handler : idleHandlers_)
    if (handler()) return true;
  return false;
}

bool VirtualClock::WaitUntilUs(Us deadline, const std::function<bool()>& ready) {
  for (;;) {
    if (ready()) return true;
    const Us eventAt = events_.empty() ? kForeverUs : events_.begin()->first.first;
    const Us taskAt = MsToUs(NextTaskTime());
    // The strict comparison lets an event at the same moment run before the task.
    if (taskAt != kForeverUs && taskAt <= deadline && taskAt < eventAt) {
      nowUs_ = std::max(nowUs_, taskAt);
      RunDueTasks(Now());
      continue;
    }
    if (!events_.empty() && eventAt <= deadline) {
      // Taken out before it runs, as the event may itself schedule others.
      auto node = events_.extract(events_.begin());
      nowUs_ = std::max(nowUs_, node.key().first);
      node.mapped()();
      continue;
    }
    if (deadline != kForeverUs) {
      nowUs_ = std::max(nowUs_, deadline);
      return ready();
    }
    if (RunIdleHandlers()) continue;
    if (stallHandler_) stallHandler_();
    throw std::logic_error("virtual clock: the program waits forever and nothing is scheduled");
  }
}

}  // namespace px3::testing
