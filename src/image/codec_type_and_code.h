#pragma once
// Codec steps of the radio type and the access code.
#include "image/eeprom_image.h"
#include "image/image_map.h"
#include "image/radio_config.h"

namespace px3 {

// The access code is always the 8 characters of bytes 0x008..0x00F.
void DecodeAccessCode(const EepromImage& image, RadioConfig& config);
// Writes the characters of the code into 0x008 onwards; positions past the
// end of a shorter code keep their bytes.
void EncodeAccessCode(const RadioConfig& config, EepromImage& image);

// The type byte unchanged, then the band values of that type.
void DecodeRadioType(const EepromImage& image, RadioConfig& config);
void EncodeRadioType(const RadioConfig& config, EepromImage& image);

}  // namespace px3
