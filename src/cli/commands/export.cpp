// px3 export FICHIER: a configuration as TOML text, field by field.
#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/common_options.h"
#include "cli/failure.h"
#include "fields/config_toml.h"
#include "image/config_file.h"

namespace px3::cli {

const CommandUsage& ExportUsage() {
  static const CommandUsage usage{
      .name = "export",
      .arguments = "FICHIER",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "La configuration de FICHIER en texte (TOML), champ par champ dans "
                 "l'ordre des menus.",
      .options = {kOutputOption},
      .exits = "0 texte écrit, 2 fichier illisible, SORTIE impossible à écrire ou "
               "ligne de commande incorrecte"};
  return usage;
}

int RunExport(const Invocation& call) {
  const auto factory = ShippedFactoryImage(call.streams);
  if (!factory) return kUnreadable;
  return ExportCommand(call.args.positional[0], *factory, call.args.Value("--sortie"),
                       call.streams);
}

int ExportCommand(const std::filesystem::path& file, const EepromImage& factory, const Output& out,
                  CommandStreams streams) {
  // The file as it is, not decoded and encoded again: every byte it holds
  // is exported.
  EepromImage image{};
  if (const ConfigReadResult read = ReadConfigFile(file, image); !read.ok()) {
    Say(streams.err, {.what = "fichier illisible", .where = file.string(), .reason = read.Describe()});
    return kUnreadable;
  }
  return WriteOutput(out, fields::ExportText(image, factory), streams) ? kSuccess : kUnreadable;
}

}  // namespace px3::cli
