#pragma once
// The lines the PC sends to the radio: commands ("S", a type digit, a text,
// CR) and S1 data records ("S1", count, 16-bit address, data, one's-
// complement checksum, all as upper-case hexadecimal, CR).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "image/eeprom_image.h"

namespace px3 {

inline constexpr char kCarriageReturn = 0x0D;
inline constexpr char kLineFeed = 0x0A;

// Type digits and command texts.
inline constexpr char kCommandType = '0';
inline constexpr char kEndOfProgrammingType = '9';
inline constexpr std::string_view kIdentificationText = "vaDUZ V2.01";
inline constexpr std::string_view kProgramText = "PROG";
inline constexpr std::string_view kEndOfProgrammingText = "FIN";
inline constexpr std::string_view kReadText = "LECTURE";
inline constexpr std::string_view kFactoryText = "PROGDEF";
inline constexpr std::string_view kAcceptText = "OK";
inline constexpr std::string_view kRefuseText = "NOOK";

// A record the radio sends holds at most this many data bytes; the PC sends
// at most 16.
inline constexpr std::size_t kMaxReceivedDataBytes = 17;
inline constexpr std::size_t kMaxSentDataBytes = 16;

std::string BuildCommandLine(char type, std::string_view text);
// The S1 record of the n image bytes from `address` on (n from 1 to 16, all
// inside the image).
std::string BuildDataRecord(const EepromImage& image, std::size_t n, std::uint16_t address);

// One's complement of the low 8 bits of the sum of count, address and data.
std::uint8_t RecordChecksum(std::uint8_t count, std::uint16_t address, const std::uint8_t* data,
                            std::size_t n);

// Two upper-case hexadecimal digits.
std::string HexByte(std::uint8_t value);

}  // namespace px3
