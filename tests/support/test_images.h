#pragma once
// Images for codec and link tests.
#include <cstddef>
#include <cstdint>
#include <random>

#include "image/eeprom_image.h"

namespace px3::testing {

inline EepromImage Filled(std::uint8_t value) {
  EepromImage image;
  image.fill(value);
  return image;
}

// The same bytes for the same seed, on every machine.
inline EepromImage RandomImage(unsigned seed) {
  std::mt19937 random(seed);
  EepromImage image;
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  return image;
}

// An image whose every byte tells its index apart.
inline EepromImage PatternImage(std::uint8_t seed) {
  EepromImage image;
  for (std::size_t i = 0; i < kImageSize; ++i)
    image[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return image;
}

}  // namespace px3::testing
