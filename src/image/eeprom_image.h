#pragma once
// The image of the radio's personalisation EEPROM: 510 bytes for the radio
// addresses 0xB600 to 0xB7FD; index = address - 0xB600.
#include <array>
#include <cstddef>
#include <cstdint>

namespace px3 {

inline constexpr std::size_t kImageSize = 510;
inline constexpr std::uint16_t kImageBaseAddress = 0xB600;

using EepromImage = std::array<std::uint8_t, kImageSize>;

constexpr std::size_t ImageIndex(std::uint16_t address) { return address - kImageBaseAddress; }
constexpr bool AddressInImage(std::uint32_t address) {
  return address >= kImageBaseAddress && address < kImageBaseAddress + kImageSize;
}

}  // namespace px3
