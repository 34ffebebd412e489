// px3 fleet program DOSSIER --port P ...: the fleet's sets programmed on
// several ports at once.
#include "cli/commands/fleet_commands.h"

#include "cli/journal_place.h"
#include "cli/shipped_data.h"
#include "fleet/fleet_program.h"
#include "platform/process/signal_watch.h"

namespace px3::cli {

// Programs the sets of a fleet on the given ports and turns the way the run ended into an exit
// status. RunFleetProgram gathers the folder, the ports and the shared journal from the
// invocation; FleetProgramCommand adds the factory image and the settings, then leaves the run to
// fleet::ProgramFleet.
int RunFleetProgram(const Invocation& call) {
  return FleetProgramCommand(call.args.positional[1], call.args.Values("--port"),
                             SharedJournal(call.args, call.settings), call.settings, call.streams);
}

int FleetProgramCommand(const std::filesystem::path& folder, const std::vector<std::string>& ports,
                        const std::string& journalServer, const Settings& settings,
                        CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  const auto factory = ShippedFactoryImage(streams);
  if (!factory) return kUnreadable;
  const fleet::ProgramEnd end =
      fleet::ProgramFleet({.folder = folder,
                           .ports = ports,
                           .journalServer = journalServer,
                           .backupDir = settings.backupDir,
                           .bench = settings.bench,
                           .simulated = set::SimulatedSettingOf(settings),
                           .factory = *factory},
                          screen);
  // Tested before the result, so a run stopped by a signal ends by that signal even if it also
  // carries a result.
  if (end.stopSignal != 0) return EndBySignal(end.stopSignal);
  switch (end.result) {
    case fleet::ProgramEnd::kAllProgrammed:
      return kSuccess;
    case fleet::ProgramEnd::kNotAll:
      return kChecksFailed;
    // Leaves the switch for the final return, which gives kUnreadable.
    case fleet::ProgramEnd::kUnusable:
      break;
  }
  return kUnreadable;
}

}  // namespace px3::cli
