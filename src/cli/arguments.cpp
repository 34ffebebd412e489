/*
 * Sorts a command's arguments into positionals and options as its CommandUsage describes them, and
 * writes the usage and help texts from that same description. Parsing stops at the first error and
 * returns its text in place of the arguments; the number of positionals is checked only at the
 * end.
 */
#include "cli/arguments.h"

#include <sstream>

namespace px3::cli {
namespace {

const OptionUsage* FindOption(const CommandUsage& command, std::string_view name) {
  for (const OptionUsage& option : command.options)
    if (option.name == name || (!option.shortName.empty() && option.shortName == name))
      return &option;
  return nullptr;
}

bool IsHelp(std::string_view arg) { return arg == "-h" || arg == "--help"; }

std::string OptionLabel(const OptionUsage& option) {
  // The four spaces take the place of a short name such as "-h, ", so that the long names line up.
  std::string label = option.shortName.empty() ? "    " : std::string(option.shortName) + ", ";
  label += option.name;
  if (!option.value.empty()) label += " " + std::string(option.value);
  return label;
}

}  // namespace

std::optional<std::string> ParsedArguments::Value(std::string_view option) const {
  const auto at = options.find(option);
  // An option that takes no value is stored with an empty text, so a given flag yields "" and an
  // absent one nullopt.
  return at == options.end() ? std::nullopt : std::optional<std::string>(at->second);
}

std::vector<std::string> ParsedArguments::Values(std::string_view option) const {
  const auto at = repeated.find(option);
  return at == repeated.end() ? std::vector<std::string>{} : at->second;
}

ParseResult ParseArguments(const CommandUsage& command, const std::vector<std::string>& args) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-", an empty argument and whatever follows "--" are positionals. The test for empty
    // must come before arg[0] is read.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      parsed.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (IsHelp(arg)) {
      // Parsing goes on after a request for help, so an unknown option further along is still an
      // error.
      parsed.helpAsked = true;
      continue;
    }
    // "--port=/dev/ttyUSB0"
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    // Only arguments starting with "--" are split: "--port=/dev/ttyUSB0" has its equals sign at 6,
    // giving the name "--port" and a value from 7 on. Otherwise equals is npos and the whole
    // argument is the name.
    const std::string name = arg.substr(0, equals);
    const OptionUsage* option = FindOption(command, name);
    if (option == nullptr) return {std::nullopt, "option inconnue " + name};
    std::string value;
    if (!option->value.empty()) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even if it starts with "-", and the increment
        // keeps the loop from reading it again.
        value = args[++i];
      } else {
        return {std::nullopt, std::string(option->name) + " attend une valeur (" +
                                  std::string(option->value) + ")"};
      }
    } else if (equals != std::string::npos) {
      return {std::nullopt, std::string(option->name) + " ne prend pas de valeur"};
    }
    // Values are filed under the long name, so the short and long forms count as the same option.
    // emplace keeps the first value: a repeatable option given a, then b, has a in options and
    // both in repeated, while a second use of another option is refused.
    if (option->repeatable) parsed.repeated[std::string(option->name)].push_back(value);
    if (!parsed.options.emplace(std::string(option->name), value).second && !option->repeatable)
      return {std::nullopt, std::string(option->name) + " est donné deux fois"};
  }
  // Help skips the count check, so it can be asked without the arguments the command requires.
  if (parsed.helpAsked) return {std::move(parsed), {}};
  if (parsed.positional.size() < command.minArguments ||
      parsed.positional.size() > command.maxArguments) {
    std::string expected = command.arguments.empty() ? "aucun argument" : "arguments attendus : " +
                                                                               std::string(command.arguments);
    return {std::nullopt, expected};
  }
  return {std::move(parsed), {}};
}

std::string UsageLine(const CommandUsage& command) {
  std::string line = "px3 " + std::string(command.name);
  if (!command.arguments.empty()) line += " " + std::string(command.arguments);
  for (const OptionUsage& option : command.options) {
    line += " [" + std::string(option.name);
    if (!option.value.empty()) line += " " + std::string(option.value);
    line += "]";
  }
  return line;
}

std::string CommandHelp(const CommandUsage& command) {
  std::ostringstream text;
  text << Wrapped("Usage : " + UsageLine(command), kTextColumns, 8);
  text << Wrapped(command.summary) << "\n";
  // A copy, so that the --help line can be added without touching the command's own list.
  std::vector<OptionUsage> options = command.options;
  options.push_back({"--help", "-h", "", "cette aide"});
  std::size_t labelWidth = 0;
  for (const OptionUsage& option : options) labelWidth = std::max(labelWidth, OptionLabel(option).size());
  text << "Options :\n";
  for (const OptionUsage& option : options) {
    std::string label = OptionLabel(option);
    label.resize(labelWidth, ' ');
    // The 4 counts the two spaces on either side of the label: with labels of 20 characters, the
    // help text starts after 24.
    text << Wrapped("  " + label + "  " + std::string(option.help), kTextColumns, labelWidth + 4);
  }
  if (!command.notes.empty()) text << "\n" << Wrapped(command.notes);
  text << "\n" << Wrapped("Codes de sortie : " + std::string(command.exits) + ".");
  return text.str();
}

}  // namespace px3::cli
