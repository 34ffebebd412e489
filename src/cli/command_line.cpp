#include "cli/command_line.h"

#include <array>
#include <functional>
#include <ostream>
#include <string_view>

#include "cli/init_command.h"
#include "cli/shipped_data.h"

#ifndef PX3_VERSION
#define PX3_VERSION "0"
#endif

namespace px3::cli {
namespace {

using Arguments = std::vector<std::string>;  // after the command's name

struct Command {
  std::string_view name;
  std::string_view usage;    // the arguments, as the help shows them
  std::string_view summary;  // one line of French
  std::size_t minArguments;
  std::size_t maxArguments;
  std::function<int(const Arguments&, CommandStreams)> run;
};

int Init(const Arguments& args, CommandStreams streams) {
  const auto data = ShippedDataDirectory(RunningProgramPath());
  if (!data) {
    streams.err << "px3 init : fichiers livrés introuvables (PROGDEF.PX3, px3aide.hlp) ; "
                   "réinstallez px3\n";
    return kUnreadable;
  }
  return InitFolder(*data, std::filesystem::path(args.empty() ? std::string(".") : args[0]), streams);
}

const std::array kCommands = {
    Command{"init", "[DOSSIER]",
            "copie PROGDEF.PX3 et px3aide.hlp dans DOSSIER (par défaut le dossier courant), "
            "sans rien écraser",
            0, 1, Init},
};

void PrintUsage(std::ostream& os) {
  os << "Usage : px3                  personnalisation plein écran (terminal de 80 x 25)\n"
        "        px3 COMMANDE ARGUMENTS\n"
        "\nCommandes :\n";
  for (const Command& c : kCommands) {
    std::string head = std::string("  px3 ") + std::string(c.name) + " " + std::string(c.usage);
    os << head << "\n      " << c.summary << "\n";
  }
  os << "  px3 --help, -h               cette aide\n"
        "  px3 --version                la version de px3\n"
        "\nVariables : PX3_SERIAL (ligne du poste, sim pour le poste simulé), PX3_PRINTER,\n"
        "PX3_DRIVE_A, PX3_DRIVE_B. Voir man px3.\n";
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, CommandStreams streams) {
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
    const Arguments rest(args.begin() + 1, args.end());
    if (rest.size() < c.minArguments || rest.size() > c.maxArguments) {
      streams.err << "px3 " << c.name << " : arguments attendus : " << c.usage << "\n";
      return kUnreadable;
    }
    return c.run(rest, streams);
  }
  streams.err << "px3 : commande inconnue « " << name << " » (px3 --help donne la liste)\n";
  return kUnreadable;
}

}  // namespace px3::cli
