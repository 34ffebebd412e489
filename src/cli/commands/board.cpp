// px3 board: the workshop's board in a browser. Its server is the program
// px3-board, beside px3 (or in lib/px3/ of the installation), run in px3's
// place: the HTTP library and what it loads are loaded only by it, never
// by the other commands. The shared journal goes to it in PX3_JOURNAL, not
// on its command line, where the process list would show it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/common_options.h"
#include "cli/failure.h"
#include "cli/journal_place.h"

extern char** environ;

namespace px3::cli {
namespace {

constexpr std::string_view kName = "board";

// px3-board beside this px3 (the build folder), or where the installation
// puts it; empty when neither is there.
std::filesystem::path BoardProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  for (const std::filesystem::path& place :
       {self.parent_path() / "px3-board", self.parent_path() / ".." / "lib" / "px3" / "px3-board"})
    if (access(place.c_str(), X_OK) == 0) return place;
  return {};
}

}  // namespace

const CommandUsage& BoardUsage() {
  static const CommandUsage usage{
      .name = kName,
      .summary = "Le tableau de l'atelier dans un navigateur : chaque lot (avancement, "
                 "restants, premier passage, fin prévue), chaque banc avec ses ports en direct, "
                 "les derniers échecs ; en lecture seule, du journal partagé ou des dossiers de "
                 "lots donnés.",
      .options = {kJournalOption,
                  {"--dossier", "", "DOSSIER",
                   "sans serveur : le lot de ce dossier et son journal (plusieurs fois pour "
                   "plusieurs lots)",
                   true},
                  {"--ecoute", "", "ADRESSE:PORT",
                   "l'adresse où répondre ; 127.0.0.1:8080 par défaut, la seule sans jeton"},
                  {"--jeton-fichier", "", "FICHIER",
                   "le jeton que demande le tableau (sa première ligne, 16 caractères au moins) ; "
                   "exigé hors de 127.0.0.1"}},
      .notes = "Pages : / (le tableau), /lots/ID (le rapport d'un lot), /api/lots, "
               "/api/lots/ID, /api/benches (JSON), /metrics (Prometheus). Avec un jeton, "
               "ouvrir une fois /?jeton=JETON (un cookie le garde ensuite), ou l'envoyer en "
               "« Authorization: Bearer JETON ». Ctrl-C ou SIGTERM l'arrête.",
      .exits = "0 arrêté par Ctrl-C ou SIGTERM, 2 adresse indisponible, journal, dossier ou "
               "jeton inutilisable, ou ligne de commande incorrecte"};
  return usage;
}

int RunBoard(const Invocation& call) {
  const ParsedArguments& args = call.args;
  const std::filesystem::path program = BoardProgram();
  if (program.empty()) {
    Say(call.streams.err, {.command = kName,
                           .what = "px3-board introuvable à côté de px3 ou dans lib/px3/",
                           .consequence = "il s'installe avec px3 (make install)"});
    return kUnreadable;
  }
  std::vector<std::string> argv = {"px3 board"};
  for (const std::string_view option : {"--ecoute", "--jeton-fichier"})
    if (const auto value = args.Value(option))
      argv.insert(argv.end(), {std::string(option), *value});
  const std::vector<std::string> folders = args.Values("--dossier");
  for (const std::string& folder : folders) argv.insert(argv.end(), {"--dossier", folder});
  // The environment as it is, but for the journal, which says the one to
  // read (none with folders).
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "PX3_JOURNAL=", 12) != 0) environment.emplace_back(*entry);
  if (const std::string journal = SharedJournal(args, call.settings);
      folders.empty() && !journal.empty())
    environment.push_back("PX3_JOURNAL=" + journal);
  std::vector<char*> argvPointers;
  for (std::string& arg : argv) argvPointers.push_back(arg.data());
  argvPointers.push_back(nullptr);
  std::vector<char*> environmentPointers;
  for (std::string& entry : environment) environmentPointers.push_back(entry.data());
  environmentPointers.push_back(nullptr);
  call.streams.out.flush();
  call.streams.err.flush();
  execve(program.c_str(), argvPointers.data(), environmentPointers.data());
  Say(call.streams.err, {.command = kName,
                         .what = "px3-board ne démarre pas",
                         .where = program.string(),
                         .reason = std::strerror(errno)});
  return kUnreadable;
}

}  // namespace px3::cli
