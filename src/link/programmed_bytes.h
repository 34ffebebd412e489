#pragma once
// Which image bytes programming writes into the radio: the access code at
// 0xB608-0xB60F and 0xB613-0xB7FC. Addresses 0xB600-0xB607, 0xB610-0xB612
// and 0xB7FD stay the radio's own; a verification compares exactly the
// written bytes.
#include <cstddef>
#include <cstdint>

#include "image/eeprom_image.h"
#include "image/image_map.h"

namespace px3 {

struct ImageRange {
  std::uint16_t first;  // radio address of the first byte
  std::uint16_t last;   // and of the last, inclusive
  bool operator==(const ImageRange&) const = default;
};

// The radio address of image byte `index`.
constexpr std::uint16_t ImageAddress(std::size_t index) {
  return static_cast<std::uint16_t>(kImageBaseAddress + index);
}

inline constexpr ImageRange kAccessCodeBytes{
    ImageAddress(kAccessCodeIndex), ImageAddress(kAccessCodeIndex + kAccessCodeLength - 1)};
inline constexpr ImageRange kConfigurationBytes{ImageAddress(kConfigurationFirstIndex),
                                                ImageAddress(kConfigurationLastIndex)};

// How many bytes programming writes: what a transfer's progress counts.
inline constexpr std::size_t kProgrammedByteCount =
    (kAccessCodeBytes.last - kAccessCodeBytes.first + 1u) +
    (kConfigurationBytes.last - kConfigurationBytes.first + 1u);

inline constexpr bool IsProgrammedAddress(std::uint32_t address) {
  for (const ImageRange& range : {kAccessCodeBytes, kConfigurationBytes})
    if (address >= range.first && address <= range.last) return true;
  return false;
}

// True when both images hold the same value at every programmed byte; the
// comparison stops at the first difference.
inline bool ProgrammedBytesMatch(const EepromImage& a, const EepromImage& b) {
  for (const ImageRange& range : {kAccessCodeBytes, kConfigurationBytes})
    for (std::uint32_t address = range.first; address <= range.last; ++address) {
      const std::size_t i = ImageIndex(static_cast<std::uint16_t>(address));
      if (a[i] != b[i]) return false;
    }
  return true;
}

}  // namespace px3
