#pragma once
// Where each set of a fleet stands, one line a set and the summary: from
// the fleet's queue on the shared journal's server once the fleet is there,
// from the journal (this bench's, or the shared one) otherwise.
#include <filesystem>
#include <string>

#include "fleet/fleet_screen.h"

namespace px3::fleet {

struct StatusOptions {
  std::filesystem::path folder;
  std::string journalServer = {};  // the shared journal; empty for this bench's
  std::string backupDir = {};      // PX3_BACKUP_DIR; empty: sauvegardes/ of the folder
};

enum class StatusShown {
  kAllProgrammed,
  kNotAll,
  kUnreadable,  // the fleet, its journal or its server (said)
};

StatusShown ShowFleetStatus(const StatusOptions& options, FleetScreen& screen);

}  // namespace px3::fleet
