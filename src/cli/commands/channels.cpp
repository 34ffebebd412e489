// px3 channels export|import: the channel plan as CSV for a spreadsheet.
#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/config_loading.h"
#include "cli/failure.h"
#include "config/configuration.h"
#include "config/consistency_checks.h"
#include "fields/channel_plan_csv.h"

namespace px3::cli {
namespace {

constexpr std::string_view kName = "channels";

}  // namespace

const CommandUsage& ChannelsUsage() {
  // The bounds of 2 and 3 cover both verbs together and cannot tie a count to a verb: "export A B"
  // passes the parsing and is refused by RunChannels.
  static const CommandUsage usage{
      .name = kName,
      .arguments = "export FICHIER | import FICHIER PLAN.csv",
      .minArguments = 2,
      .maxArguments = 3,
      .summary = "Le plan des canaux en CSV pour un tableur, ou remplacé depuis un tel "
                 "fichier.",
      // import changes FICHIER itself unless told otherwise.
      .options = {{"--sortie", "-o", "SORTIE",
                   "écrit dans SORTIE (- : la sortie standard) ; par défaut la sortie standard "
                   "pour export, FICHIER pour import"}},
      .exits = "0 plan écrit, 2 fichier illisible, plan refusé (sa ligne et sa colonne "
               "sont dites), SORTIE impossible à écrire ou ligne de commande incorrecte"};
  return usage;
}

int RunChannels(const Invocation& call) {
  // p[0] and p[1] exist because the usage asks for at least two arguments.
  const std::vector<std::string>& p = call.args.positional;
  if (p[0] == "export" && p.size() == 2)
    return ChannelsExportCommand(p[1], call.args.Value("--sortie"), call.streams);
  if (p[0] == "import" && p.size() == 3)
    return ChannelsImportCommand(p[1], p[2], call.args.Value("--sortie"), call.streams);
  // Reached for an unknown verb as well as for a known one with the wrong count, such as "import
  // FICHIER" without its plan.
  Say(call.streams.err, {.command = kName,
                         .what = "arguments attendus : export FICHIER [-o PLAN.csv] ou import "
                                 "FICHIER PLAN.csv [-o SORTIE] (px3 channels --help en donne "
                                 "l'usage)"});
  return kUnreadable;
}

int ChannelsExportCommand(const std::filesystem::path& file, const Output& out,
                          CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  // The output option is passed on even when absent; a failed write ends with 2, like an
  // unreadable file.
  return WriteOutput(out, fields::ChannelPlanCsv(loaded.config), streams) ? kSuccess : kUnreadable;
}

int ChannelsImportCommand(const std::filesystem::path& file, const std::string& plan,
                          const Output& out, CommandStreams streams) {
  // The configuration is loaded before the plan is read, so a bad FICHIER ends the command first.
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  std::string csv;
  if (!ReadTextArgument(plan, csv, streams)) return kUnreadable;
  // The plan is applied to a separate Configuration. If a line is refused, the function returns
  // before loaded is replaced or anything written, so a plan applied halfway cannot reach the
  // file.
  Configuration edited(loaded.image, loaded.config);
  if (const auto problem = fields::ApplyChannelPlanCsv(csv, edited)) {
    Say(streams.err, {.command = "channels import",
                      .where = plan,
                      .reason = problem->Describe(),
                      .consequence = "rien n'est écrit"});
    return kUnreadable;
  }
  // Image and decoded fields are both taken from edited, so that the two halves describe the same
  // state when they are written.
  loaded = {edited.Image(), edited.config()};
  return WriteEdited(loaded, file, out, IsChannelCheck, streams);
}

}  // namespace px3::cli
