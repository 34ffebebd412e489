// px3 get FICHIER [CLE|PREFIXE ...]: fields as key = value lines.
#include <algorithm>
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/field_commands.h"
#include "cli/config_loading.h"
#include "cli/failure.h"
#include "fields/config_toml.h"
#include "fields/field_catalogue.h"
#include "fields/json_text.h"

namespace px3::cli {
namespace {

// Prints chosen fields of a configuration as text lines, as one bare value or as a JSON object.
// GetCommand loads the file, resolves every key or prefix to catalogue fields, and only then
// prints, so the output form can depend on what was chosen. An unknown key ends the command before
// any value is printed.
constexpr std::string_view kName = "get";

}  // namespace

const CommandUsage& GetUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "FICHIER [CLE|PREFIXE ...]",
      .minArguments = 1,
      .maxArguments = 1000,
      .summary = "Les champs de FICHIER (tous, ou ceux des clés et préfixes donnés) en "
                 "lignes clé = valeur ; une seule clé complète donne sa valeur seule.",
      .options = {{"--json", "", "",
                   "un objet JSON : chaque valeur sous sa clé complète (un texte en chaîne, un "
                   "nombre en nombre, une liste en tableau, une valeur brute en { \"brut\": "
                   "... })"}},
      .exits = "0 champs donnés, 2 fichier illisible, clé inconnue ou ligne de commande "
               "incorrecte"};
  return usage;
}

int RunGet(const Invocation& call) {
  const std::vector<std::string>& p = call.args.positional;
  // The first argument is the file and the rest are keys: `get F a b` gives {a, b}, while `get F`
  // gives an empty list, which selects the whole catalogue. The usage minimum of 1 keeps p[0] and
  // begin() + 1 valid.
  return GetCommand(p[0], {p.begin() + 1, p.end()}, call.streams, call.args.Has("--json"));
}

int GetCommand(const std::filesystem::path& file, const std::vector<std::string>& keys,
               CommandStreams streams, bool json) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  std::vector<const fields::Field*> chosen;
  if (keys.empty())
    for (const fields::Field& f : fields::Catalogue()) chosen.push_back(&f);
  for (const std::string& key : keys) {
    const auto under = fields::FieldsUnder(key);
    if (under.empty()) {
      Say(streams.err, {.command = kName, .what = "clé inconnue « " + key + " »"});
      return kUnreadable;
    }
    // Fields are appended in the order of the arguments with repeats kept, so a key given twice is
    // printed on two lines in the text form.
    chosen.insert(chosen.end(), under.begin(), under.end());
  }
  if (json) {
    // Each key once, as an object holds it.
    std::vector<const fields::Field*> once;
    // The linear search keeps the order in which fields were first named, which a sort to remove
    // repeats would lose.
    for (const fields::Field* f : chosen)
      if (std::find(once.begin(), once.end(), f) == once.end()) once.push_back(f);
    streams.out << fields::FieldsJson(once, loaded.config);
    return kSuccess;
  }
  // One key named in full: its value alone, for a script.
  if (keys.size() == 1 && chosen.size() == 1 && chosen[0]->key == keys[0]) {
    // Having one chosen field is not enough: a prefix that covers a single field differs from that
    // field's key, so it falls through to the key = value form.
    streams.out << fields::PlainText(chosen[0]->get(loaded.config)) << "\n";
    return kSuccess;
  }
  for (const fields::Field* f : chosen)
    streams.out << f->key << " = " << fields::PlainText(f->get(loaded.config)) << "\n";
  return kSuccess;
}

}  // namespace px3::cli
