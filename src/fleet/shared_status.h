#pragma once
// Where each set of a shared fleet stands, as its queue on the server says:
// the state, the bench and port that hold or held it, since when.
#include <string>
#include <vector>

#include "fleet/fleet_queue.h"
#include "fleet/fleet_folder.h"

namespace px3::fleet {

struct SharedSetStatus {
  std::string serial = {};
  SetState state = SetState::kRemaining;  // kInProgress: claimed by a bench
  std::string bench = {};
  std::string port = {};
  std::string when = {};    // the last change, for a claim when it was taken (UTC, ISO 8601)
  std::string reason = {};  // à reprendre: why; programmé: a serial given twice
  // Claimed, but its bench stopped renewing the lease: it is given again at
  // the next claim (after a server start, not before a lease has passed).
  bool givenUp = false;
  std::string lastRenewed = {};  // a claim: when its bench last renewed it
};

struct SharedFleetStatus {
  bool registered = false;  // the fleet is on the server
  std::vector<SharedSetStatus> sets;  // in the table's order
};

// A set's state as the server's queue names it ("claimed": kInProgress).
SetState SharedStateFromCode(const std::string& code);

// Reads, never writes. Throws journal::JournalError.
SharedFleetStatus ReadSharedStatus(const std::string& conninfo, const Fleet& fleet);

}  // namespace px3::fleet
