#include "link/srecord_format.h"

namespace px3 {

namespace {

char HexDigitOf(unsigned v) { return static_cast<char>(v < 10 ? v + 48 : v + 55); }

// '0'-'9' and 'A'-'F' give their value; any other character some value,
// taken modulo 256 by the caller.
unsigned DigitValueOf(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 58 ? code - 48u : code - 55u;
}

}  // namespace

std::string HexByte(std::uint8_t value) {
  return {HexDigitOf(value >> 4), HexDigitOf(value & 0x0Fu)};
}

std::uint8_t HexTextValue(std::string_view text) {
  unsigned sum = 0;
  unsigned weight = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    sum = (sum + DigitValueOf(*it) * weight) & 0xFFu;
    weight = (weight * 16) & 0xFFu;
  }
  return static_cast<std::uint8_t>(sum);
}

std::string BuildCommandLine(char type, std::string_view text) {
  std::string line = "S";
  line += type;
  line += text;
  line += kCarriageReturn;
  return line;
}

std::uint8_t RecordChecksum(std::uint8_t count, std::uint16_t address, const std::uint8_t* data,
                            std::size_t n) {
  unsigned sum = count + (address >> 8) + (address & 0xFFu);
  for (std::size_t i = 0; i < n; ++i) sum += data[i];
  return static_cast<std::uint8_t>(~sum & 0xFFu);
}

std::string BuildDataRecord(const EepromImage& image, std::size_t n, std::uint16_t address) {
  const std::uint8_t* data = image.data() + ImageIndex(address);
  const auto count = static_cast<std::uint8_t>(n + 3);
  std::string line = "S1";
  line += HexByte(count);
  line += HexByte(static_cast<std::uint8_t>(address >> 8));
  line += HexByte(static_cast<std::uint8_t>(address & 0xFF));
  for (std::size_t i = 0; i < n; ++i) line += HexByte(data[i]);
  line += HexByte(RecordChecksum(count, address, data, n));
  line += kCarriageReturn;
  return line;
}

}  // namespace px3
