// px3 set FICHIER CLE=VALEUR ...: fields changed as the screens change them.
#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/config_loading.h"
#include "cli/failure.h"
#include "fields/config_toml.h"
#include "fields/field_catalogue.h"

namespace px3::cli {
namespace {

constexpr std::string_view kName = "set";

}  // namespace

const CommandUsage& SetUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "FICHIER CLE=VALEUR ...",
      .minArguments = 2,
      .maxArguments = 1000,
      .summary = "Change des champs comme les écrans, écrit FICHIER (ou SORTIE), puis dit "
                 "les contrôles de cohérence qui ne passent plus.",
      // set changes FICHIER itself unless told otherwise.
      .options = {{"--sortie", "-o", "SORTIE",
                   "écrit dans SORTIE (- : la sortie standard) au lieu de FICHIER"}},
      .exits = "0 fichier écrit, 2 fichier illisible, clé ou valeur refusée, SORTIE "
               "impossible à écrire ou ligne de commande incorrecte"};
  return usage;
}

int RunSet(const Invocation& call) {
  const std::vector<std::string>& p = call.args.positional;
  return SetCommand(p[0], {p.begin() + 1, p.end()}, call.args.Value("--sortie"), call.streams);
}

int SetCommand(const std::filesystem::path& file, const std::vector<std::string>& assignments,
               const Output& out, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  for (const std::string& assignment : assignments) {
    const std::size_t equals = assignment.find('=');
    const std::string key = assignment.substr(0, equals);
    const fields::Field* field = fields::FindField(key);
    std::string problem;
    if (equals == std::string::npos) {
      problem = "CLE=VALEUR attendu";
    } else if (field == nullptr) {
      problem = "clé inconnue";
    } else if (const auto value = fields::ParsePlainText(assignment.substr(equals + 1))) {
      problem = field->set(loaded.config, *value);
    } else {
      problem = "valeur mal formée";
    }
    if (!problem.empty()) {
      Say(streams.err, {.command = kName,
                        .where = key,
                        .reason = problem,
                        .consequence = "rien n'est écrit"});
      return kUnreadable;
    }
  }
  return WriteEdited(loaded, file, out, nullptr, streams);
}

}  // namespace px3::cli
