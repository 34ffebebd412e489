#include "cli/set_commands.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/config_difference.h"
#include "cli/config_loading.h"
#include "cli/progress_line.h"
#include "journal/read_copies.h"
#include "platform/files/atomic_file.h"
#include "config/configuration.h"
#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "link/read_result.h"
#include "set/conversation.h"

namespace px3::cli {
namespace {

// At most this many lines of the differences a failed verification finds.
constexpr std::size_t kDifferencesShown = 20;

// What the set holds, each within a line of 80 columns after "px3 : ".
std::string_view StateText(set::SetHolds holds) {
  switch (holds) {
    case set::SetHolds::kUntouched:
      return "le poste n'a pas été modifié";
    case set::SetHolds::kPartlyProgrammed:
      return "le poste est peut-être programmé en partie : reprogrammez-le";
    case set::SetHolds::kProgrammedNotConfirmed:
      return "le poste a tout reçu sans confirmer la fin : vérifiez-le (px3 verify)";
    case set::SetHolds::kProgrammed:
      return "le poste est programmé, mais pas vérifié (px3 verify)";
    case set::SetHolds::kFactoryRequested:
      return "le poste a peut-être repris sa programmation d'usine : relisez-le";
    case set::SetHolds::kFactoryRestored:
      return "le poste a repris sa programmation d'usine : relisez-le (px3 read)";
  }
  return {};
}

std::string Seconds(Clock::Ms ms) { return std::to_string(ms / 1000) + " s"; }

// What to look at when the set does not answer.
constexpr std::string_view kSilentSetAdvice =
    "vérifiez le câble, que le poste a été éteint puis rallumé en composant sa clef "
    "d'accès, et le port (--port PORT ; px3 ports les liste)";

// Reports an operation that did not end well: what happened, what the set
// holds, and where the backup made before is; kSuccess when it ended well.
// `deviceName` names the line of a connection the set did not answer.
int Report(const set::Outcome& outcome, set::SetHolds holds, const std::string& backup,
           const TransferOptions& options, CommandStreams streams,
           std::string_view deviceName = {}) {
  switch (outcome.result) {
    case set::Result::kDone:
      return kSuccess;
    case set::Result::kTimedOut:
      streams.err << Wrapped("px3 : le poste n'a pas répondu en " + Seconds(options.connectTimeout) +
                                 (deviceName.empty() ? "" : " sur " + std::string(deviceName)),
                             kTextColumns, 6)
                  << Wrapped("px3 : " + std::string(kSilentSetAdvice), kTextColumns, 6);
      break;
    case set::Result::kStopped:
      streams.err << "px3 : abandon dans la liaison\n";
      break;
    case set::Result::kFailed:
      // What a read missed or refused comes first: which addresses.
      if (outcome.failure == set::Failure::kIncompleteRead ||
          outcome.failure == set::Failure::kBadRecord)
        if (!outcome.detail.empty()) streams.err << "px3 : " << outcome.detail << "\n";
      streams.err << "px3 : échec dans la liaison : " << set::FailureText(outcome.failure);
      if (outcome.failure == set::Failure::kSilence)
        streams.err << " depuis " << Seconds(options.silenceLimit);
      streams.err << "\n";
      break;
  }
  streams.err << "px3 : " << StateText(holds) << "\n";
  if (!backup.empty() && holds != set::SetHolds::kUntouched)
    streams.err << Wrapped("px3 : ce qu'il tenait avant est dans " + backup, kTextColumns, 6);
  return kLinkFailed;
}

int Report(const set::Outcome& outcome, const TransferOptions& options, CommandStreams streams) {
  return Report(outcome, outcome.holds, outcome.backup, options, streams);
}

int NoLine(const SetLine& line, CommandStreams streams) {
  streams.err << Wrapped("px3 : " + line.problem, kTextColumns, 6);
  return kLinkFailed;
}

set::ConversationSetup SetupOf(SetLine& line, const TransferOptions& options) {
  // A stop from the user ends every wait at once, also those of the set's
  // ten seconds for the end of a programming or a factory restore.
  return {.device = *line.device,
          .clock = line.clock,
          .deviceName = line.deviceName,
          .stopRequested = line.stopRequested,
          .stopEndsFinalWaits = true,
          .silenceLimit = options.silenceLimit,
          .observer = line.observer};
}

// OUT checked before the set is touched, so that no read is lost for want
// of a place to write it.
// An output written straight (standard output, a FIFO, a device) replaces
// nothing and was opened already.
int CheckOutput(const OutputFile& output, const TransferOptions& options,
                CommandStreams streams) {
  if (output.isStandardOutput() || output.isStraight()) return kSuccess;
  const std::filesystem::path out = output.argument();
  std::error_code error;
  if (std::filesystem::is_regular_file(out, error) && !options.replaceOutput) {
    streams.err << Wrapped("px3 : " + out.string() + " existe déjà ; --remplacer pour le remplacer",
                           kTextColumns, 6);
    return kUnreadable;
  }
  if (const std::string problem = SaveProblem(out); !problem.empty()) {
    streams.err << Wrapped("px3 : écriture impossible de " + out.string() + " : " + problem +
                               " ; le poste n'a pas été lu",
                           kTextColumns, 6);
    return kUnreadable;
  }
  return kSuccess;
}

// The connection, with what the technician must do on the set.
int Connect(set::Conversation& conversation, const SetLine& line, const TransferOptions& options,
            CommandStreams streams) {
  // Within an 80-column terminal, whatever the port's name.
  streams.err << Wrapped("Eteignez le poste, puis entrez en mode personnalisation en composant sa "
                         "clef d'accès. Poste attendu sur " +
                         line.deviceName + ", " + Seconds(options.connectTimeout) +
                         " au plus (Ctrl-C pour abandonner).");
  const set::Outcome connected = conversation.Connect(options.connectTimeout);
  const int status =
      Report(connected, connected.holds, connected.backup, options, streams, line.deviceName);
  if (status == kSuccess) streams.err << "poste connecté\n";
  return status;
}

// The progress of an operation on the message stream, one line (or bar) a
// stage under the stage's label; a stage without a label may be said once
// as it starts instead.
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
  // Ends a bar left open, before what comes next is said.
  void End() { line_.reset(); }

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

// A keeper of copies in the backup folder that says on the message stream
// where each went, after `what`.
set::KeepCopy CopiesSaying(std::string_view what, const TransferOptions& options,
                           CommandStreams streams) {
  return [what, &options, streams](const EepromImage& image) -> set::CopyKept {
    const std::time_t now = options.now();
    std::tm local{};
    localtime_r(&now, &local);
    const ReadCopy kept = KeepReadCopy(options.backupFolder, image, local);
    if (!kept) return {.problem = kept.reason};
    streams.err << Wrapped(std::string(what) + " " + kept.path.string(), kTextColumns, 6);
    return {.name = kept.path.string()};
  };
}

// A backup that could not be written, and the ways on; `nothing` says
// what was therefore not done.
int BackupFailed(const set::Outcome& outcome, std::string_view nothing,
                 const TransferOptions& options, CommandStreams streams) {
  streams.err << Wrapped("px3 : sauvegarde du poste impossible dans " +
                             options.backupFolder.string(),
                         kTextColumns, 6)
              << Wrapped("px3 : " + outcome.detail + " ; " + std::string(nothing), kTextColumns, 6)
              << Wrapped("px3 : --sans-sauvegarde pour s'en passer, PX3_BACKUP_DIR pour un autre "
                         "dossier",
                         kTextColumns, 6);
  return kUnreadable;
}

int SaveImage(OutputFile& out, const EepromImage& image, CommandStreams streams) {
  if (out.Write(FormatConfigText(image))) return kSuccess;
  streams.err << Wrapped("px3 : écriture impossible de " + out.Name() + " : " + out.problem(),
                         kTextColumns, 6);
  return kUnreadable;
}

// The fields (or, when no field shows it, the bytes) in which the set
// differs from the file, as `px3 diff` between the two says them.
void ShowDifferences(const EepromImage& fromSet, const LoadedConfig& file,
                     const std::filesystem::path& path, CommandStreams streams) {
  // Only the programmed bytes count: the others are taken from the file.
  EepromImage set = fromSet;
  for (std::size_t i = 0; i < kImageSize; ++i)
    if (!IsProgrammedAddress(static_cast<std::uint32_t>(kImageBaseAddress + i)))
      set[i] = file.image[i];
  const Configuration setConfig(set);
  const std::vector<std::string> lines =
      DifferenceLines(set, setConfig.config(), file.image, file.config);
  streams.err << "--- poste\n+++ " << InputName(path) << "\n";
  for (std::size_t i = 0; i < lines.size() && i < kDifferencesShown; ++i)
    streams.err << lines[i] << "\n";
  if (lines.size() > kDifferencesShown) streams.err << "…\n";
}

// Reads the set back and compares the programmed bytes with the file's;
// `holds` is what the set holds meanwhile, `backup` the copy made before.
int CompareWithSet(set::Conversation& conversation, const LoadedConfig& file,
                   const std::filesystem::path& path, set::SetHolds holds,
                   const std::string& backup, const TransferOptions& options,
                   CommandStreams streams) {
  StagedProgress progress(options, streams, {{set::Stage::kVerifying, "vérification"}});
  const set::Outcome verified =
      conversation.Verify(file.image, {.file = path.string(), .progress = progress.Reporter()});
  progress.End();
  const int status = Report(verified, holds, backup, options, streams);
  if (status != kSuccess) return status;
  if (!verified.matches) {
    streams.err << "px3 : mauvaise programmation : le poste ne correspond pas au fichier\n";
    // Bytes the set did not send count as different.
    const std::string missing = ReadProblemText(verified.readEnd);
    if (!missing.empty()) streams.err << "px3 : " << missing << "\n";
    ShowDifferences(*verified.read, file, path, streams);
    return kNotVerified;
  }
  streams.err << "vérification réussie\n";
  return kSuccess;
}

}  // namespace

int ReadCommand(SetLine& line, OutputFile& out, const TransferOptions& options,
                CommandStreams streams) {
  int status = CheckOutput(out, options, streams);
  if (status != kSuccess) return status;
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line, options));
  status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  StagedProgress progress(options, streams, {{set::Stage::kReading, "lecture"}});
  const set::Outcome read =
      conversation.Read({.file = out.argument(), .progress = progress.Reporter()});
  progress.End();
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
  set::Conversation conversation(SetupOf(line, options));
  const int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  return CompareWithSet(conversation, loaded, file, set::SetHolds::kUntouched, {}, options,
                        streams);
}

int ProgramCommand(SetLine& line, const std::filesystem::path& file,
                   const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line, options));
  int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;

  StagedProgress progress(options, streams,
                          {{set::Stage::kBackup, "lecture avant programmation"},
                           {set::Stage::kProgramming, "programmation"}});
  const set::Outcome programmed = conversation.Program(
      loaded.image,
      {.file = file.string(),
       .progress = progress.Reporter(),
       .backupFirst = options.backupFirst ? CopiesSaying("poste sauvegardé dans", options, streams)
                                          : set::KeepCopy{}});
  progress.End();
  if (programmed.failure == set::Failure::kCopyNotKept)
    return BackupFailed(programmed, "rien n'a été programmé", options, streams);
  status = Report(programmed, options, streams);
  if (status != kSuccess) return status;
  streams.err << (programmed.endConfirmed ? "programmation terminée\n"
                                          : "px3 : fin de programmation non confirmée par le "
                                            "poste ; vérification\n");
  return CompareWithSet(conversation, loaded, file, programmed.holds, programmed.backup, options,
                        streams);
}

int FactoryCommand(SetLine& line, OutputFile* out, const TransferOptions& options,
                   CommandStreams streams) {
  if (out != nullptr) {
    const int status = CheckOutput(*out, options, streams);
    if (status != kSuccess) return status;
  }
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line, options));
  int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  StagedProgress progress(options, streams,
                          {{set::Stage::kBackup, "lecture avant programmation d'usine"},
                           {set::Stage::kReading, "lecture"}},
                          {{set::Stage::kFactoryRequest, "programmation d'usine en cours"}});
  const set::Outcome restored = conversation.RestoreFactory(
      {.file = out != nullptr ? out->argument() : std::string(),
       .progress = progress.Reporter(),
       .backupFirst = options.backupFirst ? CopiesSaying("poste sauvegardé dans", options, streams)
                                          : set::KeepCopy{},
       .keepCopy = options.backupFirst ? CopiesSaying("lecture gardée dans", options, streams)
                                       : set::KeepCopy{}});
  progress.End();
  if (restored.failure == set::Failure::kCopyNotKept)
    return BackupFailed(restored, "rien n'a été restauré", options, streams);
  status = Report(restored, options, streams);
  if (status != kSuccess) return status;
  if (!restored.copyProblem.empty())
    streams.err << Wrapped("px3 : copie de la lecture impossible dans " +
                               options.backupFolder.string() + " : " + restored.copyProblem,
                           kTextColumns, 6);
  streams.err << "programmation d'usine terminée\n";
  return out != nullptr ? SaveImage(*out, *restored.read, streams) : kSuccess;
}

}  // namespace px3::cli
