#pragma once
// The image codec: the whole configuration to and from the EEPROM image, as
// a fixed sequence of area steps.
#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

// Fills the configuration from the image and computes the derived values.
// Any image content is accepted.
void DecodeImage(const EepromImage& image, RadioConfig& config);

// Decodes an image that comes whole from a file: the band values follow
// from the file's own type alone, as when the file is loaded at start, so
// that a file of a type without a band of its own (4) is judged the same
// whatever was loaded before it (no frequency fits), by the checks of the
// screens and of the command line alike.
void DecodeLoadedImage(const EepromImage& image, RadioConfig& config);

// Writes every byte and bit the areas own from the configuration; all other
// bytes and bits of the image keep their values.
void EncodeImage(const RadioConfig& config, EepromImage& image);

}  // namespace px3
