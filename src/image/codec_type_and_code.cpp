/*
 * Copies the access code and the radio type between the image and the configuration.
 */
#include "image/codec_type_and_code.h"

#include <algorithm>

#include "image/band_table.h"

namespace px3 {

void DecodeAccessCode(const EepromImage& image, RadioConfig& config) {
  const auto* first = image.data() + kAccessCodeIndex;
  config.typeAndCode.accessCode.assign(first, first + kAccessCodeLength);
}

void EncodeAccessCode(const RadioConfig& config, EepromImage& image) {
  const std::string& code = config.typeAndCode.accessCode;
  // Characters past the eighth are dropped, so a long code cannot run into the bytes at 0x010 and
  // beyond.
  const std::size_t n = std::min(code.size(), kAccessCodeLength);
  for (std::size_t i = 0; i < n; ++i)
    image[kAccessCodeIndex + i] = static_cast<std::uint8_t>(code[i]);
}

void DecodeRadioType(const EepromImage& image, RadioConfig& config) {
  config.typeAndCode.radioType = image[kRadioTypeIndex];
  // Band values follow from the type byte, so encoding writes that byte alone.
  SetBandValues(config.typeAndCode.radioType, config.typeAndCode);
}

void EncodeRadioType(const RadioConfig& config, EepromImage& image) {
  image[kRadioTypeIndex] = config.typeAndCode.radioType;
}

}  // namespace px3
