#pragma once
// Codec steps of the twelve tone sequences. Each sequence is a 9-byte
// record: the standard and five tone nibbles in bytes 0-2, five durations in
// bytes 3-7 and, for the regular sequences, the variable-tone flags in bits
// 4-0 of byte 8. The ninth byte of each special record belongs to the
// selective-call options and the call-back sequences and is left alone here.
#include <cstddef>

#include "image/eeprom_image.h"
#include "image/image_map.h"
#include "image/radio_config.h"

namespace px3 {

// Sequences 1..8 from 0x022-0x069; their numbers and names stay.
void DecodeRegularSequences(const EepromImage& image, RadioConfig& config);
// All five tone nibbles are written whatever the tone count; bits 5-7 of
// byte 8 keep what they hold.
void EncodeRegularSequences(const RadioConfig& config, EepromImage& image);

// Special sequences 1..4 from bytes 0-7 of the slots at 0x06A-0x08D.
void DecodeSpecialSequences(const EepromImage& image, RadioConfig& config);
void EncodeSpecialSequences(const RadioConfig& config, EepromImage& image);

}  // namespace px3
