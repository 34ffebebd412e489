#include "cli/set_commands.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/config_loading.h"
#include "cli/progress_line.h"
#include "files/read_copies.h"
#include "image/config_file.h"
#include "set/conversation.h"

namespace px3::cli {
namespace {

std::string_view StateText(set::SetHolds holds) {
  switch (holds) {
    case set::SetHolds::kUntouched:
      return "le poste n'a pas été modifié";
    case set::SetHolds::kPartlyProgrammed:
      return "le poste est peut-être programmé en partie : reprogrammez-le avant de "
             "l'utiliser";
    case set::SetHolds::kProgrammedNotConfirmed:
      return "le poste a reçu toute la programmation sans en confirmer la fin : "
             "vérifiez-le (px3 verify)";
    case set::SetHolds::kProgrammed:
      return "le poste est programmé, mais n'a pas été vérifié (px3 verify)";
    case set::SetHolds::kFactoryRequested:
      return "le poste a peut-être repris sa programmation d'usine : relisez-le "
             "(px3 read)";
    case set::SetHolds::kFactoryRestored:
      return "le poste a repris sa programmation d'usine : relisez-le (px3 read)";
  }
  return {};
}

// What to look at when the set does not answer.
constexpr std::string_view kSilentSetAdvice =
    "Vérifiez le câble, que le poste a été éteint puis rallumé en composant sa clef "
    "d'accès, et le port (--port PORT ; px3 ports les liste).";

// Reports an operation that did not end well, saying what the set holds;
// kSuccess when it ended well.
int Report(const set::Outcome& outcome, set::SetHolds holds, const TransferOptions& options,
           CommandStreams streams, std::string_view deviceName = {}) {
  std::string text;
  switch (outcome.result) {
    case set::Result::kDone:
      return kSuccess;
    case set::Result::kTimedOut:
      text = "px3 : le poste n'a pas répondu en " + std::to_string(options.connectTimeout / 1000) +
             " s";
      if (!deviceName.empty()) text += " sur " + std::string(deviceName);
      text += " ; " + std::string(StateText(holds)) + ". " + std::string(kSilentSetAdvice);
      break;
    case set::Result::kStopped:
      text = "px3 : abandon dans la liaison ; " + std::string(StateText(holds));
      break;
    case set::Result::kFailed:
      text = "px3 : échec dans la liaison ; " + std::string(StateText(holds));
      break;
  }
  streams.err << Wrapped(text, kTextColumns, 6);
  return kLinkFailed;
}

int Report(const set::Outcome& outcome, const TransferOptions& options, CommandStreams streams) {
  return Report(outcome, outcome.holds, options, streams);
}

int NoLine(const SetLine& line, CommandStreams streams) {
  streams.err << Wrapped("px3 : " + line.problem, kTextColumns, 6);
  return kLinkFailed;
}

set::ConversationSetup SetupOf(SetLine& line) {
  return {.device = *line.device,
          .clock = line.clock,
          .deviceName = line.deviceName,
          .stopRequested = line.stopRequested,
          .observer = line.observer};
}

// The connection, with what the technician must do on the set.
int Connect(set::Conversation& conversation, const SetLine& line, const TransferOptions& options,
            CommandStreams streams) {
  // Within an 80-column terminal, whatever the port's name.
  streams.err << Wrapped("Eteignez le poste, puis entrez en mode personnalisation en composant sa "
                         "clef d'accès. Poste attendu sur " +
                         line.deviceName + ", " + std::to_string(options.connectTimeout / 1000) +
                         " s au plus (Ctrl-C pour abandonner).");
  const set::Outcome connected = conversation.Connect(options.connectTimeout);
  const int status = Report(connected, connected.holds, options, streams, line.deviceName);
  if (status == kSuccess) streams.err << "poste connecté\n";
  return status;
}

// The progress of an operation on the message stream, one line (or bar) a
// stage under the stage's label; a stage without a label says its label
// once instead.
class StagedProgress {
 public:
  using Labels = std::map<set::Stage, std::string_view>;

  StagedProgress(const TransferOptions& options, CommandStreams streams, Labels labels,
                 Labels announced = {})
      : options_(options), streams_(streams), labels_(std::move(labels)),
        announced_(std::move(announced)) {}

  set::ProgressReport Reporter() {
    return [this](const set::Progress& progress) { Report(progress); };
  }

 private:
  void Report(const set::Progress& progress) {
    if (progress.stage != stage_) {
      stage_ = progress.stage;
      line_.reset();
      if (const auto label = labels_.find(progress.stage); label != labels_.end())
        line_.emplace(streams_.err, options_.progressOnTerminal, label->second, progress.total);
      if (const auto said = announced_.find(progress.stage); said != announced_.end())
        streams_.err << said->second << "\n";
    }
    if (line_) line_->Report(progress.done);
  }

  const TransferOptions& options_;
  CommandStreams streams_;
  Labels labels_;
  Labels announced_;
  std::optional<set::Stage> stage_;
  std::optional<ProgressLine> line_;
};

int SaveImage(OutputFile& out, const EepromImage& image, CommandStreams streams) {
  if (out.Write(FormatConfigText(image))) return kSuccess;
  streams.err << Wrapped("px3 : écriture impossible de " + out.Name() + " : " + out.problem(),
                         kTextColumns, 6);
  return kUnreadable;
}

// Reads the set back and compares the programmed bytes with `expected`;
// `holds` is what the set holds meanwhile.
int CompareWithSet(set::Conversation& conversation, const EepromImage& expected,
                   const std::filesystem::path& file, set::SetHolds holds,
                   const TransferOptions& options, CommandStreams streams) {
  StagedProgress progress(options, streams, {{set::Stage::kVerifying, "vérification"}});
  const set::Outcome verified =
      conversation.Verify(expected, {.file = file.string(), .progress = progress.Reporter()});
  const int status = Report(verified, holds, options, streams);
  if (status != kSuccess) return status;
  if (!verified.matches) {
    streams.err << "px3 : mauvaise programmation : le poste ne correspond pas au fichier\n";
    return kNotVerified;
  }
  streams.err << "vérification réussie\n";
  return kSuccess;
}

}  // namespace

int ReadCommand(SetLine& line, OutputFile& out, const TransferOptions& options,
                CommandStreams streams) {
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line));
  int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  StagedProgress progress(options, streams, {{set::Stage::kReading, "lecture"}});
  const set::Outcome read =
      conversation.Read({.file = out.argument(), .progress = progress.Reporter()});
  status = Report(read, options, streams);
  if (status != kSuccess) return status;
  status = SaveImage(out, *read.read, streams);
  if (status == kSuccess)
    streams.err << Wrapped((out.isStandardOutput() ? "poste lu sur " : "poste lu dans ") + out.Name(),
                           kTextColumns, 6);
  return status;
}

int VerifyCommand(SetLine& line, const std::filesystem::path& file,
                  const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line));
  const int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  return CompareWithSet(conversation, loaded.image, file, set::SetHolds::kUntouched, options,
                        streams);
}

int ProgramCommand(SetLine& line, const std::filesystem::path& file,
                   const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line));
  int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;

  set::KeepCopy backup;
  if (options.backupFirst)
    backup = [&](const EepromImage& held) -> set::CopyKept {
      const std::time_t now = options.now();
      std::tm local{};
      localtime_r(&now, &local);
      const auto kept = KeepReadCopy(options.backupFolder, held, local);
      if (!kept) return {.problem = "sauvegarde impossible"};
      streams.err << Wrapped("poste sauvegardé dans " + kept->string(), kTextColumns, 6);
      return {.name = kept->string()};
    };
  StagedProgress progress(options, streams,
                          {{set::Stage::kBackup, "lecture avant programmation"},
                           {set::Stage::kProgramming, "programmation"}});
  const set::Outcome programmed = conversation.Program(
      loaded.image,
      {.file = file.string(), .progress = progress.Reporter(), .backupFirst = backup});
  if (programmed.failure == set::Failure::kCopyNotKept) {
    streams.err << Wrapped("px3 : sauvegarde du poste impossible dans " +
                               options.backupFolder.string() + " ; rien n'a été programmé",
                           kTextColumns, 6);
    return kUnreadable;
  }
  status = Report(programmed, options, streams);
  if (status != kSuccess) return status;
  streams.err << (programmed.endConfirmed ? "programmation terminée\n"
                                          : "px3 : fin de programmation non confirmée par le "
                                            "poste ; vérification\n");
  return CompareWithSet(conversation, loaded.image, file, programmed.holds, options, streams);
}

int FactoryCommand(SetLine& line, OutputFile* out, const TransferOptions& options,
                   CommandStreams streams) {
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line));
  int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  StagedProgress progress(options, streams, {{set::Stage::kReading, "lecture"}},
                          {{set::Stage::kFactoryRequest, "programmation d'usine en cours"}});
  const set::Outcome restored = conversation.RestoreFactory(
      {.file = out != nullptr ? out->argument() : std::string(), .progress = progress.Reporter()});
  status = Report(restored, options, streams);
  if (status != kSuccess) return status;
  streams.err << "programmation d'usine terminée\n";
  return out != nullptr ? SaveImage(*out, *restored.read, streams) : kSuccess;
}

}  // namespace px3::cli
