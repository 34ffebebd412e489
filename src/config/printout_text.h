#pragma once
// The text of the printout, as a function of the image: the header with the
// file name, the radio type and the serial number, and the body of boxed
// hexadecimal tables by area, the display tables, the access code and the
// channel frequencies. Code page 437 bytes, CR LF line ends, a form feed
// (0x0C) where a page ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

inline constexpr std::size_t kSerialNumberLength = 6;
// The printer's line: no line of the printout is wider (characters).
inline constexpr std::size_t kPrintoutWidth = 80;

// "  40", "  80", " 160", " 450" for the type byte 0..3, " XXX" for any other.
std::string_view RadioTypeText(std::uint8_t typeByte);

// The header; the serial line is left out when `serialNumber` is empty.
std::string PrintoutHeader(std::string_view fileName, std::uint8_t typeByte,
                           std::string_view serialNumber);

// The body below the header. The display tables come from `display` (the
// layouts and the symbols' characters), everything else from the image.
std::string PrintImageTables(const EepromImage& image, const DisplayConfig& display);

// Header and body.
std::string PrintoutText(const EepromImage& image, const DisplayConfig& display,
                         std::string_view fileName, std::string_view serialNumber);

}  // namespace px3
