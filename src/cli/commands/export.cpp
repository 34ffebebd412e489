// px3 export FICHIER: a configuration as TOML text, field by field; or, with
// --schema, the JSON Schema of every such text.
#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/common_options.h"
#include "cli/config_loading.h"
#include "cli/failure.h"
#include "fields/config_toml.h"
#include "fields/json_text.h"
#include "image/config_file.h"

#ifndef PX3_VERSION
// Turns one configuration into text, or produces the schema of such text, and maps the outcome to
// an exit status. RunExport settles what the arguments ask for, loads the shipped factory image
// and hands it on with the origin to ExportCommand, which reads the file and writes the text. A
// failing step returns kUnreadable at once, so nothing after it runs.
#define PX3_VERSION "0"
#endif

namespace px3::cli {
namespace {

constexpr std::string_view kName = "export";

}  // namespace

const CommandUsage& ExportUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "FICHIER",
      .minArguments = 0,
      .maxArguments = 1,
      .summary = "La configuration de FICHIER en texte (TOML), champ par champ dans "
                 "l'ordre des menus.",
      .options = {kOutputOption,
                  {"--schema", "", "",
                   "au lieu d'un FICHIER, le schéma JSON de ce texte (chaque clé, ses valeurs "
                   "admises, son libellé), pour un éditeur qui complète et vérifie le TOML"}},
      .notes = "FICHIER « - » : l'entrée standard. Le texte commence par la version de px3 et "
               "le SHA-256 de la configuration d'usine livrée à laquelle il se rapporte.",
      .exits = "0 texte écrit, 2 fichier illisible, SORTIE impossible à écrire ou "
               "ligne de commande incorrecte"};
  return usage;
}

int RunExport(const Invocation& call) {
  const std::vector<std::string>& files = call.args.positional;
  const Output out = call.args.Value("--sortie");
  if (call.args.Has("--schema")) {
    // The usage lets one FICHIER through whatever the options are, so the clash with --schema is
    // refused here. The schema depends on neither a file nor the factory image, which is why this
    // branch returns before either is loaded.
    if (!files.empty()) {
      Say(call.streams.err, {.command = kName, .what = "--schema ne prend pas de FICHIER"});
      return kUnreadable;
    }
    return WriteOutput(out, fields::ConfigurationSchema(PX3_VERSION), call.streams) ? kSuccess
                                                                                    : kUnreadable;
  }
  // Zero arguments pass the usage check because --schema takes none. Without that option the file
  // is required, and files[0] below relies on this test.
  if (files.empty()) {
    Say(call.streams.err, {.command = kName,
                           .what = "FICHIER attendu (ou --schema ; px3 export --help en donne "
                                   "l'usage)"});
    return kUnreadable;
  }
  const auto factory = ShippedFactoryImage(call.streams);
  if (!factory) return kUnreadable;
  return ExportCommand(files[0], *factory, out, call.streams,
                       {.version = PX3_VERSION, .factorySha256 = ShippedFactorySha256()});
}

int ExportCommand(const std::filesystem::path& file, const EepromImage& factory, const Output& out,
                  CommandStreams streams, const fields::ExportOrigin& origin) {
  // The file as it is, not decoded and encoded again: every byte it holds
  // is exported.
  EepromImage image{};
  // The input is read in full before WriteOutput is called, so an unreadable file never gets as
  // far as the output.
  if (!ReadConfigArgument(file, image, streams)) return kUnreadable;
  return WriteOutput(out, fields::ExportText(image, factory, origin), streams) ? kSuccess
                                                                               : kUnreadable;
}

}  // namespace px3::cli
