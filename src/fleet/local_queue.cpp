#include "fleet/local_queue.h"

#include <algorithm>

namespace px3::fleet {

LocalFleetQueue::LocalFleetQueue(const std::vector<std::string>& serials,
                     const std::map<std::string, SetState>& earlier)
    : order_(serials) {
  for (const std::string& serial : serials) {
    const auto at = earlier.find(serial);
    SetState state = at == earlier.end() ? SetState::kRemaining : at->second;
    if (state == SetState::kInProgress) state = SetState::kRetry;
    states_[serial] = state;
    if (state == SetState::kRetry) retries_.push_back(serial);
  }
}

std::optional<std::string> LocalFleetQueue::Take() {
  std::lock_guard lock(mutex_);
  if (!retries_.empty()) {
    std::string serial = retries_.front();
    retries_.pop_front();
    states_[serial] = SetState::kInProgress;
    return serial;
  }
  for (const std::string& serial : order_)
    if (states_[serial] == SetState::kRemaining) {
      states_[serial] = SetState::kInProgress;
      return serial;
    }
  return std::nullopt;
}

Claim LocalFleetQueue::Take(const std::string& /*port*/) {
  if (std::optional<std::string> serial = Take())
    return {.kind = Claim::Kind::kGiven, .serial = std::move(*serial)};
  return {.kind = AllProgrammed() ? Claim::Kind::kAllDone : Claim::Kind::kNoneLeft};
}

void LocalFleetQueue::Programmed(const std::string& serial) {
  std::lock_guard lock(mutex_);
  states_[serial] = SetState::kProgrammed;
  retries_.erase(std::remove(retries_.begin(), retries_.end(), serial), retries_.end());
}

void LocalFleetQueue::Retry(const std::string& serial, const std::string& /*reason*/) {
  std::lock_guard lock(mutex_);
  if (states_[serial] == SetState::kRetry) return;
  states_[serial] = SetState::kRetry;
  retries_.push_back(serial);
}

SetState LocalFleetQueue::StateOf(const std::string& serial) {
  std::lock_guard lock(mutex_);
  const auto at = states_.find(serial);
  return at == states_.end() ? SetState::kRemaining : at->second;
}

QueueCounts LocalFleetQueue::Counts() const {
  std::lock_guard lock(mutex_);
  QueueCounts counts;
  for (const auto& [serial, state] : states_) {
    if (state == SetState::kProgrammed) ++counts.programmed;
    else if (state == SetState::kRetry) ++counts.retry;
    else ++counts.remaining;
  }
  return counts;
}

bool LocalFleetQueue::AllProgrammed() const {
  std::lock_guard lock(mutex_);
  return std::all_of(states_.begin(), states_.end(),
                     [](const auto& entry) { return entry.second == SetState::kProgrammed; });
}

}  // namespace px3::fleet
