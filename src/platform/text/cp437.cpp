/*
 * Converts between CP437 bytes and UTF-8 at run time, with Unicode code points as the step
 * between. Outgoing text looks each byte up in the table and encodes the result; incoming text is
 * decoded by hand and looked up through the same search that the compile-time literals use.
 */
#include "platform/text/cp437.h"

#include <algorithm>

namespace px3 {

const std::array<char32_t, 256> kCp437ToUnicode = cp437_detail::kTable;

// The range of the code point sets the length, from one to four bytes. U+00E9 gives C3 A9: 0xE9 >>
// 6 is 3, and its low six bits are 0x29.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  // The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
  for (char c : cp437) AppendUtf8(out, kCp437ToUnicode[static_cast<unsigned char>(c)]);
  return out;
}

std::string TrimmedUtf8(const Cp437Text& text, Trim trim) {
  // After the conversion: bytes 0 and 255 show as blanks too.
  std::string utf8 = text.Utf8();
  if (trim != Trim::kLeading) {
    // In a text of blanks only, nothing is found and the erase starts at 0, leaving it empty.
    const std::size_t end = utf8.find_last_not_of(' ');
    utf8.erase(end == std::string::npos ? 0 : end + 1);
  }
  if (trim != Trim::kTrailing) utf8.erase(0, std::min(utf8.find_first_not_of(' '), utf8.size()));
  return utf8;
}

int Cp437FromCodePoint(char32_t cp) { return cp437_detail::FromCodePoint(cp); }

std::string Utf8ToCp437(std::string_view utf8, char replacement) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    std::size_t len;
    if (b < 0x80) { cp = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1Fu; len = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0Fu; len = 3; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07u; len = 4; }
    else { out += replacement; ++i; continue; }
    // A sequence cut short by the end of the text yields one replacement for all that is left.
    if (i + len > utf8.size()) { out += replacement; break; }
    bool valid = true;
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Only the lead byte is skipped, so the bytes after it are read afresh: C3 41 gives the
    // replacement, then "A".
    if (!valid) { out += replacement; ++i; continue; }
    int c = Cp437FromCodePoint(cp);
    out += c < 0 ? replacement : static_cast<char>(c);
    i += len;
  }
  return out;
}

}  // namespace px3
