#include "fields/unowned_bits.h"

#include "config/configuration.h"

namespace px3::fields {

EepromImage UnownedMask(const RadioConfig& config) {
  // A bit that encoding writes takes the same value over any image; one it
  // leaves keeps the 0 of one image and the 1 of the other.
  EepromImage filled{};
  filled.fill(0xFF);
  const EepromImage zeros = Configuration(EepromImage{}, config).Encoded();
  const EepromImage ones = Configuration(filled, config).Encoded();
  EepromImage mask{};
  for (std::size_t i = 0; i < kImageSize; ++i) mask[i] = static_cast<std::uint8_t>(zeros[i] ^ ones[i]);
  return mask;
}

}  // namespace px3::fields
