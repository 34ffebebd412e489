#pragma once
// The value of a named field as the text forms carry it: a text, a whole
// number, or a list of them. A value the screens cannot give (an image read
// from a set, or made elsewhere, can hold one) is marked raw: it is taken as
// the image can hold it, without the limits of the screens' dialogs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px3::fields {

struct FieldValue {
  enum Kind { kText, kNumber, kList };
  Kind kind = kText;
  std::string text;  // kText: UTF-8; kNumber: the number in decimal
  std::vector<FieldValue> items;  // kList
  bool raw = false;

  static FieldValue Text(std::string_view t) { return {kText, std::string(t), {}, false}; }
  static FieldValue Number(long long n) { return {kNumber, std::to_string(n), {}, false}; }
  static FieldValue List(std::vector<FieldValue> items) { return {kList, {}, std::move(items), false}; }
  FieldValue Raw() const {
    FieldValue v = *this;
    v.raw = true;
    return v;
  }
  friend bool operator==(const FieldValue&, const FieldValue&) = default;
};

// A text between double quotes, its quotes, backslashes and control
// characters escaped as TOML and JSON both read them.
std::string QuotedText(std::string_view text);

// The value as the export writes it after "key = ": a TOML string, integer,
// array, or { brut = ... } for a raw value.
std::string TomlText(const FieldValue& value);

// The value as get prints it and set, the command line and the CSV cells
// take it: the TOML text, except that a text is written without quotes.
std::string PlainText(const FieldValue& value);

// Reads what PlainText writes (and what a person types after KEY=): a TOML
// array, a quoted string or a { brut = ... } table is read as TOML; anything
// else is the text itself. Nothing when TOML-looking text is malformed.
std::optional<FieldValue> ParsePlainText(std::string_view text);

// A whole number from decimal digits (blanks around allowed); nothing for
// anything else or a number beyond `max`.
std::optional<long long> WholeNumber(std::string_view text, long long max);

// The text without the blanks (spaces, tabs) around it.
std::string_view TrimmedBlanks(std::string_view text);

// The text without blanks around it, in lower case (ASCII letters only).
std::string Folded(std::string_view text);

}  // namespace px3::fields
