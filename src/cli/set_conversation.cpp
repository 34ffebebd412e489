/*
 * Turns what happened in a conversation with the set into French messages on the error stream and
 * an exit status. An operation's outcome goes through Report, and a caller carries on only when
 * that gives kSuccess. CheckOutput belongs before the conversation and SaveImage after it; both
 * look at whether OUT exists, since a file may appear in between. StagedProgress follows the
 * stages while an operation runs, and has to be ended before other text is written. Link failures,
 * file problems and a mismatch with the file each give their own status.
 */
#include "cli/set_conversation.h"

#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/config_difference.h"
#include "cli/failure.h"
#include "journal/read_copies.h"
#include "platform/files/atomic_file.h"
#include "config/configuration.h"
#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "link/read_result.h"

namespace px3::cli {
namespace {

// At most this many lines of the differences a failed verification finds.
constexpr std::size_t kDifferencesShown = 20;

// What the set holds, each within a line of 80 columns after "px3 : ".
std::string_view StateText(set::SetHolds holds) {
  // No default case: every enumerator returns its text, and the empty text after the switch serves
  // a value outside them.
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

// Whole seconds, the rest dropped: 30'000 gives "30 s", 1'500 gives "1 s".
std::string Seconds(Clock::Ms ms) { return std::to_string(ms / 1000) + " s"; }

// What to look at when the set does not answer.
constexpr std::string_view kSilentSetAdvice =
    "vérifiez le câble, que le poste a été éteint puis rallumé en composant sa clef "
    "d'accès, et le port (--port PORT ; px3 ports les liste)";

// The fields (or, when no field shows it, the bytes) in which the set
// differs from the file, as `px3 diff` between the two says them.
void ShowDifferences(const EepromImage& fromSet, const LoadedConfig& file,
                     const std::filesystem::path& path, CommandStreams streams) {
  // Only the programmed bytes count: the others are taken from the file.
  EepromImage set = fromSet;
  // Index i stands for address kImageBaseAddress + i. The copy is made in `set`, so the caller's
  // image stays as it was read.
  for (std::size_t i = 0; i < kImageSize; ++i)
    if (!IsProgrammedAddress(static_cast<std::uint32_t>(kImageBaseAddress + i)))
      set[i] = file.image[i];
  // Decoded after the loop above, so that fields lying on bytes that are not programmed agree with
  // the file too. The set comes first and the file second, in the order of the "---" and "+++"
  // lines.
  const Configuration setConfig(set);
  const std::vector<std::string> lines =
      DifferenceLines(set, setConfig.config(), file.image, file.config);
  streams.err << "--- poste\n+++ " << InputName(path) << "\n";
  for (std::size_t i = 0; i < lines.size() && i < kDifferencesShown; ++i)
    streams.err << lines[i] << "\n";
  // The mark appears when something was left out: 20 differences show no mark, 21 show the first
  // 20 and then it.
  if (lines.size() > kDifferencesShown) streams.err << "…\n";
}

}  // namespace

// Says nothing and ignores `holds` when the operation is done. Any other result gives the cause,
// then the state of the set, then perhaps the backup, and returns kLinkFailed, a stop by the user
// included. `holds` and `backup` are separate from the outcome because a verification may follow a
// programming, whose state and backup are the ones to tell.
int Report(const set::Outcome& outcome, set::SetHolds holds, const std::string& backup,
           const TransferOptions& options, CommandStreams streams, std::string_view deviceName) {
  switch (outcome.result) {
    case set::Result::kDone:
      return kSuccess;
    case set::Result::kTimedOut:
      Say(streams.err, {.what = "le poste n'a pas répondu en " + Seconds(options.connectTimeout) +
                                (deviceName.empty() ? "" : " sur " + std::string(deviceName))});
      Say(streams.err, {.what = std::string(kSilentSetAdvice)});
      break;
    case set::Result::kStopped:
      Say(streams.err, {.what = "abandon dans la liaison"});
      break;
    case set::Result::kFailed:
      // What a read missed or refused comes first: which addresses.
      if (outcome.failure == set::Failure::kIncompleteRead ||
          outcome.failure == set::Failure::kBadRecord)
        if (!outcome.detail.empty()) Say(streams.err, {.what = outcome.detail, .oneLine = true});
      // Silence alone gets a duration, the limit that ran out: "depuis 30 s" with the default of
      // 30'000 ms.
      Say(streams.err,
          {.what = "échec dans la liaison",
           .reason = std::string(set::FailureText(outcome.failure)) +
                     (outcome.failure == set::Failure::kSilence
                          ? " depuis " + Seconds(options.silenceLimit)
                          : std::string())});
      break;
  }
  Say(streams.err, {.what = std::string(StateText(holds))});
  // An untouched set still holds what the backup holds, so the path is left out then.
  if (!backup.empty() && holds != set::SetHolds::kUntouched)
    Say(streams.err, {.what = "ce qu'il tenait avant est dans", .where = backup});
  return kLinkFailed;
}

// For an operation that stands alone: its own state and backup are told. No device name is passed,
// so a timeout names no port.
int Report(const set::Outcome& outcome, const TransferOptions& options, CommandStreams streams) {
  return Report(outcome, outcome.holds, outcome.backup, options, streams);
}

// For a line whose device is null. A command must return through here before it reaches SetupOf,
// which dereferences the device.
int NoLine(const SetLine& line, CommandStreams streams) {
  Say(streams.err, {.what = line.problem});
  return kLinkFailed;
}

// Needs an open line, as line.device is dereferenced. The connection timeout is not part of the
// setup: Connect hands it over itself.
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

// An output written straight (standard output, a FIFO, a device) replaces
// nothing and was opened already.
int CheckOutput(const OutputFile& output, const TransferOptions& options,
                CommandStreams streams) {
  if (output.isStandardOutput() || output.isStraight()) return kSuccess;
  const std::filesystem::path out = output.argument();
  std::error_code error;
  // With an error code the test does not throw: a path that cannot be examined counts as no
  // regular file and goes on to SaveProblem, as a folder does.
  if (std::filesystem::is_regular_file(out, error) && !options.replaceOutput) {
    Say(streams.err,
        {.what = out.string() + " existe déjà", .consequence = "--remplacer pour le remplacer"});
    return kUnreadable;
  }
  // Asked even with --remplacer, since permission to replace does not make the place writable. An
  // empty text means no problem.
  if (const std::string problem = SaveProblem(out); !problem.empty()) {
    Say(streams.err, {.what = "écriture impossible de",
                      .where = out.string(),
                      .reason = problem,
                      .consequence = "le poste n'a pas été lu"});
    return kUnreadable;
  }
  return kSuccess;
}

// The instructions are written before the wait begins, because the technician has to act on the
// set while Connect waits.
int Connect(set::Conversation& conversation, const SetLine& line, const TransferOptions& options,
            CommandStreams streams) {
  // Within an 80-column terminal, whatever the port's name.
  streams.err << Wrapped("Eteignez le poste, puis entrez en mode personnalisation en composant sa "
                         "clef d'accès. Poste attendu sur " +
                         line.deviceName + ", " + Seconds(options.connectTimeout) +
                         " au plus (Ctrl-C pour abandonner).");
  const set::Outcome connected = conversation.Connect(options.connectTimeout);
  // The device name goes along so that a timeout says which port stayed silent.
  const int status =
      Report(connected, connected.holds, connected.backup, options, streams, line.deviceName);
  if (status == kSuccess) streams.err << "poste connecté\n";
  return status;
}

// Called for each report of an operation. stage_ starts empty, so the first report always counts
// as a change of stage. The old line is dropped before a new one or an announcement is written,
// which keeps them apart. The total is taken from the first report of a stage; later ones update
// only what is done. A stage in neither map shows nothing.
void StagedProgress::Report(const set::Progress& progress) {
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

// The keeper returned holds `options` by reference and `what` as a view, so both must outlive it.
set::KeepCopy CopiesSaying(std::string_view what, const TransferOptions& options,
                           CommandStreams streams) {
  return [what, &options, streams](const EepromImage& image) -> set::CopyKept {
    // The time is taken when a copy is made, not when the keeper is created, so each copy gets its
    // own.
    const std::time_t now = options.now();
    std::tm local{};
    localtime_r(&now, &local);
    const ReadCopy kept = KeepReadCopy(options.backupFolder, image, local);
    // A failure travels back as `problem` and is not said here; the path is announced once the
    // copy exists.
    if (!kept) return {.problem = kept.reason};
    streams.err << Wrapped(std::string(what) + " " + kept.path.string(), kTextColumns, 6);
    return {.name = kept.path.string()};
  };
}

// Gives the folder, then the reason with what was not done, then the options. Returns kUnreadable,
// as the other file problems here do, not kLinkFailed.
int BackupFailed(const set::Outcome& outcome, std::string_view nothing,
                 const TransferOptions& options, CommandStreams streams) {
  Say(streams.err,
      {.what = "sauvegarde du poste impossible dans", .where = options.backupFolder.string()});
  Say(streams.err, {.what = outcome.detail, .consequence = std::string(nothing)});
  Say(streams.err,
      {.what = "--sans-sauvegarde pour s'en passer, PX3_BACKUP_DIR pour un autre dossier"});
  return kUnreadable;
}

int SaveImage(OutputFile& out, const EepromImage& image, const TransferOptions& options,
              CommandStreams streams) {
  using Existing = OutputFile::Existing;
  // The choice to replace is given again at the write itself, because the check in CheckOutput
  // dates from before the conversation.
  if (out.Write(FormatConfigText(image),
                options.replaceOutput ? Existing::kReplaced : Existing::kKept))
    return kSuccess;
  // Write fails alike for a file that appeared meanwhile and for a real write error; this tells
  // them apart, as only the first is cured by --remplacer.
  if (out.existsAlready()) {
    Say(streams.err, {.what = out.Name() + " a été créé entre-temps, il est gardé",
                      .consequence = "--remplacer pour le remplacer"});
    return kUnreadable;
  }
  Say(streams.err, {.what = "écriture impossible de", .where = out.Name(), .reason = out.problem()});
  return kUnreadable;
}

// Ends in three ways: the link's failure as Report gives it, kNotVerified when the bytes differ,
// kSuccess when they match.
int CompareWithSet(set::Conversation& conversation, const LoadedConfig& file,
                   const std::filesystem::path& path, set::SetHolds holds,
                   const std::string& backup, const TransferOptions& options,
                   CommandStreams streams) {
  StagedProgress progress(options, streams, {{set::Stage::kVerifying, "vérification"}});
  const set::Outcome verified =
      conversation.Verify(file.image, {.file = path.string(), .progress = progress.Reporter()});
  // Ended before Report or the result writes anything, or the text would run into an open bar.
  progress.End();
  // The caller's `holds` and `backup` are passed, not the outcome's, so that a link lost while
  // verifying still tells what the earlier programming left.
  const int status = Report(verified, holds, backup, options, streams);
  if (status != kSuccess) return status;
  if (!verified.matches) {
    Say(streams.err,
        {.what = "mauvaise programmation", .reason = "le poste ne correspond pas au fichier"});
    // Bytes the set did not send count as different.
    const std::string missing = ReadProblemText(verified.readEnd);
    if (!missing.empty()) Say(streams.err, {.what = missing});
    ShowDifferences(*verified.read, file, path, streams);
    return kNotVerified;
  }
  streams.err << "vérification réussie\n";
  return kSuccess;
}

}  // namespace px3::cli
