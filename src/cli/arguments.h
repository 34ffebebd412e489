#pragma once
// The command line of one sub-command as a table says it: its arguments,
// its options (a long name, perhaps a short one, perhaps a value), its
// summary and exit statuses. From the table come both the reading of the
// arguments and the text of `px3 COMMANDE --help`, so the two never part.
//
// Conventions: options and arguments in any order; "--" ends the options
// (what follows is an argument, even "-x"); "-" alone is an argument (the
// standard input or output); "--name=value" is "--name value"; an option
// given twice is refused; -h or --help asks for the command's help.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The commands' texts are cut to the terminal with Wrapped.
#include "platform/text/wrapped_text.h"

namespace px3::cli {

struct OptionUsage {
  std::string_view name;       // "--attente"
  std::string_view shortName;  // "-p", or empty
  std::string_view value;      // the value's name in the help ("S"); empty for a flag
  std::string_view help;       // French
  bool repeatable = false;     // may be given more than once (fleet program --port)
};

struct CommandUsage {
  std::string_view name;
  std::string_view arguments = {};  // as the usage shows them: "FICHIER", "[SORTIE]"
  std::size_t minArguments = 0;
  std::size_t maxArguments = 0;
  std::string_view summary = {};    // French, a sentence
  std::vector<OptionUsage> options = {};
  std::string_view notes = {};      // more about the arguments, or empty
  std::string_view exits = {};      // the exit statuses, "0 réussite, 2 ..."
};

struct ParsedArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> options;  // long name -> value ("" for a flag)
  // Every value of a repeatable option, in the order given.
  std::map<std::string, std::vector<std::string>, std::less<>> repeated;
  bool helpAsked = false;

  std::vector<std::string> Values(std::string_view option) const;
  bool Has(std::string_view option) const { return options.find(option) != options.end(); }
  std::optional<std::string> Value(std::string_view option) const;
};

// The arguments parsed, or the first problem with them (French, without the
// "px3 COMMANDE : " in front).
struct ParseResult {
  std::optional<ParsedArguments> parsed;
  std::string problem;
};

// `args` are those after the command's name.
ParseResult ParseArguments(const CommandUsage& command, const std::vector<std::string>& args);

// "px3 read SORTIE [--attente S] [--port PORT]"
std::string UsageLine(const CommandUsage& command);

// The text of `px3 COMMANDE --help`: usage, summary, options, notes, exit
// statuses, every line within kTextColumns.
std::string CommandHelp(const CommandUsage& command);

}  // namespace px3::cli
