/*
 * Turns the command line into BoardOptions, or into one problem to show. A single pass takes the
 * arguments as name and value pairs and sets the token file's path aside. The checks follow in a
 * fixed order: the journal, the folders, the token file, then OptionsProblem on the whole. The
 * first one that fails ends the parse, so options are handed back only when everything passed.
 */
#include "board/board_arguments.h"

#include <system_error>

#include "journal/pg_connection.h"

namespace px3::board {

BoardArguments ParseBoardArguments(const std::vector<std::string>& args, const Settings& settings) {
  BoardOptions options{.backupDir = settings.backupDir};
  std::string tokenFile;
  bool journalGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name != "--journal" && name != "--dossier" && name != "--ecoute" &&
        name != "--jeton-fichier")
      return {.problem = "option inconnue : " + name};
    if (i + 1 >= args.size()) return {.problem = name + " attend une valeur"};
    const std::string& value = args[++i];
    if (name == "--journal") {
      options.journal = value;
      journalGiven = true;
    } else if (name == "--dossier") {
      options.folders.emplace_back(value);
    } else if (name == "--ecoute") {
      ListenParse listen = ParseListen(value);
      if (!listen.address) return {.problem = listen.problem};
      options.listen = *listen.address;
    } else {
      tokenFile = value;
    }
  }
  // The setting is a fallback for a command line that names no source: with one --dossier and
  // PX3_JOURNAL set, the journal stays empty. The flag is needed because --journal "" leaves the
  // same empty text as no --journal.
  if (!journalGiven && options.folders.empty()) options.journal = settings.journal;
  if (!options.journal.empty()) {
    // Never shown, even masked: the board's pages are read by anyone let in.
    if (!journal::IsConnectionString(options.journal))
      return {.problem = "journal partagé : chaîne de connexion incorrecte (postgresql://... ou "
                         "host=... dbname=...)"};
    if (journal::HoldsPassword(options.journal))
      return {.problem = "journal partagé : mot de passe refusé dans la chaîne de connexion : "
                         "mettez-le dans ~/.pgpass (ou PGPASSFILE)"};
  }
  for (const std::filesystem::path& folder : options.folders) {
    std::error_code error;
    // With an error code, a path that cannot be examined does not throw: it is refused like a
    // missing folder.
    if (!std::filesystem::is_directory(folder, error))
      return {.problem = "dossier introuvable : " + folder.string()};
  }
  if (!tokenFile.empty()) {
    TokenRead token = ReadTokenFile(tokenFile);
    if (!token.problem.empty()) return {.problem = token.problem};
    options.token = std::move(token.token);
  }
  if (const std::string problem = OptionsProblem(options); !problem.empty())
    return {.problem = problem};
  return {.options = std::move(options)};
}

}  // namespace px3::board
