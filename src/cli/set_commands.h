#pragma once
// The commands that talk to the radio set: read, verify, program and
// factory. Each connects first, waiting a limited time for the set, and says
// on the message stream what it is doing and, when stopped or failed, what
// state the set may be in. The conversations themselves are set/'s.
#include <filesystem>
#include <functional>
#include <optional>

#include "cli/command_line.h"
#include "cli/output_file.h"
#include "platform/time/clock.h"
#include "platform/serial/serial_device.h"
#include "set/conversation_observer.h"

namespace px3::cli {

// The line to the set, as the command's environment opened it.
struct SetLine {
  SerialDevice* device;  // null when it could not be opened
  std::string problem;   // then why, in French
  Clock& clock;
  std::function<bool()> stopRequested;
  std::string deviceName = {};                   // as the setting named it ("sim": the simulated set)
  set::ConversationObserver* observer = nullptr;  // told of every operation
};

struct TransferOptions {
  Clock::Ms connectTimeout = 60'000;
  // A transfer fails after this long without a byte from the set.
  Clock::Ms silenceLimit = 30'000;
  bool progressOnTerminal = false;          // the message stream is a terminal: a bar
  bool backupFirst = true;                  // program, factory: read the set into a backup first
  std::filesystem::path backupFolder;       // program, factory: where backups go
  bool replaceOutput = false;               // read, factory: OUT may replace a file
  std::function<std::time_t()> now = [] { return std::time(nullptr); };
  std::string serial = {};  // --serie: the set's serial number, for the journal
};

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
