#pragma once
// The line to the set as the dispatcher opens it for a command that talks
// to the set, and the options every such command takes.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/command_streams.h"
#include "platform/process/settings.h"
#include "platform/serial/serial_device.h"
#include "platform/time/clock.h"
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

// The options every transfer takes: the time allowed for the connection,
// the silence of the set that fails a transfer, the set's serial number,
// the port, whether a backup is made first and where. Nothing (said) when
// one is wrong.
std::optional<TransferOptions> TransferOptionsOf(const ParsedArguments& args,
                                                 const Settings& settings, CommandStreams streams);

// Runs `work` on the line --port names, or else PX3_SERIAL, on the real
// clock (sped up for a simulated line as PX3_SIM_SPEED says). Ctrl-C,
// SIGTERM and SIGHUP end the exchange as Esc does on the screens; once the
// line is given back and the handlers put back, px3 ends by that signal, so
// that a shell loop over several sets stops too. The signals are watched
// before the line is opened. The simulated set makes the
// faults of PX3_SIM_FAULTS, as for the screens; a setting of the simulated
// sets not understood ends the command before anything is done.
//
// The conversation is recorded in the journal of the options' backups
// folder; a journal that cannot be written is said in one line, and the
// work goes on. A simulated set that could not keep its memory says why at
// the end.
int WithSetLine(const ParsedArguments& args, const Settings& settings,
                const TransferOptions& options, CommandStreams streams,
                const std::function<int(SetLine&)>& work);

}  // namespace px3::cli
