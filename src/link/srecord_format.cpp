/*
 * Builds the outgoing lines as text, each closed by a carriage return; the count and address sent
 * in a record are the same values its checksum covers.
 */
#include "link/srecord_format.h"

#include "image/byte_ops.h"

namespace px3 {

std::string HexByte(std::uint8_t value) {
  return {HexDigit(HighNibble(value)), HexDigit(LowNibble(value))};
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
  // For count 0x0B, address 0xB608 and eight zero bytes, the sum is 0xC9 and the checksum 0x36.
  return static_cast<std::uint8_t>(~sum & 0xFFu);
}

std::string BuildDataRecord(const EepromImage& image, std::size_t n, std::uint16_t address) {
  // The bytes are read through a bare pointer, so the caller must keep the range inside the image.
  const std::uint8_t* data = image.data() + ImageIndex(address);
  // The count also covers two address bytes and the checksum: 16 data bytes give 19, sent as "13".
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
