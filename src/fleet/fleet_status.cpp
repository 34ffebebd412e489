/*
 * Derives where the sets of a fleet stand by matching journal records to them by serial.
 * FleetStatus relies on the records coming newest first: the first programming or verification
 * found for a serial settles its state. StatesOf then reduces the result to a map by serial, and
 * StateText gives the French words.
 */
#include "fleet/fleet_status.h"

#include <filesystem>

namespace px3::fleet {

std::vector<SetStatus> FleetStatus(const Fleet& fleet,
                                   const std::vector<journal::JournalRecord>& records) {
  std::vector<SetStatus> statuses;
  for (const FleetSet& set : fleet.sets) {
    SetStatus status{.serial = set.serial};
    for (const journal::JournalRecord& record : records) {
      if (record.serial != set.serial) continue;
      if (record.operation != journal::Operation::kProgram &&
          record.operation != journal::Operation::kVerify)
        continue;
      // Only the file name is compared, so the folder the record was made from does not matter.
      const bool ownFile = std::filesystem::path(record.file).filename() == set.file;
      if (record.operation == journal::Operation::kVerify && ownFile &&
          record.outcome == journal::Outcome::kSucceeded) {
        status.state = SetState::kProgrammed;
        status.when = record.ended;
      } else {
        // A successful programming lands here too: without a later verification the set is not
        // counted as done.
        status.state = SetState::kRetry;
        status.reason = journal::OutcomeWithReason(record);
      }
      status.device = record.device;
      break;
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
