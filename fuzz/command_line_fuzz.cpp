// Arbitrary bytes as the arguments of px3 (NUL bytes part them), read as
// the command line is read before anything runs. Whatever they are: no
// crash, the same reading each time, and
//  - a refusal says why, and names no command but one px3 has;
//  - the list of the commands, the version and a command's help only when
//    the arguments ask for them;
//  - a command to run is a well-formed one: a command px3 has, as many
//    arguments as its table allows, only options of its own (a flag without
//    a value), nothing that was not given; and said again in its plainest
//    form (the name, each option as --name=value, "--", the arguments) it
//    reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace px3::fuzz {

inline std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  return args;
}

inline bool Same(const cli::CommandLineRequest& a, const cli::CommandLineRequest& b) {
  return a.kind == b.kind && a.command == b.command && a.problem == b.problem &&
         a.arguments.positional == b.arguments.positional &&
         a.arguments.options == b.arguments.options && a.arguments.helpAsked == b.arguments.helpAsked;
}

// What the reading of the input got wrong; empty when nothing.
inline std::string CommandLineProblem(const std::uint8_t* data, std::size_t size) {
  using cli::CommandLineRequest;
  const std::vector<std::string> args = Arguments(data, size);
  const CommandLineRequest request = cli::ReadCommandLine(args);
  if (!Same(request, cli::ReadCommandLine(args))) return "two readings differ";
  const auto given = [&](std::string_view text) {
    for (const std::string& a : args)
      if (a == text || (a.starts_with("--") && a.find('=') != std::string::npos &&
                        std::string_view(a).substr(a.find('=') + 1) == text))
        return true;
    return false;
  };
  const cli::CommandUsage* usage = cli::CommandUsageOf(request.command);
  switch (request.kind) {
    case CommandLineRequest::kRefused:
      if (request.problem.empty()) return "refused without a reason";
      if (!request.command.empty() && !usage) return "refused, naming a command px3 has not";
      return {};
    case CommandLineRequest::kUsage:
      return given("--help") || given("-h") ? "" : "the list of the commands, not asked for";
    case CommandLineRequest::kVersion:
      return given("--version") ? "" : "the version, not asked for";
    case CommandLineRequest::kCommandHelp:
      if (!usage) return "help of a command px3 has not";
      for (const std::string& a : args)
        if (a == "-h" || a.starts_with("--help")) return {};
      return "a command's help, not asked for";
    case CommandLineRequest::kCommand:
      break;
  }
  if (!usage) return "a command px3 has not";
  const cli::ParsedArguments& parsed = request.arguments;
  if (parsed.positional.size() < usage->minArguments || parsed.positional.size() > usage->maxArguments)
    return "arguments its table does not allow";
  for (const std::string& p : parsed.positional)
    if (!given(p)) return "an argument that was not given";
  std::vector<std::string> plain{request.command};
  for (const auto& [name, value] : parsed.options) {
    const cli::OptionUsage* option = nullptr;
    for (const cli::OptionUsage& o : usage->options)
      if (o.name == name) option = &o;
    if (!option) return "an option the command has not: " + name;
    if (option->value.empty() && !value.empty()) return "a flag with a value";
    if (!option->value.empty() && !given(value)) return "an option value that was not given";
    plain.push_back(option->value.empty() ? name : name + "=" + value);
  }
  plain.push_back("--");
  plain.insert(plain.end(), parsed.positional.begin(), parsed.positional.end());
  if (!Same(cli::ReadCommandLine(plain), request)) return "its plainest form reads otherwise";
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CommandLineProblem(data, size).empty()) std::abort();
  return 0;
}
