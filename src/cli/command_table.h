#pragma once
// The table of px3's commands, as git lists its builtins: each line names a
// command's usage (which is also its help), its body, and what the body
// needs done around it. One dispatcher (command_line.cpp) applies the
// needs, so no command opens the set's line, watches signals or checks the
// shared journal by itself.
//
// Adding a command: one file in cli/commands/ with its usage (arguments,
// options, help texts, exit statuses) and its body, its two declarations in
// cli/commands/commands.h, one line in the table (command_table.cpp) with
// its needs. Its help, its options before the command's name, and the bash
// completion come from the table.
#include <functional>
#include <span>
#include <string_view>

#include "cli/arguments.h"
#include "cli/command_streams.h"
#include "cli/output_file.h"
#include "cli/set_line.h"
#include "platform/process/settings.h"

namespace px3::cli {

// What the dispatcher hands a command's body.
struct Invocation {
  const ParsedArguments& args;
  CommandStreams streams;
  const Settings& settings;
  SetLine* line = nullptr;                    // needs.setLine: the line to the set
  const TransferOptions* transfer = nullptr;  // needs.setLine: the transfer's options
  OutputFile* output = nullptr;               // needs.outputFirst, when the argument is given
};

// What a command needs done around its body.
struct CommandNeeds {
  // Talks to the set: the transfer options are read (--attente, --silence,
  // --serie, --port, --remplacer, --sans-sauvegarde), the signals watched
  // (Ctrl-C, SIGTERM and SIGHUP stop the exchange, then end px3 by that
  // signal), the line opened through the one device chooser (--port, else
  // PX3_SERIAL), and the conversation recorded in the journal of the
  // backups folder beside the command's first argument.
  bool setLine = false;
  // Writes files and has no wait at which to look at a signal: a stop ends
  // it at once, after the temporary of a save is removed.
  bool writesFiles = false;
  // Takes --journal: the shared journal's connection string (or
  // PX3_JOURNAL's) is checked before anything is done.
  bool journal = false;
  // Its first argument, when given, is an output (SORTIE) opened before the
  // set is touched: a FIFO waits for its reader while nothing is yet lost.
  bool outputFirst = false;
  // Cannot work without SHA-256 (a fleet's plan holds its files' hashes):
  // refused before anything is done when libcrypto cannot be loaded.
  bool digests = false;
};

using CommandBody = int (*)(const Invocation&);

struct Command {
  const CommandUsage& usage;
  CommandBody run;
  CommandNeeds needs = {};
};

// Every command, in the order px3 --help lists them.
std::span<const Command> Commands();

// The command of that name, or null.
const Command* CommandNamed(std::string_view name);

// Runs `work` as a command that writes files is run (see
// CommandNeeds::writesFiles).
int WithoutWaits(const std::function<int()>& work);

}  // namespace px3::cli
