#include "cli/fleet_commands.h"

#include "fleet/fleet_program.h"
#include "fleet/fleet_screen.h"
#include "fleet/status_report.h"
#include "platform/process/signal_watch.h"
#include "platform/process/standard_streams.h"

namespace px3::cli {
namespace {

fleet::ScreenStreams ScreenOf(CommandStreams streams) {
  return {.out = streams.out,
          .err = streams.err,
          .rawErr = streams.rawErr,
          .terminal = StandardErrorIsTerminal()};
}

}  // namespace

int FleetPrepareCommand(const FleetPrepareArgs& args, CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  switch (fleet::WriteNewFleet(args, screen)) {
    case fleet::NewFleet::kWritten:
      return kSuccess;
    case fleet::NewFleet::kRowRefused:
      return kChecksFailed;
    case fleet::NewFleet::kNotWritten:
      break;
  }
  return kUnreadable;
}

int FleetStatusCommand(const std::filesystem::path& folder, const std::string& journalServer,
                       const Settings& settings, CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  switch (fleet::ShowFleetStatus(
      {.folder = folder, .journalServer = journalServer, .backupDir = settings.backupDir},
      screen)) {
    case fleet::StatusShown::kAllProgrammed:
      return kSuccess;
    case fleet::StatusShown::kNotAll:
      return kChecksFailed;
    case fleet::StatusShown::kUnreadable:
      break;
  }
  return kUnreadable;
}

int FleetProgramCommand(const std::filesystem::path& folder, const std::vector<std::string>& ports,
                        const std::string& journalServer, const Settings& settings,
                        CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  const fleet::ProgramEnd end =
      fleet::ProgramFleet({.folder = folder,
                           .ports = ports,
                           .journalServer = journalServer,
                           .backupDir = settings.backupDir,
                           .bench = settings.bench,
                           .simulated = {.faults = settings.simFaults, .ports = settings.simPorts}},
                          screen);
  if (end.stopSignal != 0) return EndBySignal(end.stopSignal);
  switch (end.result) {
    case fleet::ProgramEnd::kAllProgrammed:
      return kSuccess;
    case fleet::ProgramEnd::kNotAll:
      return kChecksFailed;
    case fleet::ProgramEnd::kUnusable:
      break;
  }
  return kUnreadable;
}

}  // namespace px3::cli
