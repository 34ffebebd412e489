#pragma once
// The bodies of px3 fleet's verbs: the files of a fleet of sets from one
// template and a table, their programming on several ports at once, and
// where each set stands. The work is src/fleet's; here the arguments become
// its options and its results exit statuses.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_streams.h"
#include "cli/command_table.h"
#include "fleet/fleet_screen.h"
#include "fleet/new_fleet.h"
#include "platform/process/settings.h"

namespace px3::cli {

using FleetPrepareArgs = fleet::NewFleetOptions;

// 0 written, 1 a row failed (nothing written), 2 unreadable or not written.
int FleetPrepareCommand(const FleetPrepareArgs& args, CommandStreams streams);

// 0 every set programmed, 1 some are not (ports ended, or nothing to give
// them), 2 the fleet or a port unusable before anything started; a stop
// by a signal ends px3 by that signal. `journalServer` is the shared
// journal's connection string, or empty.
int FleetProgramCommand(const std::filesystem::path& folder, const std::vector<std::string>& ports,
                        const std::string& journalServer, const Settings& settings,
                        CommandStreams streams);

// 0 every set programmed, 1 otherwise, 2 unreadable. With a shared
// journal, the states come from the fleet's queue on the server.
int FleetStatusCommand(const std::filesystem::path& folder, const std::string& journalServer,
                       const Settings& settings, CommandStreams streams);

// Each verb as px3 fleet runs it, its arguments read (fleet.cpp has
// checked how many).
int RunFleetPrepare(const Invocation& call);
int RunFleetProgram(const Invocation& call);
int RunFleetStatus(const Invocation& call);
int RunFleetReport(const Invocation& call);

struct FleetReportArgs {
  std::filesystem::path folder;
  std::string output = "-";        // -o: the HTML page ("-": the standard output)
  std::string workbook = {};       // --xlsx: the workbook, or empty for none
  std::string journalServer = {};  // the shared journal, or empty
};

// The lot report of the fleet in `folder`, from its journal (or the shared
// one): 0 written, 2 the fleet, the journal or an output unusable.
int FleetReportCommand(const FleetReportArgs& args, const Settings& settings,
                       CommandStreams streams);

// The streams the fleet's screen draws on: the command's, and whether
// standard error is a terminal.
fleet::ScreenStreams ScreenOf(CommandStreams streams);

}  // namespace px3::cli
