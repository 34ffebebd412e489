#pragma once
// Where each set of a fleet stands, from the journal: "programmé" once its
// latest programming or verification is a verification of its own file
// that found the set holding it, "à reprendre" when that latest record is
// anything else, "restant" when the journal has none.
#include <map>
#include <string>
#include <vector>

#include "fleet/fleet_queue.h"
#include "fleet/fleet_folder.h"
#include "journal/journal_record.h"

namespace px3::fleet {

struct SetStatus {
  std::string serial = {};
  SetState state = SetState::kRemaining;  // never kInProgress
  std::string when = {};    // programmé: the verification's end (UTC, ISO 8601)
  std::string device = {};  // programmé: the port; à reprendre: where it failed
  std::string reason = {};  // à reprendre: the outcome of that record, with its reason
};

// `records` newest first, as the journal lists them.
std::vector<SetStatus> FleetStatus(const Fleet& fleet,
                                   const std::vector<journal::JournalRecord>& records);

// The states a new run starts from.
std::map<std::string, SetState> StatesOf(const std::vector<SetStatus>& statuses);

// "programmé", "à reprendre", "restant" ("en cours" on a port).
std::string_view StateText(SetState state);

}  // namespace px3::fleet
