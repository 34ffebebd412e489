/*
 * Converts small numbers to and from text and makes runs of blanks, without reporting out-of-range
 * input.
 */
#include "config/texts.h"

#include <algorithm>

namespace px3 {

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(std::clamp(n, 0, 255)), ' '); }

// A count longer than the text is cut to its length, and a negative one gives 0. Results wrap at
// 65536: "70000" gives 4464.
std::uint16_t DigitsToNumber(std::string_view text, int n) {
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)));
  std::uint16_t value = 0;
  for (std::size_t i = 0; i < count; ++i)
    value = static_cast<std::uint16_t>(value * 10 + (static_cast<unsigned char>(text[i]) - 48));
  return value;
}

std::string ByteToHex(std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string ByteToDecimal(std::uint8_t value) { return std::to_string(value); }

}  // namespace px3
