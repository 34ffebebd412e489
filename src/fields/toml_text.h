#pragma once
// The TOML texts px3 reads (a configuration to import, a fleet's plan.toml),
// read with toml++ and what it does not give: keys nested at most
// kMaxTomlDepth deep, checked before toml++ or anything else walks the text
// (a text of a few kilobytes could otherwise nest thousands of tables and
// exhaust the stack), and its refusals said in French with their line.
#include <string>
#include <string_view>
#include <variant>

#include <toml++/toml.h>

namespace px3::fields {

// Far deeper than any key px3 knows ("canal.03.emission" is 3).
inline constexpr int kMaxTomlDepth = 16;

struct TomlProblem {
  int line = 0;  // from 1
  int column = 0;
  std::string key;     // the key toml++ names, when it names one
  std::string reason;  // French
};

using TomlReading = std::variant<toml::table, TomlProblem>;

TomlReading ReadTomlText(std::string_view text);

}  // namespace px3::fields
