/*
 * Holds the fixed list of px3's commands, finds one by name, and runs file-writing work under a
 * signal watch. Lookup and dispatch share the same entries, so a pointer to one can be passed
 * around freely.
 */
#include "cli/command_table.h"

#include <array>

#include "cli/commands/commands.h"
#include "platform/process/signal_watch.h"

namespace px3::cli {

std::span<const Command> Commands() {
  // Built on the first call and kept until the program ends, which keeps the returned span valid.
  // Each entry holds its usage by reference, so a usage function must return an object that lasts
  // as long.
  static const std::array kCommands = {
      Command{CheckUsage(), RunCheck, {.writesFiles = true}},
      Command{PrintUsage(), RunPrint, {.writesFiles = true}},
      Command{DiffUsage(), RunDiff, {.writesFiles = true}},
      Command{ExportUsage(), RunExport, {.writesFiles = true}},
      Command{ImportUsage(), RunImport, {.writesFiles = true}},
      Command{GetUsage(), RunGet, {.writesFiles = true}},
      Command{SetUsage(), RunSet, {.writesFiles = true}},
      Command{ChannelsUsage(), RunChannels, {.writesFiles = true}},
      Command{ReadUsage(), RunRead, {.setLine = true, .journal = true, .outputFirst = true}},
      Command{ProgramUsage(), RunProgram, {.setLine = true, .journal = true}},
      Command{VerifyUsage(), RunVerify, {.setLine = true, .journal = true}},
      Command{FactoryUsage(), RunFactory, {.setLine = true, .journal = true, .outputFirst = true}},
      Command{JournalUsage(), RunJournal, {.journal = true}},
      // Each of its verbs has needs of its own: fleet.cpp applies them.
      Command{FleetUsage(), RunFleet, {.journal = true, .digests = true}},
      Command{InitUsage(), RunInit, {.writesFiles = true}},
      Command{PortsUsage(), RunPorts},
      Command{BoardUsage(), RunBoard, {.journal = true}},
  };
  return kCommands;
}

const Command* CommandNamed(std::string_view name) {
  // The loop variable must stay a reference: the address returned is that of the table's entry,
  // and a copy's would dangle.
  for (const Command& c : Commands())
    if (c.usage.name == name) return &c;
  return nullptr;
}

int WithoutWaits(const std::function<int()>& work) {
  // Named so that the watch lasts until work has returned.
  SignalWatch signals(-1, {.recordStops = false});
  return work();
}

}  // namespace px3::cli
