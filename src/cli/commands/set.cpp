// px3 set FICHIER CLE=VALEUR ...: fields changed as the screens change them.
#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/config_loading.h"
#include "cli/failure.h"
#include "fields/config_toml.h"
#include "config/configuration.h"
#include "fields/field_catalogue.h"
#include "fields/given_values.h"

namespace px3::cli {
namespace {

// Shared by the usage and by the refusals of SetCommand, so the two can't name the command
// differently.
constexpr std::string_view kName = "set";

}  // namespace

const CommandUsage& SetUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "FICHIER CLE=VALEUR ...",
      .minArguments = 2,
      .maxArguments = 1000,
      .summary = "Change des champs comme les écrans, dans l'ordre des menus, écrit FICHIER "
                 "(ou SORTIE), puis dit les contrôles de cohérence qui ne passent plus. Chaque "
                 "valeur est gardée telle quelle, ou rien n'est écrit.",
      // set changes FICHIER itself unless told otherwise.
      .options = {{"--sortie", "-o", "SORTIE",
                   "écrit dans SORTIE (- : la sortie standard) au lieu de FICHIER"}},
      .exits = "0 fichier écrit, 2 fichier illisible, clé ou valeur refusée, SORTIE "
               "impossible à écrire ou ligne de commande incorrecte"};
  return usage;
}

// Splits the positional arguments: the first is the file, the rest are the assignments. The
// minimum of two in SetUsage is what makes p[0] and p.begin() + 1 valid.
int RunSet(const Invocation& call) {
  const std::vector<std::string>& p = call.args.positional;
  return SetCommand(p[0], {p.begin() + 1, p.end()}, call.args.Value("--sortie"), call.streams);
}

// Works in three passes: parse every assignment, apply them all to a copy, then write. A refusal
// in either of the first two returns before WriteEdited, so the file stays as it was.
int SetCommand(const std::filesystem::path& file, const std::vector<std::string>& assignments,
               const Output& out, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  // Says the refusal and returns the status, so that each caller can write return refuse(...) and
  // leave at once.
  const auto refuse = [&](const std::string& where, const std::string& reason) {
    Say(streams.err,
        {.command = kName, .where = where, .reason = reason, .consequence = "rien n'est écrit"});
    return kUnreadable;
  };
  std::vector<fields::GivenValue> given;
  for (const std::string& assignment : assignments) {
    // Only the first « = » separates, so a value may contain others: A=b=c gives the key A and the
    // value b=c.
    const std::size_t equals = assignment.find('=');
    // Without « = », equals is npos and substr takes the whole word, which the refusal below then
    // names.
    const std::string key = assignment.substr(0, equals);
    if (equals == std::string::npos) return refuse(key, "CLE=VALEUR attendu");
    const auto value = fields::ParsePlainText(assignment.substr(equals + 1));
    // FindField only chooses the wording here. An unknown key whose value parses is not stopped at
    // this point and goes on to ApplyGivenValues.
    if (!value) return refuse(key, fields::FindField(key) ? "valeur mal formée" : "clé inconnue");
    given.push_back({key, *value});
  }
  // Set in the menus' order, each value kept as given, or nothing written.
  Configuration edited(loaded.image, loaded.config);
  const std::vector<fields::ValueProblem> problems = fields::ApplyGivenValues(given, edited);
  if (!problems.empty()) {
    // Only the first problem is said, even when there are several; its value is added after the
    // key when there is one.
    const fields::ValueProblem& p = problems.front();
    return refuse(p.key + (p.value.empty() ? "" : " = " + p.value), p.reason);
  }
  // Image and fields are both taken from the same edited object, so they still describe one
  // configuration when written.
  loaded = {edited.Image(), edited.config()};
  return WriteEdited(loaded, file, out, nullptr, streams);
}

}  // namespace px3::cli
