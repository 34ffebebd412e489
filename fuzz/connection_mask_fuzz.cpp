// Arbitrary text as a shared journal's connection string, through what px3
// shows of it in every message. Whatever the text: no crash, and
//  - a text libpq cannot read is shown as kUnreadableConnection alone;
//  - otherwise what is shown reads, for libpq, as the same string: the same
//    keywords and values, every secret (a password, as libpq marks them)
//    "***";
//  - no secret that libpq reads in the text is in what is shown, unless the
//    shown text holds it elsewhere of its own (within a value that is no
//    secret, or a keyword), or fewer times than the text did (where the text
//    spells it with its signs and other values, "0://" in "h0://db"), or
//    only where the spellings of values that are no secret make it (the
//    password 0p\\ in host='h0p\\', the host h0p\ between quotes), as
//    libpq tells by reading it with a byte changed (or, where that cannot
//    tell, as what is shown stays the same with any byte of the secret's
//    spelling changed);
//    the mask, the keywords and the scheme of what is shown are not looked
//    in;
//  - a text holds a password exactly when libpq reads a secret in it.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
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

inline std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A byte changed into another that plays the same part for libpq: a letter
// or a digit into another (a hexadecimal digit into another such, never 0,
// so that a %-encoded byte stays one), a control character that is no
// blank or a byte above 127 into another. 0 for the signs and blanks.
inline char Changed(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80) return static_cast<char>(byte == 0x80 ? 0x81 : 0x80);
  if (byte > 0 && byte < 0x20 && !std::isspace(byte)) return byte == 1 ? '\x02' : '\x01';
  for (const char first : {'0', 'a', 'A'}) {
    const char last = first == '0' ? '9' : static_cast<char>(first + 25);
    const char top = first == '0' ? '9' : static_cast<char>(first + 5);  // its hexadecimal digits
    if (c < first || c > last) continue;
    return c == top || c == last ? static_cast<char>(c - 1) : static_cast<char>(c + 1);
  }
  return 0;
}

// Whether shown[at, at + size) is spelt by values that are no secret, as
// `back` reads them: each byte in it but the signs and blanks, changed,
// changes one of those values for libpq and nothing else. A secret left
// where libpq reads nothing of it (before its keyword given again) changes
// nothing; one of signs alone is not told from them.
inline bool SpeltByValues(const std::string& shown, std::size_t at, std::size_t size,
                          const Read& back) {
  bool tried = false;
  for (std::size_t k = at; k < at + size; ++k) {
    const char changed = Changed(shown[k]);
    if (changed == 0) continue;
    tried = true;
    std::string copy = shown;
    copy[k] = changed;
    const Read read = LibpqReading(copy);
    if (!read.ok || read.values.size() != back.values.size()) return false;
    bool valueChanged = false;
    for (std::size_t i = 0; i < back.values.size(); ++i) {
      if (read.values[i].first != back.values[i].first) return false;
      if (read.values[i].second == back.values[i].second) continue;
      if (back.secret[i] || back.values[i].second == "***") return false;
      valueChanged = true;
    }
    if (!valueChanged) return false;
  }
  return tried;
}

// Whether `shown` is what px3 shows for `text` whatever its secret number
// `secret` holds: each byte of the text that, changed into a letter,
// changes that secret alone for libpq (a byte of its spelling) leaves what
// px3 shows as `shown`. False when no byte does.
inline bool ShownWhateverTheSecret(const std::string& text, const Read& original,
                                   std::size_t secret, const std::string& shown) {
  bool tried = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    std::string copy = text;
    copy[k] = copy[k] == 'x' ? 'y' : 'x';
    const Read read = LibpqReading(copy);
    if (!read.ok || read.values.size() != original.values.size()) continue;
    bool secretAlone = read.values[secret].second != original.values[secret].second;
    for (std::size_t i = 0; i < read.values.size() && secretAlone; ++i)
      secretAlone = read.values[i].first == original.values[i].first &&
                    (i == secret || read.values[i].second == original.values[i].second);
    if (!secretAlone) continue;
    tried = true;
    if (journal::MaskedConnection(copy) != shown) return false;
  }
  return tried;
}

// What `shown`, shown for the connection string `text`, gets wrong; empty
// when nothing.
inline std::string ShownProblem(const std::string& text, const std::string& shown) {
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
  struct Piece {
    std::size_t at;
    std::string_view text;
  };
  std::vector<Piece> pieces = {{0, shown}};
  const auto cutAt = [&pieces](const std::string& word) {
    std::vector<Piece> cut;
    for (const Piece& piece : pieces) {
      std::size_t from = 0;
      for (std::size_t at = piece.text.find(word); at != std::string::npos;
           from = at + word.size(), at = piece.text.find(word, from))
        cut.push_back({piece.at + from, piece.text.substr(from, at - from)});
      cut.push_back({piece.at + from, piece.text.substr(from)});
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
    std::vector<std::size_t> found;  // where in what is shown
    for (const Piece& piece : pieces)
      for (std::size_t at = piece.text.find(value); at != std::string::npos;
           at = piece.text.find(value, at + 1))
        found.push_back(piece.at + at);
    if (found.empty() || own.find(value) != std::string::npos || found.size() < Count(text, value))
      continue;
    const auto spelt = [&](std::size_t at) { return SpeltByValues(shown, at, value.size(), back); };
    // Where that cannot tell (a secret of signs alone), what is shown for
    // the text with the secret changed does.
    if (std::all_of(found.begin(), found.end(), spelt)) continue;
    if (!ShownWhateverTheSecret(text, original, i, shown))
      return "the secret " + original.values[i].first + " is in " + shown;
  }
  return {};
}

// What the masking of the input got wrong; empty when nothing.
inline std::string MaskProblem(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));  // a C string is all libpq is given
  return ShownProblem(text, journal::MaskedConnection(text));
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::MaskProblem(data, size).empty()) std::abort();
  return 0;
}
