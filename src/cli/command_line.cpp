#include "cli/command_line.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#include <unistd.h>

#include "cli/file_commands.h"
#include "cli/init_command.h"
#include "cli/printable_text.h"
#include "cli/set_commands.h"
#include "cli/shipped_data.h"
#include "files/read_copies.h"
#include "platform/cp437.h"
#include "platform/real_clock.h"
#include "platform/signal_watch.h"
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

// The options every transfer takes: the time allowed for the connection.
std::optional<TransferOptions> TransferOptionsOf(const Parsed& parsed, CommandStreams streams) {
  TransferOptions options;
  options.progressOnTerminal = ::isatty(STDERR_FILENO) == 1;
  if (const auto wait = parsed.Value("--attente")) {
    const auto seconds = WholeNumber(*wait);
    if (!seconds || *seconds < 1 || *seconds > 86'400) {
      streams.err << "px3 : --attente attend un nombre de secondes de 1 à 86400\n";
      return std::nullopt;
    }
    options.connectTimeout = *seconds * 1000;
  }
  return options;
}

// Runs `work` on the line PX3_SERIAL names, on the real clock; Ctrl-C (and
// SIGTERM, SIGHUP) end the exchange as Esc does on the screens, and the
// line is given back as the command returns. The signals are watched before
// the line is opened. A simulated set that could not keep its memory says
// why at the end.
int WithSetLine(CommandStreams streams, const std::function<int(SetLine&)>& work) {
  RealClock clock;
  SignalWatch signals(clock.notifyFd());
  sim::ChosenDevice chosen = sim::OpenChosenDevice(std::getenv("PX3_SERIAL"), clock);
  // A simulated set that could not keep its memory refused the change; the
  // reason is its file's.
  struct StoreProblemSaid {
    sim::ChosenDevice& chosen;
    std::ostream& err;
    ~StoreProblemSaid() {
      if (const std::string p = sim::SimulatedStoreProblem(chosen.simulated); !p.empty())
        err << "px3 : " << p << "\n";
    }
  } storeProblemSaid{chosen, streams.err};
  bool stopped = false;
  std::string problem = Cp437ToUtf8(chosen.problem);
  while (!problem.empty() && problem.front() == ' ') problem.erase(0, 1);
  if (!chosen.reason.empty()) problem += " (" + chosen.reason + ")";
  SetLine line{chosen.device.get(), problem, clock, [&] {
                 // Ctrl-Z suspends the command as it would any other.
                 if (signals.TakeSuspend()) signals.SuspendProcess();
                 if (!stopped) stopped = signals.TakeStopSignal() != 0;
                 return stopped;
               }};
  return work(line);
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
  return WithSetLine(streams,
      [&](SetLine& line) { return ReadCommand(line, args.positional[0], *options, streams); });
}

int Verify(const Parsed& args, CommandStreams streams) {
  const auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  return WithSetLine(streams,
      [&](SetLine& line) { return VerifyCommand(line, args.positional[0], *options, streams); });
}

int Program(const Parsed& args, CommandStreams streams) {
  auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  const std::filesystem::path file = args.positional[0];
  options->backupFirst = !args.Has("--sans-sauvegarde");
  options->backupFolder =
      ReadCopiesFolder(std::getenv("PX3_BACKUP_DIR"), std::filesystem::absolute(file).parent_path());
  return WithSetLine(streams,
      [&](SetLine& line) { return ProgramCommand(line, file, *options, streams); });
}

int Factory(const Parsed& args, CommandStreams streams) {
  const auto options = TransferOptionsOf(args, streams);
  if (!options) return kUnreadable;
  std::optional<std::filesystem::path> out;
  if (!args.positional.empty()) out = args.positional[0];
  return WithSetLine(streams, [&](SetLine& line) { return FactoryCommand(line, out, *options, streams); });
}

int Check(const Parsed& args, CommandStreams streams) {
  return WithoutWaits([&] { return CheckCommand(args.positional[0], streams); });
}

int Print(const Parsed& args, CommandStreams streams) {
  const char* printer = std::getenv("PX3_PRINTER");
  PrintTarget target{printer ? printer : "", args.Value("-o"), ::isatty(STDOUT_FILENO) == 1};
  return WithoutWaits([&] {
    return PrintCommand(args.positional[0], args.Value("--serie").value_or(""), target, streams);
  });
}

int Diff(const Parsed& args, CommandStreams streams) {
  return WithoutWaits(
      [&] { return DiffCommand(args.positional[0], args.positional[1], streams); });
}

const std::array kCommands = {
    Command{"check", "FICHIER",
            "contrôles de cohérence de FICHIER ; donne le premier contrôle non passé", 1, 1,
            {}, {}, Check},
    Command{"print", "FICHIER [--serie N] [-o SORTIE]",
            "imprime FICHIER sur l'imprimante de PX3_PRINTER, ou dans SORTIE (- : la sortie "
            "standard)",
            1, 1, {"--serie", "-o"}, {}, Print},
    Command{"diff", "A B",
            "les différences entre deux fichiers, champ par champ, puis les octets sans champ",
            2, 2, {}, {}, Diff},
    Command{"read", "SORTIE [--attente S]",
            "lit le poste et l'enregistre dans le fichier SORTIE", 1, 1, {"--attente"}, {}, Read},
    Command{"program", "FICHIER [--sans-sauvegarde] [--attente S]",
            "contrôle FICHIER, sauvegarde le poste dans sauvegardes/, le programme et le "
            "vérifie en le relisant",
            1, 1, {"--attente"}, {"--sans-sauvegarde"}, Program},
    Command{"verify", "FICHIER [--attente S]",
            "relit le poste et le compare à FICHIER sur les octets programmés", 1, 1,
            {"--attente"}, {}, Verify},
    Command{"factory", "[SORTIE] [--attente S]",
            "fait reprendre au poste sa programmation d'usine, puis le relit (dans SORTIE si "
            "donné)",
            0, 1, {"--attente"}, {}, Factory},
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
        "\nLe poste est sur la ligne de PX3_SERIAL (sim : le poste simulé) ; la connexion "
        "l'attend\n60 s, ou S secondes avec --attente S. Codes de sortie : 0 réussite, "
        "1 contrôles\nnon passés ou fichiers différents, 2 fichier illisible, 3 liaison en "
        "échec ou\nabandonnée, 4 poste différent du fichier. Voir man px3.\n";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, CommandStreams given) {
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
    const auto parsed = ParseArguments(c, {args.begin() + 1, args.end()}, streams);
    return parsed ? c.run(*parsed, streams) : kUnreadable;
  }
  streams.err << "px3 : commande inconnue « " << name << " » (px3 --help donne la liste)\n";
  return kUnreadable;
}

}  // namespace px3::cli
