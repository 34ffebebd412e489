/*
 * Takes bytes and words apart, puts them together again and converts hexadecimal digits, with
 * plain shifts and masks and no state between calls.
 */
#include "image/byte_ops.h"

namespace px3 {

bool BitOf(std::uint8_t b, int n) { return ((b >> n) & 1) != 0; }

void SetBit(int n, bool value, std::uint8_t& b) {
  const auto mask = static_cast<std::uint8_t>(1u << n);
  b = value ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b & ~mask);
}

std::uint8_t HighNibble(std::uint8_t b) { return static_cast<std::uint8_t>(b >> 4); }
std::uint8_t LowNibble(std::uint8_t b) { return static_cast<std::uint8_t>(b & 0x0F); }

void SetNibble(bool high, std::uint8_t value, std::uint8_t& b) {
  // Without this limit a low-nibble value of 20 (0x14) would also set a bit of the high nibble.
  if (value > 15) value = 15;
  b = high ? static_cast<std::uint8_t>((b & 0x0F) | (value << 4))
           : static_cast<std::uint8_t>((b & 0xF0) | value);
}

std::uint8_t HighByte(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }
std::uint8_t LowByte(std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); }

// 48 is '0' and 55 is 'A' less 10, so 10 gives 65, 'A'.
char HexDigit(std::uint8_t v) { return static_cast<char>(v < 10 ? v + 48 : v + 55); }

std::uint8_t HexDigitValue(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return static_cast<std::uint8_t>(code < 58 ? code - 48 : code - 55);
}

std::uint8_t HexTextToByte(std::string_view text) {
  unsigned sum = 0;
  unsigned weight = 1;
  // Runs from the last digit with weights 1 and 16, then stops at 256: "21F" gives 15 + 16 = 31.
  for (auto it = text.rbegin(); it != text.rend() && weight < 256; ++it) {
    sum += HexDigitValue(*it) * weight;
    weight *= 16;
  }
  return static_cast<std::uint8_t>(sum);
}

}  // namespace px3
