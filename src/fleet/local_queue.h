#pragma once
// The queue of a fleet run on one bench: the book of its serials in memory,
// each serial's state taken from what the journal says of an earlier run.
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_queue.h"

namespace px3::fleet {

class LocalFleetQueue : public FleetQueue {
 public:
  // `serials` in the table's order, with what an earlier run left.
  LocalFleetQueue(const std::vector<std::string>& serials,
                  const std::map<std::string, SetState>& earlier = {});

  // The next serial to program, now in progress; nothing when every one is
  // programmed or on a port.
  std::optional<std::string> Take();
  Claim Take(const std::string& port) override;
  void Programmed(const std::string& serial);
  void Programmed(const std::string& serial, const std::string& /*port*/) override {
    Programmed(serial);
  }
  void Retry(const std::string& serial, const std::string& reason = {}) override;

  SetState StateOf(const std::string& serial) override;
  QueueCounts Counts() const override;
  bool AllProgrammed() const override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> order_;
  std::map<std::string, SetState> states_;
  std::deque<std::string> retries_;  // oldest failure first
};

}  // namespace px3::fleet
