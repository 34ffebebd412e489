#pragma once
// The image codec: the whole configuration to and from the EEPROM image, as
// a fixed sequence of area steps.
#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

// Fills the configuration from the image and computes the derived values.
// Any image content is accepted.
void DecodeImage(const EepromImage& image, RadioConfig& config);

// Writes every byte and bit the areas own from the configuration; all other
// bytes and bits of the image keep their values.
void EncodeImage(const RadioConfig& config, EepromImage& image);

}  // namespace px3
