#include "fields/toml_text.h"

#include <array>
#include <vector>

#include "fields/field_value.h"
#include "platform/text/printable_text.h"

namespace px3::fields {
namespace {

// How deep a text nests its keys, told before any parser builds its tables:
// a table header counts its key's parts; a key-value line counts its key's
// parts, and under them each inline table with its own keys' parts and each
// array one level more. Strings and comments count for nothing. A header's
// depth and that of a line under it add up to at most twice the limit.
class DepthScan {
 public:
  explicit DepthScan(std::string_view text) : text_(text) {}

  // The line where the text first nests deeper than `limit`, 0 if nowhere.
  int FirstTooDeep(int limit) {
    limit_ = limit;
    for (at_ = 0; at_ < text_.size() && tooDeep_ == 0; ++at_) Take(text_[at_]);
    return tooDeep_;
  }

 private:
  struct Open {
    char bracket;  // '[' an array, '{' an inline table
    int depth;     // the depth of what it holds
  };

  void Take(char c) {
    if (c == '\n') ++line_;
    if (c == '#') return SkipComment();
    if (c == '"' || c == '\'') return SkipString(c);
    if (header_) return TakeInHeader(c);
    if (c == '\n' && opened_.empty()) return StartLine();
    if (key_) return TakeInKey(c);
    TakeInValue(c);
  }

  void StartLine() {
    key_ = true;
    lineStart_ = true;
    parts_ = 1;
  }

  void TakeInHeader(char c) {
    if (c == '.') Deeper(++parts_);
    if (c == ']' || c == '\n') {
      header_ = false;
      if (c == '\n') StartLine();
    }
  }

  void TakeInKey(char c) {
    const bool blank = c == ' ' || c == '\t' || c == '\r';
    if (lineStart_ && opened_.empty() && c == '[') {
      header_ = true;
      parts_ = 1;
      return;
    }
    if (!blank) lineStart_ = false;
    if (c == '.') Deeper(Base() + ++parts_);
    if (c == '=') {
      key_ = false;
      valueDepth_ = Base() + parts_;
      Deeper(valueDepth_);
    }
    if (c == '}') Close();
  }

  void TakeInValue(char c) {
    if (c == '{' || c == '[') {
      opened_.push_back({c, valueDepth_ + (c == '[' ? 1 : 0)});
      Deeper(opened_.back().depth);
      if (c == '{') OpenKey();
      else valueDepth_ = opened_.back().depth;
    } else if (c == ',' && !opened_.empty()) {
      if (opened_.back().bracket == '{') OpenKey();
    } else if (c == '}' || c == ']') {
      Close();
    }
  }

  void OpenKey() {
    key_ = true;
    lineStart_ = false;
    parts_ = 1;
  }

  void Close() {
    if (opened_.empty()) return;
    opened_.pop_back();
    key_ = false;
    valueDepth_ = opened_.empty() ? 0 : opened_.back().depth;
  }

  int Base() const { return opened_.empty() ? 0 : opened_.back().depth; }

  void Deeper(int depth) {
    if (depth > limit_ && tooDeep_ == 0) tooDeep_ = line_;
  }

  void SkipComment() {
    while (at_ + 1 < text_.size() && text_[at_ + 1] != '\n') ++at_;
  }

  // A string, as a key or a value: its dots are no parts; a string of three
  // quotes may hold line ends.
  void SkipString(char quote) {
    lineStart_ = false;
    const bool triple = text_.substr(at_, 3) == std::string(3, quote);
    if (triple) at_ += 2;
    for (++at_; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        if (!triple) return StartLine();
      }
      if (c == '\\' && quote == '"') {
        ++at_;
        continue;
      }
      if (c != quote) continue;
      if (!triple) return;
      if (text_.substr(at_, 3) == std::string(3, quote)) {
        at_ += 2;
        return;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int limit_ = 0;
  int tooDeep_ = 0;
  bool header_ = false;
  bool key_ = true;
  bool lineStart_ = true;
  int parts_ = 1;
  int valueDepth_ = 0;
  std::vector<Open> opened_;
};

// The line `number` (from 1) of the text.
std::string_view LineOf(std::string_view text, int number) {
  for (int n = 1; n < number; ++n) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  return text.substr(0, text.find('\n'));
}

// "emission = 165,22500": a decimal number with a comma, which TOML reads
// as nothing; the value it was meant to be.
std::string DecimalWithComma(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view value = TrimmedBlanks(line.substr(equals + 1));
  if (const std::size_t comment = value.find('#'); comment != std::string_view::npos)
    value = TrimmedBlanks(value.substr(0, comment));
  while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  const std::size_t comma = value.find(',');
  if (comma == 0 || comma == std::string_view::npos || comma + 1 == value.size()) return {};
  if (value.find_first_not_of("0123456789,") != std::string_view::npos ||
      value.find(',', comma + 1) != std::string_view::npos)
    return {};
  return std::string(value);
}

// What toml++ says of a text it refuses, in French.
std::string Reason(std::string_view description, std::string_view text, int line, int column,
                   std::string& key) {
  const auto says = [&](std::string_view words) {
    return description.find(words) != std::string_view::npos;
  };
  const std::string_view lineText = LineOf(text, line);
  if (says("cannot redefine")) {
    const std::size_t open = description.find('\'');
    const std::size_t close = description.find('\'', open + 1);
    if (open != std::string_view::npos && close != std::string_view::npos)
      key = PrintableField(description.substr(open + 1, close - open - 1));
    return "clé définie deux fois";
  }
  if (says("expected a comment or whitespace")) {
    if (const std::string decimal = DecimalWithComma(lineText); !decimal.empty())
      return "une valeur décimale s'écrit entre guillemets : \"" + decimal + "\"";
    return "une seule clé par ligne";
  }
  if (says("control characters")) {
    // A string that reaches the end of its line was not closed.
    const auto at = static_cast<std::size_t>(column > 0 ? column - 1 : 0);
    if (at >= lineText.size() || lineText[at] == '\r') return "chaîne non fermée (guillemet manquant en fin de ligne)";
    return "caractère de contrôle dans une chaîne";
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kReasons = {{
      {"string: encountered end-of-file", "chaîne non fermée (guillemet manquant)"},
      {"array: encountered end-of-file", "liste non fermée (« ] » manquant)"},
      {"inline table: encountered end-of-file", "table non fermée (« } » manquante)"},
      {"table header", "en-tête de section mal formé : syntaxe TOML [nom.de.section] attendue"},
      {"maximum nested value depth", "listes ou tables imbriquées trop profondément"},
      {"expected value", "valeur attendue après « = »"},
      {"end-of-file", "texte interrompu (crochet ou guillemet non fermé ?)"},
      {"leading zero", "zéro en tête d'un nombre (écrire la valeur entre guillemets)"},
      {"could not determine value type", "valeur incomprise : un texte s'écrit entre guillemets"},
      {"unknown escape sequence", "séquence d'échappement inconnue après « \\ » dans une chaîne"},
      {"expected keys, tables, whitespace or comments", "nom de clé attendu en début de ligne"},
      {"expected bare key", "nom de clé attendu"},
      {"utf-8", "texte qui n'est pas en UTF-8"},
      {"boolean", "valeur incomprise : un texte s'écrit entre guillemets"},
  }};
  for (const auto& [english, french] : kReasons)
    if (says(english)) return std::string(french);
  return "syntaxe TOML incorrecte";
}

}  // namespace

TomlReading ReadTomlText(std::string_view text) {
  if (const int line = DepthScan(text).FirstTooDeep(kMaxTomlDepth); line > 0)
    return TomlProblem{line, 0, {},
                       "clé de plus de " + std::to_string(kMaxTomlDepth) + " niveaux imbriqués"};
  try {
    return toml::parse(text);
  } catch (const toml::parse_error& e) {
    TomlProblem problem;
    problem.line = static_cast<int>(e.source().begin.line);
    problem.column = static_cast<int>(e.source().begin.column);
    problem.reason = Reason(e.description(), text, problem.line, problem.column, problem.key);
    return problem;
  }
}

}  // namespace px3::fields
