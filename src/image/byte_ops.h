#pragma once
// The small byte operations shared by the image codec and the link: bits,
// nibbles, the bytes of a word and hexadecimal digits. All work on unsigned
// values and have no side effect except on their by-reference argument.
#include <cstdint>
#include <string_view>

namespace px3 {

// Bit n (0..7, 0 the least significant) of b.
bool BitOf(std::uint8_t b, int n);
// Sets bit n of b when value is true, clears it otherwise; other bits stay.
void SetBit(int n, bool value, std::uint8_t& b);

std::uint8_t HighNibble(std::uint8_t b);
std::uint8_t LowNibble(std::uint8_t b);
// Replaces the high or the low nibble of b; a value above 15 is stored as 15.
void SetNibble(bool high, std::uint8_t value, std::uint8_t& b);

std::uint8_t HighByte(std::uint16_t w);
std::uint8_t LowByte(std::uint16_t w);

// '0'..'9' for 0..9, 'A'..'F' for 10..15.
char HexDigit(std::uint8_t v);
// The value of a digit '0'..'9' or 'A'..'F'. Other characters give what the
// rule gives them (code - 48 below ':', code - 55 otherwise, modulo 256).
std::uint8_t HexDigitValue(char c);
// The value of a hexadecimal text modulo 256: only its last two digits
// count; the empty text is 0.
std::uint8_t HexTextToByte(std::string_view text);

}  // namespace px3
