// px3 fleet prepare MODELE PLAN.csv -o DOSSIER: a checked file for each set
// of the table, in the fleet's folder.
#include "cli/commands/fleet_commands.h"

#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/option_values.h"
#include "fleet/new_fleet.h"
#include "fleet/shared_queue.h"

namespace px3::cli {

int RunFleetPrepare(const Invocation& call) {
  const ParsedArguments& args = call.args;
  const auto lease = Seconds(args, "--bail", call.streams);
  if (lease && *lease < 0) return kUnreadable;
  const std::string server = SharedJournal(args, call.settings);
  if (lease && server.empty()) {
    Say(call.streams.err,
        {.command = "fleet prepare",
         .what = "--bail ne sert qu'à un lot partagé (--journal URL ou PX3_JOURNAL)"});
    return kUnreadable;
  }
  // Writes the fleet's files, as the commands that write files do.
  return WithoutWaits([&] {
    return FleetPrepareCommand(
        {.templateFile = args.positional[1],
         .plan = args.positional[2],
         .folder = *args.Value("--sortie"),
         .sharedIdentities = args.Has("--doublons"),
         .journalServer = server,
         .leaseSeconds = lease ? static_cast<int>(*lease / 1000) : fleet::kDefaultLeaseSeconds},
        call.streams);
  });
}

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

}  // namespace px3::cli
