// Arbitrary text as a shared journal's connection string, through what px3
// shows of it in every message. Whatever the text: no crash, and
//  - a text libpq cannot read is shown as kUnreadableConnection alone;
//  - otherwise what is shown reads, for libpq, as the same string: the same
//    keywords and values, every secret (a password, as libpq marks them)
//    "***";
//  - no secret that libpq reads in the text is in what is shown, unless the
//    shown text holds it elsewhere of its own (within a value that is no
//    secret, or a keyword), or fewer times than the text did (where the text
//    spells it with its signs and other values, "0://" in "h0://db");
//    the mask, the keywords and the scheme of what is shown are not looked
//    in;
//  - a text holds a password exactly when libpq reads a secret in it.
#include <libpq-fe.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "journal/pg_connection.h"

namespace px3::fuzz {

struct Read {
  bool ok = false;
  std::vector<std::pair<std::string, std::string>> values;  // keyword, value given
  std::vector<bool> secret;
};

inline Read LibpqReading(const std::string& text) {
  Read read;
  PQconninfoOption* options = PQconninfoParse(text.c_str(), nullptr);
  if (!options) return read;
  read.ok = true;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    if (!o->val) continue;
    read.values.emplace_back(o->keyword, o->val);
    read.secret.push_back(o->dispchar && o->dispchar[0] == '*');
  }
  PQconninfoFree(options);
  return read;
}

// What the masking of the input got wrong; empty when nothing.
inline std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

inline std::string MaskProblem(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));  // a C string is all libpq is given
  const std::string shown = journal::MaskedConnection(text);
  const Read original = LibpqReading(text);
  if (!original.ok) {
    if (shown != journal::kUnreadableConnection) return "an unreadable text shown: " + shown;
    if (journal::HoldsPassword(text)) return "an unreadable text holds a password";
    return {};
  }
  const Read back = LibpqReading(shown);
  if (!back.ok) return "what is shown does not read back: " + shown;
  if (back.values.size() != original.values.size()) return "other keywords read back: " + shown;
  std::string own;  // what the shown text may hold of its own
  bool holds = false;
  for (std::size_t i = 0; i < original.values.size(); ++i) {
    const auto& [keyword, value] = original.values[i];
    const auto& [keywordBack, valueBack] = back.values[i];
    if (keywordBack != keyword) return "keyword " + keyword + " read back as " + keywordBack;
    own += keyword + "\x01";
    if (original.secret[i] && !value.empty()) {
      holds = true;
      if (valueBack != "***") return "the secret " + keyword + " shown as " + valueBack;
    } else if (valueBack != value) {
      // Only a value that is itself a connection string with a password
      // may be hidden whole.
      if (valueBack != "***" || !journal::HoldsPassword(value))
        return keyword + " read back as " + valueBack + " instead of " + value;
    } else {
      own += value + "\x01";
    }
  }
  if (holds != journal::HoldsPassword(text)) return "HoldsPassword disagrees with libpq";
  // What is shown, cut at its own words (the mask, the keywords, the
  // scheme): a secret found whole in one of the pieces is shown.
  std::vector<std::string> pieces = {shown};
  const auto cutAt = [&pieces](const std::string& word) {
    std::vector<std::string> cut;
    for (const std::string& piece : pieces) {
      std::size_t from = 0;
      for (std::size_t at = piece.find(word); at != std::string::npos;
           from = at + word.size(), at = piece.find(word, from))
        cut.push_back(piece.substr(from, at - from));
      cut.push_back(piece.substr(from));
    }
    pieces = std::move(cut);
  };
  cutAt("***");
  for (const auto& [keyword, value] : original.values) cutAt(keyword);
  cutAt("postgresql://");
  cutAt("postgres://");
  for (std::size_t i = 0; i < original.values.size(); ++i) {
    const std::string& value = original.values[i].second;
    if (!original.secret[i] || value.size() < 4) continue;  // a few letters of the syntax itself
    std::size_t found = 0;
    for (const std::string& piece : pieces) found += Count(piece, value);
    if (found > 0 && own.find(value) == std::string::npos && found >= Count(text, value))
      return "the secret " + original.values[i].first + " is in " + shown;
  }
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::MaskProblem(data, size).empty()) std::abort();
  return 0;
}
