#include "fleet/local_queue.h"

#include <algorithm>

namespace px3::fleet {

LocalFleetQueue::LocalFleetQueue(const std::vector<std::string>& serials,
                                 const std::map<std::string, SetState>& earlier)
    : order_(serials) {
  states_.reserve(serials.size());
  for (const std::string& serial : serials) {
    const auto at = earlier.find(serial);
    SetState state = at == earlier.end() ? SetState::kRemaining : at->second;
    if (state == SetState::kInProgress) state = SetState::kRetry;
    Set(serial, state);
    if (state == SetState::kRetry) retries_.push_back(serial);
  }
}

void LocalFleetQueue::Set(const std::string& serial, SetState state) {
  const auto [at, fresh] = states_.emplace(serial, state);
  if (!fresh) {
    if (at->second == SetState::kProgrammed) --programmed_;
    if (at->second == SetState::kRetry) --retry_;
    at->second = state;
  }
  if (state == SetState::kProgrammed) ++programmed_;
  if (state == SetState::kRetry) ++retry_;
}

std::optional<std::string> LocalFleetQueue::Take() {
  std::lock_guard lock(mutex_);
  if (!retries_.empty()) {
    std::string serial = retries_.front();
    retries_.pop_front();
    Set(serial, SetState::kInProgress);
    return serial;
  }
  // A serial before `next_` was taken already: it is never "restant" again.
  for (; next_ < order_.size(); ++next_) {
    const std::string& serial = order_[next_];
    if (states_[serial] == SetState::kRemaining) {
      Set(serial, SetState::kInProgress);
      return order_[next_++];
    }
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
  Set(serial, SetState::kProgrammed);
  retries_.erase(std::remove(retries_.begin(), retries_.end(), serial), retries_.end());
}

void LocalFleetQueue::Retry(const std::string& serial, const std::string& /*reason*/) {
  std::lock_guard lock(mutex_);
  if (const auto at = states_.find(serial); at != states_.end() && at->second == SetState::kRetry)
    return;
  Set(serial, SetState::kRetry);
  retries_.push_back(serial);
}

SetState LocalFleetQueue::StateOf(const std::string& serial) {
  std::lock_guard lock(mutex_);
  const auto at = states_.find(serial);
  return at == states_.end() ? SetState::kRemaining : at->second;
}

QueueCounts LocalFleetQueue::Counts() const {
  std::lock_guard lock(mutex_);
  return {.programmed = programmed_,
          .retry = retry_,
          .remaining = static_cast<int>(states_.size()) - programmed_ - retry_};
}

bool LocalFleetQueue::AllProgrammed() const {
  std::lock_guard lock(mutex_);
  return programmed_ == static_cast<int>(states_.size());
}

}  // namespace px3::fleet
