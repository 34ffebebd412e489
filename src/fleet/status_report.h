#pragma once
// Where each set of a fleet stands, one line a set and the summary: from
// the fleet's queue on the shared journal's server once the fleet is there,
// from the journal (this bench's, or the shared one) otherwise.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fleet/fleet_screen.h"
#include "fleet/fleet_status.h"
#include "fleet/shared_status.h"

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

// One line a set ("SERIE  programmé le … sur …"), from the journal or from the
// fleet's queue on the server; returns the counts. Bench and port names,
// reasons and serials come from other machines and files: their control
// characters are written as '?'.
QueueCounts WriteStatusLines(const std::vector<SetStatus>& statuses, std::ostream& out);
QueueCounts WriteSharedStatusLines(const SharedFleetStatus& status, std::ostream& out);

StatusShown ShowFleetStatus(const StatusOptions& options, FleetScreen& screen);

}  // namespace px3::fleet
