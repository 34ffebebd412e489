#pragma once
// Code page 437 is the one encoding inside px3: screen cells, help text,
// printouts and colour files are CP437 bytes. Source files are UTF-8; their
// French literals become CP437 at compile time through the _cp literal:
//   std::string_view title = "Sélection"_cp;   // 9 bytes, 'é' is 130
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace px3 {

// Unicode code point shown for each CP437 byte (0 and 255 show as a blank).
extern const std::array<char32_t, 256> kCp437ToUnicode;

namespace cp437_detail {
constexpr std::array<char32_t, 256> kTable = {
#include "platform/text/cp437_table.inc"
};

// CP437 byte for a code point, or -1 when code page 437 has no such character.
constexpr int FromCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp == 0xA0) return 255;
  for (int i = 128; i < 256; ++i)
    if (kTable[static_cast<std::size_t>(i)] == cp) return i;
  for (int i = 1; i < 32; ++i)
    if (kTable[static_cast<std::size_t>(i)] == cp) return i;
  if (cp == 0x2302) return 127;
  return -1;
}

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
struct ConvertedLiteral {
  std::array<char, N> bytes{};
  std::size_t size = 0;
};

template <std::size_t N>
consteval ConvertedLiteral<N> Convert(const Utf8Literal<N>& in) {
  ConvertedLiteral<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {  // N counts the terminating NUL
    auto b = static_cast<unsigned char>(in.bytes[i]);
    char32_t cp;
    std::size_t len;
    if (b < 0x80) { cp = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1Fu; len = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0Fu; len = 3; }
    else { cp = b & 0x07u; len = 4; }
    for (std::size_t k = 1; k < len; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(in.bytes[i + k]) & 0x3Fu);
    int c = FromCodePoint(cp);
    if (c < 0) throw "character outside code page 437";  // compile-time error
    out.bytes[out.size++] = static_cast<char>(c);
    i += len;
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kConverted = Convert(S);
}  // namespace cp437_detail

inline namespace literals {
template <cp437_detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {cp437_detail::kConverted<S>.bytes.data(), cp437_detail::kConverted<S>.size};
}
}  // namespace literals

// Run-time conversions, for text that crosses the boundary (terminal, spooler).
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');
// CP437 byte of a code point typed on the keyboard, or -1.
int Cp437FromCodePoint(char32_t cp);
void AppendUtf8(std::string& out, char32_t cp);

// A text in code page 437 as it reaches code that speaks UTF-8 (the command
// line's messages, a log): its type says its encoding, where a std::string
// alone would leave it to a comment.
class Cp437Text {
 public:
  Cp437Text() = default;
  explicit Cp437Text(std::string_view bytes) : bytes_(bytes) {}
  const std::string& bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  std::string Utf8() const { return Cp437ToUtf8(bytes_); }

 private:
  std::string bytes_;
};

// Which blanks a screen's text loses on its way out: cells are padded with
// blanks, a message or a line of text is not.
enum class Trim { kBothEnds, kLeading, kTrailing };

// `text` in UTF-8 without the blanks that padded it to its cells.
std::string TrimmedUtf8(const Cp437Text& text, Trim trim = Trim::kBothEnds);

}  // namespace px3
