#pragma once
// The bodies of the commands that talk to the radio set: read, verify,
// program and factory. Each connects first, waiting a limited time for the
// set, and says on the message stream what it is doing and, when stopped or
// failed, what state the set may be in. The conversations themselves are
// set/'s; the line is the dispatcher's (cli/set_line.h).
#include <filesystem>

#include "cli/command_streams.h"
#include "cli/output_file.h"
#include "cli/set_line.h"

namespace px3::cli {

int ReadCommand(SetLine& line, OutputFile& out, const TransferOptions& options,
                CommandStreams streams);
int VerifyCommand(SetLine& line, const std::filesystem::path& file,
                  const TransferOptions& options, CommandStreams streams);
int ProgramCommand(SetLine& line, const std::filesystem::path& file,
                   const TransferOptions& options, CommandStreams streams);
// `out` is null when the read that follows is kept nowhere.
int FactoryCommand(SetLine& line, OutputFile* out, const TransferOptions& options,
                   CommandStreams streams);

}  // namespace px3::cli
