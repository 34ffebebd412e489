#include "fields/field_value.h"

#include <algorithm>
#include <cstdio>

#include "fields/toml_values.h"

namespace px3::fields {
namespace {

std::string Written(const FieldValue& value, bool quoteText) {
  std::string inner;
  switch (value.kind) {
    case FieldValue::kText: inner = quoteText ? QuotedText(value.text) : value.text; break;
    case FieldValue::kNumber: inner = value.text; break;
    case FieldValue::kList: {
      inner = "[";
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        FieldValue item = value.items[i];
        item.raw = false;
        inner += (i == 0 ? "" : ", ") + Written(item, true);
      }
      inner += "]";
      break;
    }
  }
  if (!value.raw) return inner;
  if (value.kind == FieldValue::kText) inner = QuotedText(value.text);
  return "{ brut = " + inner + " }";
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string QuotedText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string TomlText(const FieldValue& value) { return Written(value, true); }

std::string PlainText(const FieldValue& value) { return Written(value, false); }

std::optional<FieldValue> ParsePlainText(std::string_view text) {
  const std::string_view trimmed = TrimmedBlanks(text);
  const bool tomlLooking = !trimmed.empty() && (trimmed.front() == '[' || trimmed.front() == '{' ||
                                                trimmed.front() == '"' || trimmed.front() == '\'');
  if (!tomlLooking) return FieldValue::Text(trimmed);
  try {
    const toml::table table = toml::parse("v = " + std::string(trimmed) + "\n");
    const toml::node* node = table.get("v");
    if (node == nullptr) return std::nullopt;
    NodeReading value = ValueOfNode(*node);
    if (auto* v = std::get_if<FieldValue>(&value)) return *v;
  } catch (const toml::parse_error&) {
  }
  return std::nullopt;
}

std::optional<long long> WholeNumber(std::string_view text, long long max) {
  const std::string_view digits = TrimmedBlanks(text);
  if (digits.empty()) return std::nullopt;
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > max) return std::nullopt;
  }
  return value;
}

std::string Folded(std::string_view text) {
  std::string out(TrimmedBlanks(text));
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

}  // namespace px3::fields
