#pragma once
// The sub-commands of px3 for batch work from a script. px3 given no
// argument runs the full-screen program; given one, it runs the command it
// names and returns its exit status. Messages are in French, like the
// screens.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_streams.h"
#include "platform/process/settings.h"

namespace px3::cli {

// What a command line asks for, read without running anything.
struct CommandLineRequest {
  enum Kind {
    kUsage,        // px3 --help: the list of the commands
    kVersion,      // px3 --version
    kCommandHelp,  // px3 COMMANDE --help
    kCommand,      // a command to run with its arguments
    kRefused,      // a command line that says nothing px3 can do
  };
  Kind kind = kRefused;
  std::string command;        // the command named, for kCommandHelp, kCommand, and kRefused
                              // when it names one
  ParsedArguments arguments;  // kCommand: as the command's table reads them
  std::string problem;        // kRefused: why, French, without "px3 COMMANDE : "
};

// The commands' options may come before the command's name (px3 --port sim
// read -); `args` are those after the program name.
CommandLineRequest ReadCommandLine(std::vector<std::string> args);
// The table of a command, or null for a name no command has.
const CommandUsage* CommandUsageOf(std::string_view name);

// `args` are the arguments after the program name (at least one);
// `settings` those of the environment. A failure to write `out` is
// reported, with its reason, and ends with kUnreadable.
int RunCommandLine(const std::vector<std::string>& args, CommandStreams streams,
                   const Settings& settings = {});

}  // namespace px3::cli
