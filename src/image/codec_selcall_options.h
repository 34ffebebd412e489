#pragma once
// Codec steps of the selective-call options: their bits of 0x01C-0x021 and
// the memorisation flags of 0x072, the group tone (low nibble of 0x084) and
// the emission-call tempo 0x08D, the ring durations 0x0DA-0x0DB, the transfer
// channel 0x0FC and the nine abbreviated numbers 0x0FE-0x133. Bits of these
// bytes that no option owns are left as they are.
#include <cstddef>

#include "image/eeprom_image.h"
#include "image/image_map.h"
#include "image/radio_config.h"

namespace px3 {

// The switches, the end-of-COM suite, the fleets and the memorisation flags.
void DecodeSelectiveCallBits(const EepromImage& image, RadioConfig& config);
void EncodeSelectiveCallBits(const RadioConfig& config, EepromImage& image);

// The group tone in the low nibble of 0x084 (the high nibble is not ours)
// and the emission-call tempo 0x08D.
void DecodeGroupToneAndTempo(const EepromImage& image, RadioConfig& config);
void EncodeGroupToneAndTempo(const RadioConfig& config, EepromImage& image);

void DecodeRingDurations(const EepromImage& image, RadioConfig& config);
void EncodeRingDurations(const RadioConfig& config, EepromImage& image);

void DecodeTransferChannel(const EepromImage& image, RadioConfig& config);
void EncodeTransferChannel(const RadioConfig& config, EepromImage& image);

// Channel and the ten digit nibbles of each number; decoding also counts the
// digits and tells whether the number is defined. (The copies of the
// variable-tone counts have their own steps.)
void DecodeAbbreviatedNumbers(const EepromImage& image, RadioConfig& config);
void EncodeAbbreviatedNumbers(const RadioConfig& config, EepromImage& image);

}  // namespace px3
