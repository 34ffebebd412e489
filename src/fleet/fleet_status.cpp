/*
 * Works out where each set of a fleet stands from journal records alone. FleetStatus first picks
 * one deciding record per serial, then walks the fleet's sets and turns that record into a state,
 * so the result has one entry per set, in the fleet's order. StatesOf reduces that list to serial
 * and state.
 */
#include "fleet/fleet_status.h"

#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace px3::fleet {

std::vector<SetStatus> FleetStatus(const Fleet& fleet,
                                   const std::vector<journal::JournalRecord>& records) {
  // Each serial's newest programming or verification, in one pass.
  std::unordered_map<std::string_view, const journal::JournalRecord*> newest;
  newest.reserve(fleet.sets.size());
  // emplace leaves a serial already present alone, so the first record met, the newest, wins. Keys
  // and pointers look into `records`, which must outlive the map.
  for (const journal::JournalRecord& record : records)
    if ((record.operation == journal::Operation::kProgram ||
         record.operation == journal::Operation::kVerify) &&
        fleet.Find(record.serial) != nullptr)
      newest.emplace(record.serial, &record);
  std::vector<SetStatus> statuses;
  statuses.reserve(fleet.sets.size());
  for (const FleetSet& set : fleet.sets) {
    SetStatus status{.serial = set.serial};
    if (const auto at = newest.find(set.serial); at != newest.end()) {
      const journal::JournalRecord& record = *at->second;
      // Only the last part of the recorded path counts: "lot/a.PX3" matches a set whose file is
      // "a.PX3".
      const bool ownFile = std::filesystem::path(record.file).filename() == set.file;
      if (record.operation == journal::Operation::kVerify && ownFile &&
          record.outcome == journal::Outcome::kSucceeded) {
        status.state = SetState::kProgrammed;
        status.when = record.ended;
      } else {
        // A programming that succeeded lands here too, until a verification follows it.
        status.state = SetState::kRetry;
        status.reason = journal::OutcomeWithReason(record);
      }
      status.device = record.device;
    }
    statuses.push_back(std::move(status));
  }
  return statuses;
}

std::map<std::string, SetState> StatesOf(const std::vector<SetStatus>& statuses) {
  std::map<std::string, SetState> states;
  for (const SetStatus& status : statuses) states[status.serial] = status.state;
  return states;
}

std::string_view StateText(SetState state) {
  switch (state) {
    case SetState::kRemaining:
      return "restant";
    case SetState::kInProgress:
      return "en cours";
    case SetState::kRetry:
      return "à reprendre";
    case SetState::kProgrammed:
      return "programmé";
  }
  return {};
}

}  // namespace px3::fleet
