// px3 fleet status DOSSIER: where each set of a fleet stands.
#include "cli/commands/fleet_commands.h"

#include "cli/journal_place.h"
#include "fleet/status_report.h"

namespace px3::cli {

// Shows where the sets of a fleet stand and makes the answer an exit status. RunFleetStatus takes
// the folder and the shared journal from the invocation, and FleetStatusCommand passes them with
// the backup folder to fleet::ShowFleetStatus.
int RunFleetStatus(const Invocation& call) {
  return FleetStatusCommand(call.args.positional[1], SharedJournal(call.args, call.settings),
                            call.settings, call.streams);
}

int FleetStatusCommand(const std::filesystem::path& folder, const std::string& journalServer,
                       const Settings& settings, CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  switch (fleet::ShowFleetStatus(
      {.folder = folder, .journalServer = journalServer, .backupDir = settings.backupDir},
      screen)) {
    case fleet::StatusShown::kAllProgrammed:
      return kSuccess;
    // A fleet read correctly but not finished has its own status, which lets a script tell it from
    // an unreadable one.
    case fleet::StatusShown::kNotAll:
      return kChecksFailed;
    case fleet::StatusShown::kUnreadable:
      break;
  }
  return kUnreadable;
}

}  // namespace px3::cli
