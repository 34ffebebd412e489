// px3 import TEXTE: the configuration file of an export's text.
#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/common_options.h"
#include "cli/failure.h"
#include "fields/config_toml.h"
#include "image/config_file.h"

namespace px3::cli {
namespace {

constexpr std::string_view kName = "import";

}  // namespace

const CommandUsage& ImportUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "TEXTE",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "Le fichier de configuration d'un texte d'export : la configuration "
                 "d'usine livrée, puis chaque clé donnée.",
      .options = {kOutputOption},
      .notes = "TEXTE « - » : l'entrée standard.",
      .exits = "0 fichier écrit, 2 texte refusé (la ligne, la clé et la raison sont "
               "dites), SORTIE impossible à écrire ou ligne de commande incorrecte"};
  return usage;
}

int RunImport(const Invocation& call) {
  const auto factory = ShippedFactoryImage(call.streams);
  if (!factory) return kUnreadable;
  return ImportCommand(call.args.positional[0], *factory, call.args.Value("--sortie"),
                       call.streams);
}

int ImportCommand(const std::string& text, const EepromImage& factory, const Output& out,
                  CommandStreams streams) {
  std::string toml;
  if (!ReadTextArgument(text, toml, streams)) return kUnreadable;
  const fields::ImportResult result = fields::ImportText(toml, factory);
  if (!result.image) {
    Say(streams.err, {.command = kName,
                      .where = text,
                      .reason = result.problem.Describe(),
                      .consequence = "rien n'est écrit"});
    return kUnreadable;
  }
  return WriteOutput(out, FormatConfigText(*result.image), streams) ? kSuccess : kUnreadable;
}

}  // namespace px3::cli
