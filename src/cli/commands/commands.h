#pragma once
// Each command of px3, one file of cli/commands/ each: its usage (the
// arguments, options, help texts and exit statuses its help prints) and
// the body the table's dispatcher runs.
#include "cli/arguments.h"
#include "cli/command_table.h"

namespace px3::cli {

const CommandUsage& CheckUsage();
int RunCheck(const Invocation& call);
const CommandUsage& PrintUsage();
int RunPrint(const Invocation& call);
const CommandUsage& DiffUsage();
int RunDiff(const Invocation& call);
const CommandUsage& ExportUsage();
int RunExport(const Invocation& call);
const CommandUsage& ImportUsage();
int RunImport(const Invocation& call);
const CommandUsage& GetUsage();
int RunGet(const Invocation& call);
const CommandUsage& SetUsage();
int RunSet(const Invocation& call);
const CommandUsage& ChannelsUsage();
int RunChannels(const Invocation& call);
const CommandUsage& ReadUsage();
int RunRead(const Invocation& call);
const CommandUsage& ProgramUsage();
int RunProgram(const Invocation& call);
const CommandUsage& VerifyUsage();
int RunVerify(const Invocation& call);
const CommandUsage& FactoryUsage();
int RunFactory(const Invocation& call);
const CommandUsage& JournalUsage();
int RunJournal(const Invocation& call);
const CommandUsage& FleetUsage();
int RunFleet(const Invocation& call);
const CommandUsage& InitUsage();
int RunInit(const Invocation& call);
const CommandUsage& PortsUsage();
int RunPorts(const Invocation& call);
const CommandUsage& BoardUsage();
int RunBoard(const Invocation& call);

}  // namespace px3::cli
