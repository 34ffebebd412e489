#include "cli/set_line.h"

#include <csignal>
#include <ostream>

#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/option_values.h"
#include "cli/serial_number.h"
#include "fleet/queue_schema.h"
#include "journal/conversation_journal.h"
#include "journal/journal.h"
#include "journal/sqlite_journal.h"
#include "platform/process/signal_watch.h"
#include "platform/process/standard_streams.h"
#include "platform/time/real_clock.h"
#include "platform/time/scaled_clock.h"
#include "set/set_line.h"

namespace px3::cli {
namespace {

// Why the line could not be opened, said once, with how to choose another
// when the user named none.
std::string DeviceProblem(const set::OpenedLine& chosen, bool named) {
  std::string text = set::LineProblem(chosen);
  if (!named) text += " ; --port PORT ou PX3_SERIAL choisit le port (px3 ports les liste)";
  return text;
}

}  // namespace

std::optional<TransferOptions> TransferOptionsOf(const ParsedArguments& args,
                                                 const Settings& settings, CommandStreams streams) {
  TransferOptions options;
  options.progressOnTerminal = StandardErrorIsTerminal();
  for (auto [option, value] : {std::pair{"--attente", &options.connectTimeout},
                               std::pair{"--silence", &options.silenceLimit}}) {
    const auto ms = Seconds(args, option, streams);
    if (ms && *ms < 0) return std::nullopt;
    if (ms) *value = *ms;
  }
  options.replaceOutput = args.Has("--remplacer");
  if (const auto serial = args.Value("--serie")) {
    if (!IsSerialNumber(*serial)) {
      Say(streams.err, {.what = "--serie attend un numéro de 6 chiffres"});
      return std::nullopt;
    }
    options.serial = *serial;
  }
  if (const auto port = args.Value("--port"); port && port->empty()) {
    Say(streams.err, {.what = "--port attend un port série (px3 ports les liste) ou sim"});
    return std::nullopt;
  }
  // The backups, and the journal, go beside the command's file (FICHIER or
  // SORTIE); the standard stream's, or none, are the working folder's.
  options.backupFirst = !args.Has("--sans-sauvegarde");
  options.backupFolder = BackupFolderBeside(
      args.positional.empty() ? std::nullopt
                              : std::optional<std::filesystem::path>(args.positional[0]),
      settings);
  return options;
}

int WithSetLine(const ParsedArguments& args, const Settings& settings,
                const TransferOptions& options, CommandStreams streams,
                const std::function<int(SetLine&)>& work) {
  const std::optional<std::string> port = args.Value("--port");
  const std::string setting = port.value_or(settings.serial);
  int stoppedBy = 0;
  int status = kSuccess;
  {
    RealClock realClock;
    SignalWatch signals(realClock.notifyFd());
    // A simulated line as fast as PX3_SIM_SPEED says, its waits woken by
    // the signals all the same.
    const set::SimulatedSetting simulated = set::SimulatedSettingOf(settings);
    ScaledClock clock(realClock, set::LineSpeed(setting, simulated));
    const auto stopSignal = [&] {
      if (stoppedBy == 0) stoppedBy = signals.TakeStopSignal();
      if (stoppedBy == 0 && signals.TakeInterrupt()) stoppedBy = SIGINT;
      return stoppedBy;
    };
    set::OpenedLine chosen = set::OpenSetLine(setting.c_str(), clock, simulated);
    if (!chosen.settingProblem.empty()) {
      Say(streams.err, {.what = chosen.settingProblem});
      return kUnreadable;
    }
    journal::Journal journal(
        {.file = options.backupFolder / journal::kJournalFileName,
         .report = [&streams](const journal::JournalProblem& problem) {
           Say(streams.err, {.what = problem.Text()});
         },
         .server = SharedJournal(args, settings),
         .serverSteps = fleet::QueueSchemaSteps()},
        journal::RunSource(chosen.name, settings.bench));
    journal::ConversationJournal recorder(journal);
    recorder.SetSerial(options.serial);
    SetLine line{chosen.device.get(),
                 chosen.device ? std::string()
                               : DeviceProblem(chosen, !setting.empty()),
                 clock,
                 [&] {
                   // Ctrl-Z suspends the command as it would any other.
                   if (signals.TakeSuspend()) signals.SuspendProcess();
                   return stopSignal() != 0;
                 },
                 chosen.name,
                 &recorder};
    status = work(line);
    stopSignal();  // one that came after the last wait ends px3 all the same
    // A simulated set that could not keep its memory refused the change;
    // the reason is its file's.
    if (const std::string p = set::SimulatedStoreProblem(chosen.simulated); !p.empty())
      Say(streams.err, {.what = p});
  }
  if (stoppedBy == 0) return status;
  streams.out.flush();
  streams.err.flush();
  return EndBySignal(stoppedBy);
}

}  // namespace px3::cli
