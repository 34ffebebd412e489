#include "cli/command_line.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/field_commands.h"
#include "cli/file_commands.h"
#include "cli/init_command.h"
#include "cli/journal_command.h"
#include "cli/printable_text.h"
#include "cli/serial_number.h"
#include "cli/set_commands.h"
#include "cli/shipped_data.h"
#include "files/read_copies.h"
#include "journal/conversation_journal.h"
#include "journal/sqlite_journal.h"
#include "platform/cp437.h"
#include "platform/clock.h"
#include "platform/real_clock.h"
#include "platform/signal_watch.h"
#include "platform/standard_streams.h"
#include "sim/device_choice.h"

#ifndef PX3_VERSION
#define PX3_VERSION "0"
#endif

namespace px3::cli {
namespace {

// A command's arguments once its options are taken out.
struct Parsed {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> values;  // option -> its value
  std::map<std::string, bool, std::less<>> flags;
  bool Has(std::string_view flag) const { return flags.find(flag) != flags.end(); }
  std::optional<std::string> Value(std::string_view option) const {
    const auto at = values.find(option);
    return at == values.end() ? std::nullopt : std::optional<std::string>(at->second);
  }
};

struct Command {
  std::string_view name;
  std::string_view usage;    // the arguments, as the help shows them
  std::string_view summary;  // French
  std::size_t minPositional;
  std::size_t maxPositional;
  std::vector<std::string_view> valueOptions;
  std::vector<std::string_view> flagOptions;
  std::function<int(const Parsed&, CommandStreams)> run;
};

bool Contains(const std::vector<std::string_view>& list, std::string_view s) {
  for (std::string_view item : list)
    if (item == s) return true;
  return false;
}

std::optional<Parsed> ParseArguments(const Command& c, const std::vector<std::string>& args,
                                     CommandStreams streams) {
  Parsed parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (Contains(c.valueOptions, a)) {
      if (i + 1 >= args.size()) {
        streams.err << "px3 " << c.name << " : " << a << " attend une valeur\n";
        return std::nullopt;
      }
      parsed.values[a] = args[++i];
    } else if (Contains(c.flagOptions, a)) {
      parsed.flags[a] = true;
    } else if (a.size() > 1 && a[0] == '-') {
      streams.err << "px3 " << c.name << " : option inconnue " << a << "\n";
      return std::nullopt;
    } else {
      parsed.positional.push_back(a);
    }
  }
  if (parsed.positional.size() < c.minPositional || parsed.positional.size() > c.maxPositional) {
    streams.err << "px3 " << c.name << " : arguments attendus : " << c.usage << "\n";
    return std::nullopt;
  }
  return parsed;
}

std::optional<long> WholeNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A whole number of seconds from 1 to a day, for `option`: nothing when
// the option is not given, -1 (said) when its value is not that.
std::optional<Clock::Ms> Seconds(const Parsed& parsed, std::string_view option,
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
// the silence of the set that fails a transfer, the set's serial number.
std::optional<TransferOptions> TransferOptionsOf(const Parsed& parsed, CommandStreams streams) {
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
  return options;
}

// The backups folder beside `file` (PX3_BACKUP_DIR when set), which holds
// the journal.
std::filesystem::path BackupFolderBeside(const std::filesystem::path& file) {
  return ReadCopiesFolder(std::getenv("PX3_BACKUP_DIR"),
                          std::filesystem::absolute(file).parent_path());
}

// The shared journal: --journal, or PX3_JOURNAL (put there by
// RunCommandLine); empty for the local journal alone.
std::string SharedJournal(const Parsed& args) { return args.Value("--journal").value_or(""); }

// Runs `work` on the line PX3_SERIAL names, on the real clock. Ctrl-C,
// SIGTERM and SIGHUP end the exchange as Esc does on the screens; once the
// line is given back and the handlers put back, px3 ends by that signal, so
// that a shell loop over several sets stops too. The signals are watched
// before the line is opened.
//
// The conversation is recorded in the journal of `backupFolder`; a journal
// that cannot be written is said in one line, and the work goes on. A
// simulated set that could not keep its memory says why at the end.
int WithSetLine(TransferOptions options, const std::filesystem::path& backupFolder,
                const std::string& server, CommandStreams streams,
                const std::function<int(SetLine&, const TransferOptions&)>& work) {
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
    sim::ChosenDevice chosen = sim::OpenChosenDevice(std::getenv("PX3_SERIAL"), clock);
    journal::Journal journal(
        {.file = backupFolder / journal::kJournalFileName,
         .report = [&streams](const journal::JournalProblem& problem) {
           streams.err << "px3 : " << problem.Text() << "\n";
         },
         .server = server},
        journal::RunSource(chosen.name));
    journal::ConversationJournal recorder(journal);
    recorder.SetSerial(options.serial);
    std::string problem = Cp437ToUtf8(chosen.problem);
    while (!problem.empty() && problem.front() == ' ') problem.erase(0, 1);
    if (!chosen.reason.empty()) problem += " (" + chosen.reason + ")";
    SetLine line{chosen.device.get(), problem, clock, [&] {
                   // Ctrl-Z suspends the command as it would any other.
                   if (signals.TakeSuspend()) signals.SuspendProcess();
                   return stopSignal() != 0;
                 },
                 chosen.name, &recorder};
    status = work(line, options);
    stopSignal();  // one that came after the last wait ends px3 all the same
    // A simulated set that could not keep its memory refused the change;
    // the reason is its file's.
    if (const std::string p = sim::SimulatedStoreProblem(chosen.simulated); !p.empty())
      streams.err << "px3 : " << p << "\n";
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

int Init(const Parsed& args, CommandStreams streams) {
  const auto data = ShippedDataDirectory(RunningProgramPath());
  if (!data) {
    streams.err << "px3 init : fichiers livrés introuvables (PROGDEF.PX3, px3aide.hlp) ; "
                   "réinstallez px3\n";
    return kUnreadable;
  }
  const std::string folder = args.positional.empty() ? "." : args.positional[0];
  return WithoutWaits([&] { return InitFolder(*data, folder, streams); });
}

int Read(const Parsed& args, CommandStreams streams) {
  const auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  const std::filesystem::path out = args.positional[0];
  return WithSetLine(*options, BackupFolderBeside(out), SharedJournal(args), streams,
                     [&](SetLine& line, const TransferOptions& o) {
                       return ReadCommand(line, out, o, streams);
                     });
}

int Verify(const Parsed& args, CommandStreams streams) {
  const auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  const std::filesystem::path file = args.positional[0];
  return WithSetLine(*options, BackupFolderBeside(file), SharedJournal(args), streams,
                     [&](SetLine& line, const TransferOptions& o) {
                       return VerifyCommand(line, file, o, streams);
                     });
}

int Program(const Parsed& args, CommandStreams streams) {
  auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  const std::filesystem::path file = args.positional[0];
  options->backupFirst = !args.Has("--sans-sauvegarde");
  options->backupFolder = BackupFolderBeside(file);
  return WithSetLine(*options, options->backupFolder, SharedJournal(args), streams,
                     [&](SetLine& line, const TransferOptions& o) {
                       return ProgramCommand(line, file, o, streams);
                     });
}

int Factory(const Parsed& args, CommandStreams streams) {
  auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  std::optional<std::filesystem::path> out;
  if (!args.positional.empty()) out = args.positional[0];
  options->backupFirst = !args.Has("--sans-sauvegarde");
  options->backupFolder =
      out ? BackupFolderBeside(*out)
          : ReadCopiesFolder(std::getenv("PX3_BACKUP_DIR"), std::filesystem::current_path());
  const std::filesystem::path folder = options->backupFolder;
  return WithSetLine(*options, folder, SharedJournal(args), streams, [&](SetLine& line, const TransferOptions& o) {
    return FactoryCommand(line, out, o, streams);
  });
}

int Journal(const Parsed& args, CommandStreams streams) {
  const std::filesystem::path folder =
      ReadCopiesFolder(std::getenv("PX3_BACKUP_DIR"), std::filesystem::current_path());
  if (!args.positional.empty()) {
    if (args.positional[0] != "sync") {
      streams.err << "px3 journal : arguments attendus : [sync] [--journal URL] [--serie N] ...\n";
      return kUnreadable;
    }
    return JournalSyncCommand(folder / journal::kJournalFileName, SharedJournal(args), streams);
  }
  return JournalCommand({.file = folder / journal::kJournalFileName,
                         .serial = args.Value("--serie").value_or(""),
                         .since = args.Value("--depuis").value_or(""),
                         .fileName = args.Value("--fichier").value_or(""),
                         .csv = args.Has("--csv"),
                         .server = SharedJournal(args)},
                        streams);
}

int Check(const Parsed& args, CommandStreams streams) {
  return WithoutWaits([&] { return CheckCommand(args.positional[0], streams); });
}

int Print(const Parsed& args, CommandStreams streams) {
  const char* printer = std::getenv("PX3_PRINTER");
  PrintTarget target{printer ? printer : "", args.Value("-o"), StandardOutputIsTerminal()};
  return WithoutWaits([&] {
    return PrintCommand(args.positional[0], args.Value("--serie").value_or(""), target, streams);
  });
}

int Diff(const Parsed& args, CommandStreams streams) {
  return WithoutWaits([&] {
    return DiffCommand(args.positional[0], args.positional[1], streams,
                       {.byKeys = args.Has("--cles")});
  });
}

int Export(const Parsed& args, CommandStreams streams) {
  const auto factory = ShippedFactoryImage(streams);
  if (!factory) return kUnreadable;
  return WithoutWaits(
      [&] { return ExportCommand(args.positional[0], *factory, args.Value("-o"), streams); });
}

int Import(const Parsed& args, CommandStreams streams) {
  const auto factory = ShippedFactoryImage(streams);
  if (!factory) return kUnreadable;
  return WithoutWaits(
      [&] { return ImportCommand(args.positional[0], *factory, args.Value("-o"), streams); });
}

int Get(const Parsed& args, CommandStreams streams) {
  return WithoutWaits([&] {
    return GetCommand(args.positional[0], {args.positional.begin() + 1, args.positional.end()},
                      streams);
  });
}

int Set(const Parsed& args, CommandStreams streams) {
  return WithoutWaits([&] {
    return SetCommand(args.positional[0], {args.positional.begin() + 1, args.positional.end()},
                      args.Value("-o"), streams);
  });
}

int Channels(const Parsed& args, CommandStreams streams) {
  const std::string& verb = args.positional[0];
  if (verb == "export" && args.positional.size() == 2)
    return WithoutWaits(
        [&] { return ChannelsExportCommand(args.positional[1], args.Value("-o"), streams); });
  if (verb == "import" && args.positional.size() == 3)
    return WithoutWaits([&] {
      return ChannelsImportCommand(args.positional[1], args.positional[2], args.Value("-o"),
                                   streams);
    });
  streams.err << "px3 channels : arguments attendus : export FICHIER [-o PLAN.csv] ou import "
                 "FICHIER PLAN.csv [-o SORTIE]\n";
  return kUnreadable;
}

const std::array kCommands = {
    Command{"check", "FICHIER",
            "contrôles de cohérence de FICHIER ; donne le premier contrôle non passé", 1, 1,
            {}, {}, Check},
    Command{"print", "FICHIER [--serie N] [-o SORTIE]",
            "imprime FICHIER sur l'imprimante de PX3_PRINTER, ou dans SORTIE (- : la sortie "
            "standard)",
            1, 1, {"--serie", "-o"}, {}, Print},
    Command{"diff", "A B [--cles]",
            "les différences entre deux fichiers, champ par champ, puis les octets sans champ "
            "(--cles : par clé et valeur)",
            2, 2, {}, {"--cles"}, Diff},
    Command{"export", "FICHIER [-o SORTIE]",
            "la configuration de FICHIER en texte (TOML), champ par champ dans l'ordre des menus",
            1, 1, {"-o"}, {}, Export},
    Command{"import", "TEXTE [-o SORTIE.PX3]",
            "le fichier de configuration d'un texte d'export (- : l'entrée standard)", 1, 1,
            {"-o"}, {}, Import},
    Command{"get", "FICHIER [CLE|PREFIXE ...]",
            "les champs de FICHIER (tous, ou ceux des clés données) en lignes clé = valeur", 1,
            1000, {}, {}, Get},
    Command{"set", "FICHIER CLE=VALEUR ... [-o SORTIE]",
            "change des champs comme les écrans, écrit FICHIER (ou SORTIE), puis dit les "
            "contrôles non passés",
            2, 1000, {"-o"}, {}, Set},
    Command{"channels", "export FICHIER [-o PLAN.csv] | import FICHIER PLAN.csv [-o S]",
            "le plan des canaux en CSV pour un tableur, ou remplacé depuis un tel fichier", 2, 3,
            {"-o"}, {}, Channels},
    Command{"read", "SORTIE [--remplacer] [--serie N]",
            "lit le poste dans SORTIE (un fichier existant : avec --remplacer)", 1, 1,
            {"--attente", "--silence", "--serie", "--journal"}, {"--remplacer"}, Read},
    Command{"program", "FICHIER [--sans-sauvegarde] [--serie N]",
            "contrôle FICHIER, sauvegarde le poste dans sauvegardes/, le programme et le "
            "vérifie en le relisant",
            1, 1, {"--attente", "--silence", "--serie", "--journal"}, {"--sans-sauvegarde"}, Program},
    Command{"verify", "FICHIER [--serie N]",
            "relit le poste et le compare à FICHIER ; dit les champs qui diffèrent", 1, 1,
            {"--attente", "--silence", "--serie", "--journal"}, {}, Verify},
    Command{"factory", "[SORTIE] [--sans-sauvegarde] [--remplacer] [--serie N]",
            "sauvegarde le poste, lui fait reprendre sa programmation d'usine, le relit", 0, 1,
            {"--attente", "--silence", "--serie", "--journal"}, {"--sans-sauvegarde", "--remplacer"}, Factory},
    Command{"journal", "[sync] [--serie N] [--depuis AAAA-MM-JJ] [--fichier NOM] [--csv]",
            "les opérations sur les postes, plus récentes d'abord ; sync : au serveur",
            0, 1, {"--serie", "--depuis", "--fichier", "--journal"}, {"--csv"}, Journal},
    Command{"init", "[DOSSIER]",
            "copie PROGDEF.PX3 et px3aide.hlp dans DOSSIER (par défaut le dossier courant), "
            "sans rien écraser",
            0, 1, {}, {}, Init},
};

void PrintUsage(std::ostream& os) {
  os << "Usage : px3                  personnalisation plein écran (terminal de 80 x 25)\n"
        "        px3 COMMANDE ARGUMENTS\n"
        "\nCommandes :\n";
  for (const Command& c : kCommands)
    os << "  px3 " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
  os << "  px3 --help, -h\n      cette aide\n"
        "  px3 --version\n      la version de px3\n"
        "\nLe poste est sur la ligne de PX3_SERIAL (sim : le poste simulé). Les commandes\n"
        "read, program, verify et factory prennent --attente S (la connexion attend le\n"
        "poste S s, 60 par défaut) et --silence S (un transfert échoue après S s sans un\n"
        "octet du poste, 30 par défaut) ; Ctrl-C les arrête. Chaque opération sur le\n"
        "poste est notée dans le journal du dossier des sauvegardes (px3 journal), ou\n"
        "dans le journal partagé (serveur PostgreSQL) de PX3_JOURNAL ou --journal URL.\n"
        "Codes de sortie : 0 réussite, 1 contrôles non passés ou fichiers différents,\n"
        "2 fichier illisible ou ligne de commande refusée, 3 liaison en échec ou\n"
        "abandonnée, 4 poste différent du fichier. Voir man px3.\n";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, CommandStreams given,
                   const std::string& sharedJournal) {
  // Names and reasons quoting them reach the terminal without their
  // control characters.
  PrintableStream err(given.err);
  const CommandStreams streams{given.out, err};
  const std::string_view name = args.empty() ? std::string_view{} : std::string_view(args[0]);
  if (name == "--help" || name == "-h") {
    PrintUsage(streams.out);
    return kSuccess;
  }
  if (name == "--version") {
    streams.out << "px3 " << PX3_VERSION << "\n";
    return kSuccess;
  }
  for (const Command& c : kCommands) {
    if (c.name != name) continue;
    auto parsed = ParseArguments(c, {args.begin() + 1, args.end()}, streams);
    if (!parsed) return kUnreadable;
    // PX3_JOURNAL for the commands that record or list, unless --journal
    // names another.
    if (!sharedJournal.empty() && Contains(c.valueOptions, "--journal"))
      parsed->values.try_emplace("--journal", sharedJournal);
    return c.run(*parsed, streams);
  }
  streams.err << "px3 : commande inconnue « " << name << " » (px3 --help donne la liste)\n";
  return kUnreadable;
}

}  // namespace px3::cli
