// px3 check FICHIER: the consistency checks made before every programming.
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/file_commands.h"
#include "cli/config_loading.h"

namespace px3::cli {

const CommandUsage& CheckUsage() {
  static const CommandUsage usage{
      .name = "check",
      .arguments = "FICHIER",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "Passe FICHIER aux contrôles de cohérence faits avant chaque "
                 "programmation ; donne les deux lignes du premier contrôle non passé.",
      .notes = "FICHIER « - » : l'entrée standard.",
      .exits = "0 contrôles passés, 1 un contrôle non passé, 2 fichier illisible ou "
               "ligne de commande incorrecte"};
  return usage;
}

// positional[0] exists because the usage sets minArguments to 1 and the dispatcher runs the body
// only after a successful parse.
int RunCheck(const Invocation& call) { return CheckCommand(call.args.positional[0], call.streams); }

int CheckCommand(const std::filesystem::path& file, CommandStreams streams) {
  LoadedConfig loaded;
  // An unreadable file gives 2 and must be ruled out first: the checks need a loaded
  // configuration, and a script tells 2 from the 1 of a failed check.
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  // The only line written here, once both steps have succeeded.
  streams.out << InputName(file) << " : contrôles de cohérence passés\n";
  return kSuccess;
}

}  // namespace px3::cli
