#include "cli/set_commands.h"

#include <ostream>
#include <string>

#include "cli/arguments.h"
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

// What to look at when the set does not answer.
constexpr std::string_view kSilentSetAdvice =
    "Vérifiez le câble, que le poste a été éteint puis rallumé en composant sa clef "
    "d'accès, et le port (--port PORT ; px3 ports les liste).";

// Reports an exchange that did not end well; kSuccess when it did.
int Report(SetOutcome outcome, SetState state, const SetLine& line,
           const TransferOptions& options, CommandStreams streams) {
  std::string text;
  switch (outcome) {
    case SetOutcome::kDone:
      return kSuccess;
    case SetOutcome::kTimedOut:
      text = "px3 : le poste n'a pas répondu en " + std::to_string(options.connectTimeout / 1000) +
             " s sur " + line.portName + " ; " + std::string(StateText(state)) + ". " +
             std::string(kSilentSetAdvice);
      break;
    case SetOutcome::kInterrupted:
      text = "px3 : abandon dans la liaison ; " + std::string(StateText(state));
      break;
    case SetOutcome::kFailed:
      text = "px3 : échec dans la liaison ; " + std::string(StateText(state));
      break;
  }
  streams.err << Wrapped(text, kTextColumns, 6);
  return kLinkFailed;
}

int NoLine(const SetLine& line, CommandStreams streams) {
  streams.err << "px3 : " << line.problem << "\n";
  return kLinkFailed;
}

// The connection, with what the technician must do on the set.
int Connect(SetSession& session, const SetLine& line, const TransferOptions& options,
            CommandStreams streams) {
  // Within an 80-column terminal, whatever the port's name.
  streams.err << Wrapped("Eteignez le poste, puis entrez en mode personnalisation en composant sa "
                         "clef d'accès. Poste attendu sur " +
                         line.portName + ", " + std::to_string(options.connectTimeout / 1000) +
                         " s au plus (Ctrl-C pour abandonner).");
  const int status = Report(session.Connect(options.connectTimeout), SetState::kUnchanged, line,
                            options, streams);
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

int SaveImage(OutputFile& out, const EepromImage& image, CommandStreams streams) {
  if (out.Write(FormatConfigText(image))) return kSuccess;
  streams.err << "px3 : écriture impossible de " << out.Name() << " : " << out.problem() << "\n";
  return kUnreadable;
}

// Reads the set back and compares the programmed bytes with `expected`.
int CompareWithSet(SetSession& session, const EepromImage& expected, SetState state,
                   const SetLine& line, const TransferOptions& options, CommandStreams streams) {
  // Bytes the read does not bring can never pass for verified.
  EepromImage readBack = expected;
  for (std::uint8_t& b : readBack) b = static_cast<std::uint8_t>(~b);
  const int status = Report(
      WithProgress(session, "vérification", options, streams, [&] { return session.Read(readBack); }),
      state, line, options, streams);
  if (status != kSuccess) return status;
  if (!ProgrammedBytesMatch(readBack, expected)) {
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
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, line, options, streams);
  if (status != kSuccess) return status;
  EepromImage image{};
  status = Report(
      WithProgress(session, "lecture", options, streams, [&] { return session.Read(image); }),
      SetState::kUnchanged, line, options, streams);
  if (status != kSuccess) return status;
  status = SaveImage(out, image, streams);
  if (status == kSuccess)
    streams.err << (out.isStandardOutput() ? "poste lu sur " : "poste lu dans ") << out.Name()
                << "\n";
  return status;
}

int VerifyCommand(SetLine& line, const std::filesystem::path& file,
                  const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (line.device == nullptr) return NoLine(line, streams);
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, line, options, streams);
  if (status != kSuccess) return status;
  return CompareWithSet(session, loaded.image, SetState::kUnchanged, line, options, streams);
}

int ProgramCommand(SetLine& line, const std::filesystem::path& file,
                   const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  if (line.device == nullptr) return NoLine(line, streams);
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, line, options, streams);
  if (status != kSuccess) return status;

  if (options.backupFirst) {
    EepromImage before{};
    status = Report(WithProgress(session, "lecture avant programmation", options, streams,
                                 [&] { return session.Read(before); }),
                    SetState::kUnchanged, line, options, streams);
    if (status != kSuccess) return status;
    const std::time_t now = options.now();
    std::tm local{};
    localtime_r(&now, &local);
    const auto backup = KeepReadCopy(options.backupFolder, before, local);
    if (!backup) {
      streams.err << "px3 : sauvegarde du poste impossible dans " << options.backupFolder.string()
                  << " ; rien n'a été programmé\n";
      return kUnreadable;
    }
    streams.err << "poste sauvegardé dans " << backup->string() << "\n";
  }

  bool endConfirmed = false;
  status = Report(WithProgress(session, "programmation", options, streams,
                               [&] { return session.Program(loaded.image, endConfirmed); }),
                  SetState::kPartlyProgrammed, line, options, streams);
  if (status != kSuccess) return status;
  streams.err << (endConfirmed ? "programmation terminée\n"
                               : "px3 : fin de programmation non confirmée par le poste ; "
                                 "vérification\n");
  return CompareWithSet(session, loaded.image, SetState::kPartlyProgrammed, line, options, streams);
}

int FactoryCommand(SetLine& line, OutputFile* out, const TransferOptions& options,
                   CommandStreams streams) {
  if (line.device == nullptr) return NoLine(line, streams);
  SetSession session(*line.device, line.clock, line.stopRequested);
  int status = Connect(session, line, options, streams);
  if (status != kSuccess) return status;
  streams.err << "programmation d'usine en cours\n";
  status = Report(session.RestoreFactory(), SetState::kMaybeFactory, line, options, streams);
  if (status != kSuccess) return status;
  EepromImage image{};
  status = Report(
      WithProgress(session, "lecture", options, streams, [&] { return session.Read(image); }),
      SetState::kMaybeFactory, line, options, streams);
  if (status != kSuccess) return status;
  streams.err << "programmation d'usine terminée\n";
  return out != nullptr ? SaveImage(*out, image, streams) : kSuccess;
}

}  // namespace px3::cli
