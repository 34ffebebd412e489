// px3 fleet prepare MODELE PLAN.csv -o DOSSIER: a checked file for each set
// of the table, in the fleet's folder.
#include "cli/commands/fleet_commands.h"

#include <csignal>

#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/option_values.h"
#include "cli/shipped_data.h"
#include "fleet/new_fleet.h"
#include "fleet/shared_queue.h"
#include "platform/process/signal_watch.h"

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
  // Rows equal to what new sets hold are found against the factory file
  // px3 ships.
  const auto factory = ShippedFactoryImage(call.streams);
  if (!factory) return kUnreadable;
  return FleetPrepareCommand(
      {.templateFile = args.positional[1],
       .plan = args.positional[2],
       .folder = *args.Value("--sortie"),
       .sharedIdentities = args.Has("--doublons"),
       .journalServer = server,
       .leaseSeconds = lease ? static_cast<int>(*lease / 1000) : fleet::kDefaultLeaseSeconds,
       .factory = *factory,
       .factoryRows = args.Has("--usine")},
      call.streams);
}

int FleetPrepareCommand(FleetPrepareArgs args, CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  // The folder being written is removed on a stop; what a fatal signal or
  // SIGKILL leaves, the next preparation removes.
  SignalWatch signals(-1);
  args.stopSignal = [&signals] {
    const int stop = signals.TakeStopSignal();
    return stop != 0 ? stop : signals.TakeInterrupt() ? SIGINT : 0;
  };
  const fleet::NewFleetEnd end = fleet::WriteNewFleet(args, screen);
  switch (end.result) {
    case fleet::NewFleet::kWritten:
      return kSuccess;
    case fleet::NewFleet::kRowRefused:
      return kChecksFailed;
    case fleet::NewFleet::kStopped:
      return EndBySignal(end.stopSignal);
    case fleet::NewFleet::kNotWritten:
      break;
  }
  return kUnreadable;
}

}  // namespace px3::cli
