#include "cli/set_commands.h"

#include <optional>
#include <ostream>
#include <string>

#include "cli/config_loading.h"
#include "cli/progress_line.h"
#include "cli/set_session.h"
#include "files/read_copies.h"
#include "image/config_file.h"
#include "link/programmed_bytes.h"

namespace px3::cli {
namespace {

// What the set may hold when an exchange stops before its end.
enum class SetState { kUnchanged, kPartlyProgrammed, kMaybeFactory };

std::string_view StateText(SetState state) {
  switch (state) {
    case SetState::kUnchanged:
      return "le poste n'a pas été modifié";
    case SetState::kPartlyProgrammed:
      return "le poste est peut-être programmé en partie : reprogrammez-le avant de "
             "l'utiliser";
    case SetState::kMaybeFactory:
      return "le poste a peut-être repris sa programmation d'usine : relisez-le "
             "(px3 read)";
  }
  return {};
}

// The journal's record of the command's conversation with the set, when
// the command keeps one.
class Recorded {
 public:
  Recorded(const TransferOptions& options, journal::Operation operation) {
    if (options.journal) entry_.emplace(options.journal->Start(operation, options.serial));
  }
  void File(const std::filesystem::path& file) {
    if (entry_) entry_->SetFile(file);
  }
  void Sent(const EepromImage& image) {
    if (entry_) entry_->SetImageSent(image);
  }
  void Read(const EepromImage& image) {
    if (entry_) entry_->SetImageRead(image);
  }
  void Copy(const std::filesystem::path& copy) {
    if (entry_) entry_->SetCopy(copy);
  }
  void Finish(journal::Outcome outcome, const std::string& reason = {}) {
    if (entry_) entry_->Finish(outcome, reason);
  }
  // The end of an exchange that did not end well; nothing for one that did.
  void Finish(SetOutcome outcome, const TransferOptions& options) {
    switch (outcome) {
      case SetOutcome::kDone:
        return;
      case SetOutcome::kTimedOut:
        Finish(journal::Outcome::kFailed, "le poste n'a pas répondu en " +
                                              std::to_string(options.connectTimeout / 1000) + " s");
        return;
      case SetOutcome::kInterrupted:
        Finish(journal::Outcome::kAbandoned);
        return;
      case SetOutcome::kFailed:
        Finish(journal::Outcome::kFailed, "échec dans la liaison");
        return;
    }
  }

 private:
  std::optional<journal::JournalEntry> entry_;
};

// Reports an exchange that did not end well; kSuccess when it did.
int Report(SetOutcome outcome, SetState state, const TransferOptions& options,
           CommandStreams streams) {
  switch (outcome) {
    case SetOutcome::kDone:
      return kSuccess;
    case SetOutcome::kTimedOut:
      streams.err << "px3 : le poste n'a pas répondu en " << options.connectTimeout / 1000
                  << " s ; " << StateText(state) << "\n";
      break;
    case SetOutcome::kInterrupted:
      streams.err << "px3 : abandon dans la liaison ; " << StateText(state) << "\n";
      break;
    case SetOutcome::kFailed:
      streams.err << "px3 : échec dans la liaison ; " << StateText(state) << "\n";
      break;
  }
  return kLinkFailed;
}

int NoLine(const SetLine& line, Recorded& recorded, CommandStreams streams) {
  streams.err << "px3 : " << line.problem << "\n";
  recorded.Finish(journal::Outcome::kFailed, line.problem);
  return kLinkFailed;
}

// The connection, with what the technician must do on the set.
int Connect(SetSession& session, const TransferOptions& options, Recorded& recorded,
            CommandStreams streams) {
  // Two lines, each within an 80-column terminal.
  streams.err << "Eteignez le poste, puis entrez en mode personnalisation en composant la clef "
                 "d'accès\n(attente du poste : "
              << options.connectTimeout / 1000 << " s au plus ; Ctrl-C pour abandonner)\n";
  const SetOutcome outcome = session.Connect(options.connectTimeout);
  recorded.Finish(outcome, options);
  const int status = Report(outcome, SetState::kUnchanged, options, streams);
  if (status == kSuccess) streams.err << "poste connecté\n";
  return status;
}

// Shows the progress of the exchange `run` under `label`.
SetOutcome WithProgress(SetSession& session, std::string_view label,
                        const TransferOptions& options, CommandStreams streams,
                        const std::function<SetOutcome()>& run) {
  ProgressLine line(streams.err, options.progressOnTerminal, label, kProgrammedByteCount);
  session.link().SetProgressReport([&line](std::size_t done) { line.Report(done); });
  const SetOutcome outcome = run();
  session.link().SetProgressReport({});
  return outcome;
}

// An exchange, its end recorded when it did not end well.
int Exchange(SetOutcome outcome, SetState state, const TransferOptions& options,
             Recorded& recorded, CommandStreams streams) {
  recorded.Finish(outcome, options);
  return Report(outcome, state, options, streams);
}

int SaveImage(const std::filesystem::path& path, const EepromImage& image, Recorded& recorded,
              CommandStreams streams) {
  const FileWriteResult written = WriteConfigFile(path, image);
  if (written.ok()) {
    recorded.Finish(journal::Outcome::kSucceeded);
    return kSuccess;
  }
  const std::string problem = "écriture impossible de " + path.string() + " : " + written.reason;
  streams.err << "px3 : " << problem << "\n";
  recorded.Finish(journal::Outcome::kFailed, problem);
  return kUnreadable;
}

// Reads the set back and compares the programmed bytes with `expected`.
// `success` is what a verification that passed records.
int CompareWithSet(SetSession& session, const EepromImage& expected, SetState state,
                   const TransferOptions& options, Recorded& recorded, CommandStreams streams,
                   const std::string& success = {}) {
  // Bytes the read does not bring can never pass for verified.
  EepromImage readBack = expected;
  for (std::uint8_t& b : readBack) b = static_cast<std::uint8_t>(~b);
  const int status = Exchange(
      WithProgress(session, "vérification", options, streams, [&] { return session.Read(readBack); }),
      state, options, recorded, streams);
  if (status != kSuccess) return status;
  recorded.Read(readBack);
  if (!ProgrammedBytesMatch(readBack, expected)) {
    streams.err << "px3 : mauvaise programmation : le poste ne correspond pas au fichier\n";
    recorded.Finish(journal::Outcome::kVerifyDifferent);
    return kNotVerified;
  }
  streams.err << "vérification réussie\n";
  recorded.Finish(journal::Outcome::kSucceeded, success);
  return kSuccess;
}

}  // namespace

int ReadCommand(SetLine& line, const std::filesystem::path& out, const TransferOptions& options,
                CommandStreams streams) {
  Recorded recorded(options, journal::Operation::kRead);
  recorded.File(out);
  if (line.device == nullptr) return NoLine(line, recorded, streams);
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, options, recorded, streams);
  if (status != kSuccess) return status;
  EepromImage image{};
  status = Exchange(
      WithProgress(session, "lecture", options, streams, [&] { return session.Read(image); }),
      SetState::kUnchanged, options, recorded, streams);
  if (status != kSuccess) return status;
  recorded.Read(image);
  status = SaveImage(out, image, recorded, streams);
  if (status == kSuccess) streams.err << "poste lu dans " << out.string() << "\n";
  return status;
}

int VerifyCommand(SetLine& line, const std::filesystem::path& file,
                  const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  Recorded recorded(options, journal::Operation::kVerify);
  recorded.File(file);
  recorded.Sent(loaded.image);
  if (line.device == nullptr) return NoLine(line, recorded, streams);
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, options, recorded, streams);
  if (status != kSuccess) return status;
  return CompareWithSet(session, loaded.image, SetState::kUnchanged, options, recorded, streams);
}

int ProgramCommand(SetLine& line, const std::filesystem::path& file,
                   const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  Recorded recorded(options, journal::Operation::kProgram);
  recorded.File(file);
  recorded.Sent(loaded.image);
  if (line.device == nullptr) return NoLine(line, recorded, streams);
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, options, recorded, streams);
  if (status != kSuccess) return status;

  if (options.backupFirst) {
    EepromImage before{};
    status = Exchange(WithProgress(session, "lecture avant programmation", options, streams,
                                   [&] { return session.Read(before); }),
                      SetState::kUnchanged, options, recorded, streams);
    if (status != kSuccess) return status;
    recorded.Read(before);
    const std::time_t now = options.now();
    std::tm local{};
    localtime_r(&now, &local);
    const auto backup = KeepReadCopy(options.backupFolder, before, local);
    if (!backup) {
      const std::string problem =
          "sauvegarde du poste impossible dans " + options.backupFolder.string();
      streams.err << "px3 : " << problem << " ; rien n'a été programmé\n";
      recorded.Finish(journal::Outcome::kFailed, problem);
      return kUnreadable;
    }
    streams.err << "poste sauvegardé dans " << backup->string() << "\n";
    recorded.Copy(*backup);
  }

  bool endConfirmed = false;
  status = Exchange(WithProgress(session, "programmation", options, streams,
                                 [&] { return session.Program(loaded.image, endConfirmed); }),
                    SetState::kPartlyProgrammed, options, recorded, streams);
  if (status != kSuccess) return status;
  streams.err << (endConfirmed ? "programmation terminée\n"
                               : "px3 : fin de programmation non confirmée par le poste ; "
                                 "vérification\n");
  // An end the set did not confirm is settled by the read-back.
  return CompareWithSet(session, loaded.image, SetState::kPartlyProgrammed, options, recorded,
                        streams,
                        endConfirmed ? std::string()
                                     : "fin non confirmée par le poste, vérification réussie");
}

int FactoryCommand(SetLine& line, const std::optional<std::filesystem::path>& out,
                   const TransferOptions& options, CommandStreams streams) {
  Recorded recorded(options, journal::Operation::kFactory);
  if (out) recorded.File(*out);
  if (line.device == nullptr) return NoLine(line, recorded, streams);
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, options, recorded, streams);
  if (status != kSuccess) return status;
  streams.err << "programmation d'usine en cours\n";
  status = Exchange(session.RestoreFactory(), SetState::kMaybeFactory, options, recorded, streams);
  if (status != kSuccess) return status;
  EepromImage image{};
  status = Exchange(
      WithProgress(session, "lecture", options, streams, [&] { return session.Read(image); }),
      SetState::kMaybeFactory, options, recorded, streams);
  if (status != kSuccess) return status;
  recorded.Read(image);
  streams.err << "programmation d'usine terminée\n";
  if (out) return SaveImage(*out, image, recorded, streams);
  recorded.Finish(journal::Outcome::kSucceeded);
  return kSuccess;
}

}  // namespace px3::cli
