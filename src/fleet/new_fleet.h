#pragma once
// A new fleet's folder from a template and a table: every file checked
// (fleet_prepare.h), then written with plan.toml (fleet_folder.h); a fleet
// shared between benches is written only where its server can take it,
// and put on that server.
#include <filesystem>
#include <string>

#include "fleet/fleet_screen.h"
#include "fleet/shared_queue.h"

namespace px3::fleet {

struct NewFleetOptions {
  std::filesystem::path templateFile;
  std::filesystem::path plan;
  std::filesystem::path folder;
  bool sharedIdentities = false;  // --doublons
  // The shared journal's connection string: the fleet is put on that
  // server, its queue shared between benches. Empty for one bench.
  std::string journalServer = {};
  int leaseSeconds = kDefaultLeaseSeconds;  // --bail
};

enum class NewFleet {
  kWritten,
  kRowRefused,   // a row of the table failed: nothing is written
  kNotWritten,   // a file unreadable, the folder or the server unusable (said)
};

NewFleet WriteNewFleet(const NewFleetOptions& options, FleetScreen& screen);

}  // namespace px3::fleet
