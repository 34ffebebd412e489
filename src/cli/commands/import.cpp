// px3 import TEXTE: the configuration file of an export's text; with
// --controle, every problem of the text, nothing written.
#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/common_options.h"
#include "cli/failure.h"
#include "fields/config_toml.h"
#include "image/config_file.h"

namespace px3::cli {
namespace {

// Turns an exported text back into a configuration file, or only checks it and lists its problems.
// RunImport refuses contradictory options and loads the shipped factory image; ImportCommand reads
// the text, has fields::ImportText apply it over that image, and then either reports or writes.
// The image in the result decides success in both modes, and the output is written only when it is
// present.
constexpr std::string_view kName = "import";

// Only 1 takes the singular, so 0 would read "0 problèmes".
std::string ProblemsText(std::size_t n) {
  return n == 1 ? "1 problème" : std::to_string(n) + " problèmes";
}

}  // namespace

const CommandUsage& ImportUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "TEXTE",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "Le fichier de configuration d'un texte d'export : la configuration "
                 "d'usine livrée, puis chaque clé donnée, chaque valeur gardée telle quelle ou "
                 "le texte refusé.",
      .options = {kOutputOption,
                  {"--controle", "", "",
                   "contrôle seulement : dit chaque problème du texte avec sa ligne, n'écrit "
                   "rien"}},
      .notes = "TEXTE « - » : l'entrée standard. Un texte exporté avec une autre configuration "
               "d'usine que celle livrée est dit : ses clés absentes prennent les valeurs de "
               "celle livrée.",
      .exits = "0 fichier écrit (avec --controle : aucun problème), 2 texte refusé (la ligne, "
               "la clé et la raison sont dites), SORTIE impossible à écrire ou ligne de "
               "commande incorrecte"};
  return usage;
}

int RunImport(const Invocation& call) {
  const bool checkOnly = call.args.Has("--controle");
  // Refused before anything is loaded: a check writes nothing, so an output name with it would be
  // silently ignored.
  if (checkOnly && call.args.Has("--sortie")) {
    Say(call.streams.err, {.command = kName, .what = "--controle n'écrit rien : pas de -o SORTIE"});
    return kUnreadable;
  }
  const auto factory = ShippedFactoryImage(call.streams);
  if (!factory) return kUnreadable;
  // The hash travels with the image so that ImportCommand can compare it with the one named in the
  // text. A caller that leaves it empty gets no such comparison.
  return ImportCommand(call.args.positional[0], *factory, call.args.Value("--sortie"),
                       call.streams, {.checkOnly = checkOnly, .factorySha256 = ShippedFactorySha256()});
}

int ImportCommand(const std::string& text, const EepromImage& factory, const Output& out,
                  CommandStreams streams, const ImportChoices& choices) {
  std::string toml;
  if (!ReadTextArgument(text, toml, streams)) return kUnreadable;
  // Check mode asks for all the problems and reads them from result.problems; otherwise the single
  // result.problem is what gets reported below.
  const fields::ImportResult result =
      fields::ImportText(toml, factory, {.allProblems = choices.checkOnly});
  // Both hashes must be known before they are compared, so a text that names none passes without a
  // remark. A mismatch is a warning only: the import goes on, and the message appears even if the
  // text is then refused. The first 12 characters of each hash are shown to tell them apart.
  if (!result.factorySha256.empty() && !choices.factorySha256.empty() &&
      result.factorySha256 != choices.factorySha256)
    Say(streams.err, {.command = kName,
                      .where = text,
                      .reason = "exporté avec une autre configuration d'usine (SHA-256 " +
                                result.factorySha256.substr(0, 12) + "…) que celle livrée (" +
                                choices.factorySha256.substr(0, 12) + "…)",
                      .consequence = "les clés absentes du texte prennent les valeurs de celle "
                                     "livrée"});
  if (choices.checkOnly) {
    for (const fields::ImportProblem& problem : result.problems)
      Say(streams.err, {.command = kName, .where = text, .reason = problem.Describe()});
    // Check mode returns from this block in either case, so an -o output is never reached, even
    // for a text without problems.
    if (result.image) {
      Say(streams.err, {.command = kName, .where = text, .reason = "aucun problème"});
      return kSuccess;
    }
    // The count comes after the individual problems, as a closing line: three of them end with "3
    // problèmes".
    Say(streams.err, {.command = kName,
                      .where = text,
                      .reason = ProblemsText(result.problems.size()),
                      .consequence = "rien n'est écrit"});
    return kUnreadable;
  }
  // Must come before the write below, which dereferences the image.
  if (!result.image) {
    Say(streams.err, {.command = kName,
                      .where = text,
                      .reason = result.problem.Describe(),
                      .consequence = "rien n'est écrit"});
    return kUnreadable;
  }
  // The text is formatted from a complete image, so a refused value never leaves a partly
  // converted file behind.
  return WriteOutput(out, FormatConfigText(*result.image), streams) ? kSuccess : kUnreadable;
}

}  // namespace px3::cli
