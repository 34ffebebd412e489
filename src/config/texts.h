#pragma once
// Small text helpers the screens, the printout and the fields share: the
// items of a list from their literals, numbers right-aligned in a field of
// fixed width, and the few number conversions of typed values.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

inline std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

// `text` right-aligned in `width` characters; a longer text is kept whole.
inline std::string RightAligned(std::string_view text, std::size_t width) {
  std::string aligned(text.size() < width ? width - text.size() : 0, ' ');
  return aligned.append(text);
}

// A number right-aligned in `width` characters; a longer one takes its room.
inline std::string RightAligned(long long value, std::size_t width) {
  return RightAligned(std::to_string(value), width);
}

// n blanks (n from 0 to 255).
std::string Spaces(int n);
// The first n characters of text read as decimal digits, in 16-bit
// arithmetic; the characters are not checked (callers allow digits only).
std::uint16_t DigitsToNumber(std::string_view text, int n);
// Two upper-case hexadecimal digits.
std::string ByteToHex(std::uint8_t value);
// Decimal digits without leading zeros ("0" for 0).
std::string ByteToDecimal(std::uint8_t value);

}  // namespace px3
