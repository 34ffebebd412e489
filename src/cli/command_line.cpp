#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/arguments.h"
#include "cli/field_commands.h"
#include "cli/file_commands.h"
#include "cli/fleet_commands.h"
#include "fleet/queue_schema.h"
#include "fleet/shared_queue.h"
#include "cli/init_command.h"
#include "cli/journal_command.h"
#include "cli/output_file.h"
#include "cli/ports_command.h"
#include "platform/text/printable_text.h"
#include "cli/serial_number.h"
#include "cli/set_commands.h"
#include "cli/shipped_data.h"
#include "journal/read_copies.h"
#include "journal/conversation_journal.h"
#include "journal/pg_connection.h"
#include "journal/sqlite_journal.h"
#include "platform/time/clock.h"
#include "platform/text/cp437.h"
#include "platform/text/error_text.h"
#include "platform/files/output_stream.h"
#include "platform/time/real_clock.h"
#include "platform/serial/serial_ports.h"
#include "platform/process/signal_watch.h"
#include "platform/process/standard_streams.h"
#include "set/set_line.h"

#ifndef PX3_VERSION
#define PX3_VERSION "0"
#endif

namespace px3::cli {
namespace {

using Run = std::function<int(const ParsedArguments&, CommandStreams, const Settings&)>;

struct Command {
  CommandUsage usage;
  Run run;
};

// The options of the commands that talk to the set.
constexpr OptionUsage kWaitOption{"--attente", "", "S",
                                 "attend le poste S secondes au plus (de 1 à 86400 ; 60 par "
                                 "défaut)"};
constexpr OptionUsage kSerialOption{"--serie", "", "N",
                                   "le numéro de série à 6 chiffres du poste, pour le journal"};
constexpr OptionUsage kSilenceOption{"--silence", "", "S",
                                    "un transfert échoue après S secondes sans un octet du "
                                    "poste (de 1 à 86400 ; 30 par défaut)"};
constexpr OptionUsage kReplaceOption{"--remplacer", "", "", "SORTIE peut remplacer un fichier"};
constexpr OptionUsage kNoBackupOption{"--sans-sauvegarde", "", "",
                                     "ne garde pas ce que tient le poste avant de le changer"};
constexpr OptionUsage kOutputOption{"--sortie", "-o", "SORTIE",
                                   "écrit dans SORTIE (- : la sortie standard) ; par défaut la "
                                   "sortie standard"};
// set and channels import change FICHIER itself unless told otherwise.
constexpr OptionUsage kInPlaceOutputOption{"--sortie", "-o", "SORTIE",
                                          "écrit dans SORTIE (- : la sortie standard) au lieu "
                                          "de FICHIER"};
constexpr OptionUsage kChannelsOutputOption{"--sortie", "-o", "SORTIE",
                                           "écrit dans SORTIE (- : la sortie standard) ; par "
                                           "défaut la sortie standard pour export, FICHIER "
                                           "pour import"};
constexpr OptionUsage kJournalOption{"--journal", "", "URL",
                                    "le journal partagé (serveur PostgreSQL) ; par défaut celui "
                                    "de PX3_JOURNAL"};
constexpr OptionUsage kPortOption{"--port", "-p", "PORT",
                                 "le port série du poste, sim pour le poste simulé (px3 ports "
                                 "les liste) ; par défaut celui de PX3_SERIAL, sinon /dev/ttyS0"};
std::optional<long> WholeNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A whole number of seconds from 1 to a day, for `option`: nothing when
// the option is not given, -1 (said) when its value is not that.
std::optional<Clock::Ms> Seconds(const ParsedArguments& parsed, std::string_view option,
                                 CommandStreams streams) {
  const auto text = parsed.Value(option);
  if (!text) return std::nullopt;
  const auto seconds = WholeNumber(*text);
  if (!seconds || *seconds < 1 || *seconds > 86'400) {
    streams.err << "px3 : " << option << " attend un nombre de secondes de 1 à 86400\n";
    return Clock::Ms{-1};
  }
  return *seconds * 1000;
}

// The options every transfer takes: the time allowed for the connection,
// the silence of the set that fails a transfer, the set's serial number,
// the port.
std::optional<TransferOptions> TransferOptionsOf(const ParsedArguments& parsed,
                                                 CommandStreams streams) {
  TransferOptions options;
  options.progressOnTerminal = StandardErrorIsTerminal();
  for (auto [option, value] : {std::pair{"--attente", &options.connectTimeout},
                               std::pair{"--silence", &options.silenceLimit}}) {
    const auto ms = Seconds(parsed, option, streams);
    if (ms && *ms < 0) return std::nullopt;
    if (ms) *value = *ms;
  }
  options.replaceOutput = parsed.Has("--remplacer");
  if (const auto serial = parsed.Value("--serie")) {
    if (!IsSerialNumber(*serial)) {
      streams.err << "px3 : --serie attend un numéro de 6 chiffres\n";
      return std::nullopt;
    }
    options.serial = *serial;
  }
  if (const auto port = parsed.Value("--port"); port && port->empty()) {
    streams.err << "px3 : --port attend un port série (px3 ports les liste) ou sim\n";
    return std::nullopt;
  }
  return options;
}

std::string TrimmedUtf8(std::string_view cp437) {
  std::string text = Cp437ToUtf8(cp437);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Why the line could not be opened, said once, with how to choose another
// when the user named none.
std::string DeviceProblem(const set::OpenedLine& chosen, const std::string& device,
                          bool named) {
  std::string text = TrimmedUtf8(chosen.alert);
  if (chosen.outcome == SerialOpenResult::kBusy)
    if (const auto holder = SerialPortHolder(device))
      text += " (processus " + std::to_string(*holder) + ")";
  if (chosen.outcome == SerialOpenResult::kFailed && !chosen.why.empty())
    text += " (" + chosen.why + ")";
  if (!named) text += " ; --port PORT ou PX3_SERIAL choisit le port (px3 ports les liste)";
  return text;
}

// The backups folder beside `file` (PX3_BACKUP_DIR when set), which holds
// the journal; the standard input's, or none, is the working folder's.
std::filesystem::path BackupFolderBeside(const std::optional<std::filesystem::path>& file,
                                         const Settings& settings) {
  const std::filesystem::path folder = file && *file != "-"
                                           ? std::filesystem::absolute(*file).parent_path()
                                           : std::filesystem::current_path();
  return ReadCopiesFolder(settings.backupDir.c_str(), folder);
}

// The shared journal: --journal, or PX3_JOURNAL; empty for the local
// journal alone.
std::string SharedJournal(const ParsedArguments& args, const Settings& settings) {
  return args.Value("--journal").value_or(settings.journal);
}

// Runs `work` on the line --port names, or else PX3_SERIAL, on the real
// clock. Ctrl-C, SIGTERM and SIGHUP end the exchange as Esc does on the
// screens; once the line is given back and the handlers put back, px3 ends
// by that signal, so that a shell loop over several sets stops too. The
// signals are watched before the line is opened. The simulated set makes the
// faults of PX3_SIM_FAULTS, as for the screens; a setting it does not
// understand ends the command before anything is done.
//
// The conversation is recorded in the journal of `backupFolder`; a journal
// that cannot be written is said in one line, and the work goes on. A
// simulated set that could not keep its memory says why at the end.
int WithSetLine(const ParsedArguments& args, const Settings& settings,
                const TransferOptions& options, const std::filesystem::path& backupFolder,
                CommandStreams streams,
                const std::function<int(SetLine&, const TransferOptions&)>& work) {
  const std::optional<std::string> port = args.Value("--port");
  const std::string setting = port.value_or(settings.serial);
  int stoppedBy = 0;
  int status = kSuccess;
  {
    RealClock clock;
    SignalWatch signals(clock.notifyFd());
    const auto stopSignal = [&] {
      if (stoppedBy == 0) stoppedBy = signals.TakeStopSignal();
      if (stoppedBy == 0 && signals.TakeInterrupt()) stoppedBy = SIGINT;
      return stoppedBy;
    };
    set::OpenedLine chosen = set::OpenSetLine(
        setting.c_str(), clock, {.faults = settings.simFaults, .ports = settings.simPorts});
    if (!chosen.settingProblem.empty()) {
      streams.err << Wrapped("px3 : " + chosen.settingProblem, kTextColumns, 6);
      return kUnreadable;
    }
    journal::Journal journal(
        {.file = backupFolder / journal::kJournalFileName,
         .report = [&streams](const journal::JournalProblem& problem) {
           streams.err << Wrapped("px3 : " + problem.Text(), kTextColumns, 6);
         },
         .server = SharedJournal(args, settings),
         .serverSteps = fleet::QueueSchemaSteps()},
        journal::RunSource(chosen.name));
    journal::ConversationJournal recorder(journal);
    recorder.SetSerial(options.serial);
    SetLine line{chosen.device.get(),
                 chosen.device ? std::string()
                               : DeviceProblem(chosen, chosen.name, !setting.empty()),
                 clock,
                 [&] {
                   // Ctrl-Z suspends the command as it would any other.
                   if (signals.TakeSuspend()) signals.SuspendProcess();
                   return stopSignal() != 0;
                 },
                 chosen.name,
                 &recorder};
    status = work(line, options);
    stopSignal();  // one that came after the last wait ends px3 all the same
    // A simulated set that could not keep its memory refused the change;
    // the reason is its file's.
    if (const std::string p = set::SimulatedStoreProblem(chosen.simulated); !p.empty())
      streams.err << Wrapped("px3 : " + p, kTextColumns, 6);
  }
  if (stoppedBy == 0) return status;
  streams.out.flush();
  streams.err.flush();
  return EndBySignal(stoppedBy);
}

// The file commands have no wait at which to look at a signal: a stop ends
// them at once, after what every fatal signal does first (the temporary of
// a save removed), and a write past the file size limit fails with a word.
int WithoutWaits(const std::function<int()>& work) {
  SignalWatch signals(-1, {.recordStops = false});
  return work();
}

// An output named on the command line, opened before the work starts; a
// FIFO waits here for its reader, when nothing is yet lost.
bool OutputOpened(const OutputFile& out, std::string_view command, CommandStreams streams) {
  if (out.ok()) return true;
  streams.err << Wrapped("px3 " + std::string(command) + " : impossible d'ouvrir " + out.Name() +
                             " : " + out.problem(),
                         kTextColumns, 6);
  return false;
}

int Init(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  const auto data = ShippedDataDirectory(RunningProgramPath());
  if (!data) {
    streams.err << "px3 init : fichiers livrés introuvables (PROGDEF.PX3, px3aide.hlp) ;\n"
                   "      réinstallez px3\n";
    return kUnreadable;
  }
  const std::string folder = args.positional.empty() ? "." : args.positional[0];
  return WithoutWaits([&] { return InitFolder(*data, folder, streams); });
}

int Read(const ParsedArguments& args, CommandStreams streams, const Settings& settings) {
  const auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  OutputFile out(args.positional[0], streams.out);
  if (!OutputOpened(out, "read", streams)) return kUnreadable;
  return WithSetLine(args, settings, *options, BackupFolderBeside(args.positional[0], settings),
                     streams, [&](SetLine& line, const TransferOptions& o) {
                       return ReadCommand(line, out, o, streams);
                     });
}

int Verify(const ParsedArguments& args, CommandStreams streams, const Settings& settings) {
  const auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  const std::filesystem::path file = args.positional[0];
  return WithSetLine(args, settings, *options, BackupFolderBeside(file, settings), streams,
                     [&](SetLine& line, const TransferOptions& o) {
                       return VerifyCommand(line, file, o, streams);
                     });
}

int Program(const ParsedArguments& args, CommandStreams streams, const Settings& settings) {
  auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  const std::filesystem::path file = args.positional[0];
  options->backupFirst = !args.Has("--sans-sauvegarde");
  options->backupFolder = BackupFolderBeside(file, settings);
  return WithSetLine(args, settings, *options, options->backupFolder, streams,
                     [&](SetLine& line, const TransferOptions& o) {
                       return ProgramCommand(line, file, o, streams);
                     });
}

int Factory(const ParsedArguments& args, CommandStreams streams, const Settings& settings) {
  auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  std::optional<OutputFile> out;
  std::optional<std::filesystem::path> named;
  if (!args.positional.empty()) {
    named = args.positional[0];
    out.emplace(args.positional[0], streams.out);
    if (!OutputOpened(*out, "factory", streams)) return kUnreadable;
  }
  options->backupFirst = !args.Has("--sans-sauvegarde");
  options->backupFolder = BackupFolderBeside(named, settings);
  return WithSetLine(args, settings, *options, options->backupFolder, streams,
                     [&](SetLine& line, const TransferOptions& o) {
                       return FactoryCommand(line, out ? &*out : nullptr, o, streams);
                     });
}

int Journal(const ParsedArguments& args, CommandStreams streams, const Settings& settings) {
  const std::filesystem::path folder = BackupFolderBeside(std::nullopt, settings);
  if (!args.positional.empty()) {
    if (args.positional[0] != "sync") {
      streams.err << "px3 journal : arguments attendus : [sync] [--journal URL] [--serie N] ...\n"
                     "      (px3 journal --help en donne l'usage)\n";
      return kUnreadable;
    }
    return JournalSyncCommand(folder / journal::kJournalFileName,
                              SharedJournal(args, settings), streams);
  }
  return JournalCommand({.file = folder / journal::kJournalFileName,
                         .serial = args.Value("--serie").value_or(""),
                         .since = args.Value("--depuis").value_or(""),
                         .fileName = args.Value("--fichier").value_or(""),
                         .csv = args.Has("--csv"),
                         .workbook = args.Value("--xlsx").value_or(""),
                         .server = SharedJournal(args, settings)},
                        streams);
}

int Check(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  return WithoutWaits([&] { return CheckCommand(args.positional[0], streams); });
}

int PrintFromArguments(const ParsedArguments& args, CommandStreams streams,
                      const Settings& settings) {
  const bool utf8 = args.Has("--utf8");
  const bool cp437 = args.Has("--cp437");
  if ((utf8 || cp437) && !args.Has("--sortie")) {
    streams.err << "px3 print : --utf8 et --cp437 ne valent qu'avec -o SORTIE (une imprimante "
                   "prend\n      le codage qui lui convient)\n";
    return kUnreadable;
  }
  if (utf8 && cp437) {
    streams.err << "px3 print : --utf8 ou --cp437, pas les deux\n";
    return kUnreadable;
  }
  std::optional<OutputFile> out;
  if (const auto named = args.Value("--sortie")) {
    out.emplace(*named, streams.out);
    if (!OutputOpened(*out, "print", streams)) return kUnreadable;
  }
  // By default a terminal gets UTF-8 text, anything else code page 437.
  const bool toTerminal = out && out->isStandardOutput() && StandardOutputIsTerminal();
  const PrintTarget target{settings.printer, out ? &*out : nullptr, utf8 || (toTerminal && !cp437)};
  return PrintCommand(args.positional[0], args.Value("--serie").value_or(""), target, streams);
}

int Print(const ParsedArguments& args, CommandStreams streams, const Settings& settings) {
  return WithoutWaits([&] { return PrintFromArguments(args, streams, settings); });
}

int Diff(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  if (args.positional[0] == "-" && args.positional[1] == "-") {
    streams.err << "px3 diff : l'entrée standard (-) ne peut être lue qu'une fois\n";
    return kUnreadable;
  }
  return WithoutWaits([&] {
    return DiffCommand(args.positional[0], args.positional[1], streams,
                       {.byKeys = args.Has("--cles")});
  });
}

int Export(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  const auto factory = ShippedFactoryImage(streams);
  if (!factory) return kUnreadable;
  return WithoutWaits([&] {
    return ExportCommand(args.positional[0], *factory, args.Value("--sortie"), streams);
  });
}

int Import(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  const auto factory = ShippedFactoryImage(streams);
  if (!factory) return kUnreadable;
  return WithoutWaits([&] {
    return ImportCommand(args.positional[0], *factory, args.Value("--sortie"), streams);
  });
}

int Get(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  return WithoutWaits([&] {
    return GetCommand(args.positional[0], {args.positional.begin() + 1, args.positional.end()},
                      streams);
  });
}

int Set(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  return WithoutWaits([&] {
    return SetCommand(args.positional[0], {args.positional.begin() + 1, args.positional.end()},
                      args.Value("--sortie"), streams);
  });
}

int Channels(const ParsedArguments& args, CommandStreams streams, const Settings&) {
  const std::string& verb = args.positional[0];
  if (verb == "export" && args.positional.size() == 2)
    return WithoutWaits([&] {
      return ChannelsExportCommand(args.positional[1], args.Value("--sortie"), streams);
    });
  if (verb == "import" && args.positional.size() == 3)
    return WithoutWaits([&] {
      return ChannelsImportCommand(args.positional[1], args.positional[2],
                                   args.Value("--sortie"), streams);
    });
  streams.err << "px3 channels : arguments attendus : export FICHIER [-o PLAN.csv] ou import\n"
                 "      FICHIER PLAN.csv [-o SORTIE] (px3 channels --help en donne l'usage)\n";
  return kUnreadable;
}

int Ports(const ParsedArguments&, CommandStreams streams, const Settings&) {
  return PortsCommand(FindSerialPorts(), streams);
}

int Fleet(const ParsedArguments& args, CommandStreams streams, const Settings& settings) {
  const auto& p = args.positional;
  const std::string& verb = p[0];
  if (verb == "prepare" && p.size() == 3 && args.Value("--sortie")) {
    const auto lease = Seconds(args, "--bail", streams);
    if (lease && *lease < 0) return kUnreadable;
    if (lease && SharedJournal(args, settings).empty()) {
      streams.err << "px3 fleet prepare : --bail ne sert qu'à un lot partagé (--journal URL ou "
                     "PX3_JOURNAL)\n";
      return kUnreadable;
    }
    return WithoutWaits([&] {
      return FleetPrepareCommand(
          {.templateFile = p[1],
           .plan = p[2],
           .folder = *args.Value("--sortie"),
           .sharedIdentities = args.Has("--doublons"),
           .journalServer = SharedJournal(args, settings),
           .leaseSeconds = lease ? static_cast<int>(*lease / 1000) : fleet::kDefaultLeaseSeconds},
          streams);
    });
  }
  if (verb == "program" && p.size() == 2)
    return FleetProgramCommand(p[1], args.Values("--port"), SharedJournal(args, settings), settings,
                               streams);
  if (verb == "status" && p.size() == 2)
    return FleetStatusCommand(p[1], SharedJournal(args, settings), settings, streams);
  if (verb == "report" && p.size() == 2)
    return WithoutWaits([&] {
      return FleetReportCommand({.folder = p[1],
                                 .output = args.Value("--sortie").value_or("-"),
                                 .workbook = args.Value("--xlsx").value_or(""),
                                 .journalServer = SharedJournal(args, settings)},
                                settings, streams);
    });
  streams.err << "px3 fleet : arguments attendus : prepare MODELE PLAN.csv -o DOSSIER, program\n"
                 "      DOSSIER --port P ..., status DOSSIER ou report DOSSIER (px3 fleet --help\n"
                 "      en donne l'usage)\n";
  return kUnreadable;
}

const std::array kCommands = {
    Command{{.name = "check",
             .arguments = "FICHIER",
             .minArguments = 1,
             .maxArguments = 1,
             .summary = "Passe FICHIER aux contrôles de cohérence faits avant chaque "
                        "programmation ; donne les deux lignes du premier contrôle non passé.",
             .notes = "FICHIER « - » : l'entrée standard.",
             .exits = "0 contrôles passés, 1 un contrôle non passé, 2 fichier illisible ou "
                      "ligne de commande incorrecte"},
            Check},
    Command{{.name = "print",
             .arguments = "FICHIER",
             .minArguments = 1,
             .maxArguments = 1,
             .summary = "Imprime FICHIER comme le menu « Impression » : sur l'imprimante de "
                        "PX3_PRINTER, ou dans SORTIE.",
             .options = {{"--serie", "", "N", "le numéro de série à 6 chiffres de l'en-tête"},
                         {"--sortie", "-o", "SORTIE",
                          "écrit l'impression dans SORTIE (- : la sortie standard) au lieu de "
                          "l'imprimante"},
                         {"--utf8", "", "", "SORTIE en UTF-8"},
                         {"--cp437", "", "", "SORTIE en page de codes 437"}},
             .notes = "FICHIER « - » : l'entrée standard. SORTIE est par défaut en UTF-8 sur un "
                      "terminal, en page de codes 437 sinon. Un tube, /dev/stdout ou /dev/null "
                      "est écrit directement ; un fichier ordinaire est remplacé en entier une "
                      "fois l'impression complète.",
             .exits = "0 imprimé, 2 fichier illisible, imprimante non prête ou en erreur, "
                      "SORTIE impossible à écrire, ou ligne de commande incorrecte"},
            Print},
    Command{{.name = "diff",
             .arguments = "A B",
             .minArguments = 2,
             .maxArguments = 2,
             .summary = "Les différences entre deux fichiers, champ par champ avec les textes "
                        "des écrans, puis les octets différents qu'aucun champ n'explique.",
             .options = {{"--cles", "", "", "par clé et valeur, comme get les écrit"}},
             .notes = "A ou B « - » : l'entrée standard.",
             .exits = "0 fichiers identiques, 1 fichiers différents, 2 fichier illisible ou "
                      "ligne de commande incorrecte"},
            Diff},
    Command{{.name = "export",
             .arguments = "FICHIER",
             .minArguments = 1,
             .maxArguments = 1,
             .summary = "La configuration de FICHIER en texte (TOML), champ par champ dans "
                        "l'ordre des menus.",
             .options = {kOutputOption},
             .exits = "0 texte écrit, 2 fichier illisible, SORTIE impossible à écrire ou "
                      "ligne de commande incorrecte"},
            Export},
    Command{{.name = "import",
             .arguments = "TEXTE",
             .minArguments = 1,
             .maxArguments = 1,
             .summary = "Le fichier de configuration d'un texte d'export : la configuration "
                        "d'usine livrée, puis chaque clé donnée.",
             .options = {kOutputOption},
             .notes = "TEXTE « - » : l'entrée standard.",
             .exits = "0 fichier écrit, 2 texte refusé (la ligne, la clé et la raison sont "
                      "dites), SORTIE impossible à écrire ou ligne de commande incorrecte"},
            Import},
    Command{{.name = "get",
             .arguments = "FICHIER [CLE|PREFIXE ...]",
             .minArguments = 1,
             .maxArguments = 1000,
             .summary = "Les champs de FICHIER (tous, ou ceux des clés et préfixes donnés) en "
                        "lignes clé = valeur ; une seule clé complète donne sa valeur seule.",
             .exits = "0 champs donnés, 2 fichier illisible, clé inconnue ou ligne de commande "
                      "incorrecte"},
            Get},
    Command{{.name = "set",
             .arguments = "FICHIER CLE=VALEUR ...",
             .minArguments = 2,
             .maxArguments = 1000,
             .summary = "Change des champs comme les écrans, écrit FICHIER (ou SORTIE), puis dit "
                        "les contrôles de cohérence qui ne passent plus.",
             .options = {kInPlaceOutputOption},
             .exits = "0 fichier écrit, 2 fichier illisible, clé ou valeur refusée, SORTIE "
                      "impossible à écrire ou ligne de commande incorrecte"},
            Set},
    Command{{.name = "channels",
             .arguments = "export FICHIER | import FICHIER PLAN.csv",
             .minArguments = 2,
             .maxArguments = 3,
             .summary = "Le plan des canaux en CSV pour un tableur, ou remplacé depuis un tel "
                        "fichier.",
             .options = {kChannelsOutputOption},
             .exits = "0 plan écrit, 2 fichier illisible, plan refusé (sa ligne et sa colonne "
                      "sont dites), SORTIE impossible à écrire ou ligne de commande incorrecte"},
            Channels},
    Command{{.name = "read",
             .arguments = "SORTIE",
             .minArguments = 1,
             .maxArguments = 1,
             .summary = "Lit le poste et enregistre sa personnalisation dans le fichier SORTIE.",
             .options = {kReplaceOption, kSerialOption, kWaitOption, kSilenceOption, kJournalOption,
                         kPortOption},
             .notes = "SORTIE « - » : la sortie standard. Un tube, /dev/stdout ou /dev/null est "
                      "écrit directement ; un fichier ordinaire existant n'est remplacé qu'avec "
                      "--remplacer, en entier une fois la lecture complète.",
             .exits = "0 poste lu, 2 SORTIE existante ou impossible à écrire, PX3_SIM_FAULTS "
                      "incorrect ou ligne de commande incorrecte, 3 liaison en échec ou "
                      "abandonnée, 128 + N arrêté par le signal N (130 : Ctrl-C)"},
            Read},
    Command{{.name = "program",
             .arguments = "FICHIER",
             .minArguments = 1,
             .maxArguments = 1,
             .summary = "Contrôle FICHIER, garde ce que contient le poste dans sauvegardes/ à côté "
                        "de FICHIER (ou dans PX3_BACKUP_DIR), programme le poste et le vérifie "
                        "en le relisant.",
             .options = {kNoBackupOption, kSerialOption, kWaitOption, kSilenceOption,
                         kJournalOption, kPortOption},
             .notes = "FICHIER « - » : l'entrée standard (sauvegardes/ est alors dans le dossier "
                      "courant).",
             .exits = "0 programmé et vérifié, 1 contrôles non passés, 2 fichier illisible, "
                      "sauvegarde impossible, PX3_SIM_FAULTS incorrect ou ligne de commande "
                      "incorrecte, 3 liaison en échec ou abandonnée, 4 poste différent du "
                      "fichier à la relecture, 128 + N arrêté par le signal N (130 : Ctrl-C)"},
            Program},
    Command{{.name = "verify",
             .arguments = "FICHIER",
             .minArguments = 1,
             .maxArguments = 1,
             .summary = "Relit le poste et le compare à FICHIER sur les octets programmés ; dit "
                        "les champs qui diffèrent.",
             .options = {kSerialOption, kWaitOption, kSilenceOption, kJournalOption, kPortOption},
             .notes = "FICHIER « - » : l'entrée standard.",
             .exits = "0 poste identique au fichier, 2 fichier illisible, PX3_SIM_FAULTS "
                      "incorrect ou ligne de commande incorrecte, 3 liaison en échec ou "
                      "abandonnée, 4 poste différent du fichier, 128 + N arrêté par le signal N "
                      "(130 : Ctrl-C)"},
            Verify},
    Command{{.name = "factory",
             .arguments = "[SORTIE]",
             .minArguments = 0,
             .maxArguments = 1,
             .summary = "Garde ce que tient le poste dans sauvegardes/ (ou PX3_BACKUP_DIR), lui "
                        "fait reprendre sa programmation d'usine, puis le relit (une copie de la "
                        "lecture dans sauvegardes/, et dans SORTIE quand il est donné).",
             .options = {kNoBackupOption, kReplaceOption, kSerialOption, kWaitOption,
                         kSilenceOption, kJournalOption, kPortOption},
             .notes = "SORTIE « - » : la sortie standard. Un tube, /dev/stdout ou /dev/null est "
                      "écrit directement ; un fichier ordinaire existant n'est remplacé qu'avec "
                      "--remplacer, en entier une fois la lecture complète.",
             .exits = "0 programmation d'usine faite, 2 SORTIE existante ou impossible à "
                      "écrire, sauvegarde impossible, PX3_SIM_FAULTS incorrect ou ligne de "
                      "commande incorrecte, 3 liaison en échec ou abandonnée, 128 + N arrêté par "
                      "le signal N (130 : Ctrl-C)"},
            Factory},
    Command{{.name = "journal",
             .arguments = "[sync]",
             .minArguments = 0,
             .maxArguments = 1,
             .summary = "Les opérations notées dans le journal du dossier des sauvegardes (ou le "
                        "journal partagé), les plus récentes d'abord ; sync : envoie au serveur "
                        "ce que le journal local tient de plus.",
             .options = {{"--serie", "", "N", "celles du poste de ce numéro de série"},
                         {"--depuis", "", "AAAA-MM-JJ", "celles à partir de ce jour"},
                         {"--fichier", "", "NOM",
                          "celles dont le fichier ou la copie porte ce nom"},
                         {"--csv", "", "", "tous les champs, pour un tableur"},
                         {"--xlsx", "", "CLASSEUR",
                          "tous les champs dans un classeur .xlsx, heures locales en dates"},
                         kJournalOption},
             .notes = "Le journal est journal.sqlite du dossier des sauvegardes (sauvegardes/ "
                      "du dossier courant, ou PX3_BACKUP_DIR).",
             .exits = "0 opérations données (sync : envoyées), 1 aucune ne correspond, 2 "
                      "journal illisible, serveur injoignable ou ligne de commande incorrecte"},
            Journal},
    Command{{.name = "fleet",
             .arguments = "prepare MODELE PLAN.csv | program DOSSIER | status DOSSIER | report DOSSIER",
             .minArguments = 2,
             .maxArguments = 3,
             .summary = "Un lot de postes : un fichier contrôlé par ligne du tableau PLAN.csv "
                        "(colonne serie, colonnes de clés) dans DOSSIER (-o), leur programmation "
                        "sur plusieurs ports à la fois, l'état de chacun d'après le journal ; "
                        "report : le rapport du lot (page HTML, classeur).",
             .options = {{"--sortie", "-o", "DOSSIER",
                          "prepare : le dossier du lot ; report : la page HTML du rapport (- : "
                          "la sortie standard, par défaut)"},
                         {"--xlsx", "", "CLASSEUR", "report : le rapport en classeur .xlsx aussi"},
                         {"--doublons", "", "", "prepare : deux postes peuvent avoir une identité"},
                         {"--bail", "", "S",
                          "prepare avec --journal : un numéro pris par un banc qui ne donne plus "
                          "signe de vie depuis S secondes est redonné (120 par défaut)"},
                         {"--port", "-p", "PORT",
                          "program : un port du banc (sim:N : le poste simulé N) ; un --port par "
                          "port",
                          true},
                         kJournalOption},
             .notes = "program attend chaque poste sans limite de temps, le sauvegarde, le "
                      "programme et le vérifie, puis dit le numéro à étiqueter ; Esc ou Ctrl-C "
                      "arrête tous les ports. Avec un journal partagé, le lot est partagé entre les "
                      "bancs (PX3_BENCH nomme celui-ci) : prepare l'inscrit sur le serveur, "
                      "chaque program y prend ses numéros, status y lit l'état de chacun ; un "
                      "lot partagé ne part pas sans son serveur.",
             .exits = "0 fichiers écrits ou lot tout programmé, 1 une ligne refusée (rien "
                      "n'est écrit) ou des postes non programmés, 2 fichier illisible, serveur "
                      "du lot inutilisable ou ligne de commande incorrecte, 128 + N arrêté par "
                      "le signal N (130 : Ctrl-C)"},
            Fleet},
    Command{{.name = "init",
             .arguments = "[DOSSIER]",
             .minArguments = 0,
             .maxArguments = 1,
             .summary = "Copie PROGDEF.PX3 et px3aide.hlp livrés avec px3 dans DOSSIER (par "
                        "défaut le dossier courant), sans rien écraser.",
             .notes = "DOSSIER est créé s'il manque et que son dossier parent existe.",
             .exits = "0 fichiers en place, 2 fichiers livrés introuvables, copie impossible "
                      "ou ligne de commande incorrecte"},
            Init},
    Command{{.name = "ports",
             .summary = "Les ports série où peut être branché un poste (adaptateurs USB, ports "
                        "de la carte mère), chacun libre ou occupé par un autre programme.",
             .exits = "0 ports trouvés, 1 aucun port, 2 ligne de commande incorrecte"},
            Ports},
};

void PrintUsage(std::ostream& os) {
  os << "Usage : px3                  personnalisation plein écran (terminal de 80 x 25)\n"
        "        px3 COMMANDE ARGUMENTS [OPTIONS]\n"
        "        px3 COMMANDE --help  l'usage et les options d'une commande\n"
        "\nCommandes :\n";
  for (const Command& c : kCommands) {
    os << Wrapped("  " + UsageLine(c.usage), kTextColumns, 8);
    os << Wrapped("      " + std::string(c.usage.summary), kTextColumns, 6);
  }
  os << "  px3 --help, -h\n      cette aide\n"
        "  px3 --version\n      la version de px3\n\n";
  os << Wrapped(
      "Un FICHIER « - » est l'entrée standard, une SORTIE « - » la sortie standard. Le poste "
      "est sur le port de --port, sinon de PX3_SERIAL (sim : le poste simulé) ; la connexion "
      "l'attend 60 s, ou S secondes avec --attente S ; un transfert échoue après 30 s sans "
      "un octet du poste, ou S secondes avec --silence S ; Ctrl-C l'arrête. Codes de sortie : 0 réussite, 1 "
      "contrôles non passés, fichiers différents ou aucun port, 2 fichier illisible ou "
      "ligne de commande incorrecte, 3 liaison en échec ou abandonnée, 4 poste différent du "
      "fichier, 128 + N arrêté par le signal N. Chaque opération sur le poste est notée dans le journal du dossier des "
      "sauvegardes (px3 journal), ou dans le journal partagé (serveur PostgreSQL) de "
      "PX3_JOURNAL ou --journal URL. Voir man px3.");
}

// Reports a standard output that could not take what was written: a full
// disk, a closed pipe.
int CheckedOutput(int status, CommandStreams streams) {
  streams.out.flush();
  if (streams.out) return status;
  const int error = OutputErrorOf(streams.out);
  streams.err << "px3 : écriture impossible sur la sortie standard : "
              << (error != 0 ? SystemErrorText(error) : "erreur d'écriture") << "\n";
  return kUnreadable;
}

// Options given before the command's name (px3 --port sim read -) are the
// command's own: how many of the arguments they take.
std::size_t LeadingOptions(const std::vector<std::string>& args) {
  std::size_t at = 0;
  while (at < args.size() && args[at].size() > 1 && args[at][0] == '-' && args[at] != "--") {
    const std::string name = args[at].substr(0, args[at].find('='));
    const OptionUsage* known = nullptr;
    for (const Command& c : kCommands)
      for (const OptionUsage& option : c.usage.options)
        if (option.name == name || option.shortName == name) known = &option;
    if (known == nullptr) break;
    const bool valueFollows = !known->value.empty() && name.size() == args[at].size();
    at += valueFollows ? 2 : 1;
  }
  return std::min(at, args.size());
}

const Command* CommandNamed(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.usage.name == name) return &c;
  return nullptr;
}

int RunNamedCommand(const std::vector<std::string>& args, CommandStreams streams,
                    const Settings& settings) {
  const CommandLineRequest request = ReadCommandLine(args);
  switch (request.kind) {
    case CommandLineRequest::kUsage:
      PrintUsage(streams.out);
      return kSuccess;
    case CommandLineRequest::kVersion:
      streams.out << "px3 " << PX3_VERSION << "\n";
      return kSuccess;
    case CommandLineRequest::kCommandHelp:
      streams.out << CommandHelp(CommandNamed(request.command)->usage);
      return kSuccess;
    case CommandLineRequest::kRefused:
      if (request.command.empty()) {
        streams.err << "px3 : " << request.problem << "\n";
      } else {
        streams.err << Wrapped("px3 " + request.command + " : " + request.problem + " (px3 " +
                                   request.command + " --help en donne l'usage)",
                               kTextColumns, 6);
      }
      return kUnreadable;
    case CommandLineRequest::kCommand:
      break;
  }
  const Command& c = *CommandNamed(request.command);
  const std::string_view name = c.usage.name;
  // A shared journal that is no connection string is refused before the
  // set is touched.
  const bool takesJournal = std::any_of(c.usage.options.begin(), c.usage.options.end(),
                                        [](const OptionUsage& o) { return o.name == "--journal"; });
  if (const std::string shared = SharedJournal(request.arguments, settings);
      takesJournal && !shared.empty() && !journal::IsConnectionString(shared)) {
    streams.err << "px3 " << name << " : --journal (ou PX3_JOURNAL) attend une chaîne de "
                   "connexion :\npx3 : postgresql://UTILISATEUR@SERVEUR/BASE, ou host=... "
                   "dbname=...\n";
    return kUnreadable;
  }
  return c.run(request.arguments, streams, settings);
}

}  // namespace

const CommandUsage* CommandUsageOf(std::string_view name) {
  const Command* c = CommandNamed(name);
  return c ? &c->usage : nullptr;
}

CommandLineRequest ReadCommandLine(std::vector<std::string> args) {
  if (const std::size_t leading = LeadingOptions(args); leading > 0 && leading < args.size()) {
    // The name first, then its options, then the rest.
    std::rotate(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(leading),
                args.begin() + static_cast<std::ptrdiff_t>(leading) + 1);
  }
  CommandLineRequest request;
  const std::string_view name = args.empty() ? std::string_view{} : std::string_view(args[0]);
  if (name == "--help" || name == "-h") {
    request.kind = CommandLineRequest::kUsage;
    return request;
  }
  if (name == "--version") {
    request.kind = CommandLineRequest::kVersion;
    return request;
  }
  const Command* c = CommandNamed(name);
  if (!c) {
    request.problem = "commande inconnue « " + std::string(name) + " » (px3 --help donne la liste)";
    return request;
  }
  request.command = std::string(name);
  ParseResult parsed = ParseArguments(c->usage, {args.begin() + 1, args.end()});
  if (!parsed.parsed) {
    request.problem = parsed.problem;
    return request;
  }
  request.kind = parsed.parsed->helpAsked ? CommandLineRequest::kCommandHelp : CommandLineRequest::kCommand;
  request.arguments = std::move(*parsed.parsed);
  return request;
}

int RunCommandLine(const std::vector<std::string>& args, CommandStreams given,
                   const Settings& settings) {
  // Names and reasons quoting them reach the terminal without their
  // control characters.
  PrintableStream err(given.err);
  const CommandStreams streams{given.out, err, given.in, given.rawErr ? given.rawErr : &given.err};
  return CheckedOutput(RunNamedCommand(args, streams, settings), streams);
}

}  // namespace px3::cli
