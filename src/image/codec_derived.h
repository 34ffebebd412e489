#pragma once
// Values that one area derives from the bytes or the fields of another,
// computed at their place in the step order.
#include <cstdint>

#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

// The highest present channel number, 0 when none is present.
int HighestPresentChannel(const ChannelPlan& plan);
// Digits the display needs for channel numbers up to `highestPresent`.
std::uint8_t ChannelDigitsFor(int highestPresent);

// channelDigits from the channels as decoded.
void DeriveChannelDigits(const EepromImage& image, RadioConfig& config);

// transferAllowed: the flag byte of the transfer sequence (0x060) is not 0.
void DecodeTransferAllowed(const EepromImage& image, RadioConfig& config);

// fleetsInNetwork: the tones of the fleet sequence are not all 'F'.
void DecodeFleetsInNetwork(const EepromImage& image, RadioConfig& config);
// Without fleets, byte 0 of the fleet sequence (0x061) becomes 0xFF.
void EncodeFleetsAbsence(const RadioConfig& config, EepromImage& image);

// Every abbreviated number keeps copies of the variable-tone counts of the
// relay (0x01A) and call (0x019) sequences; encoding writes each number's
// copies in turn, so the ninth number's are what these bytes hold.
void DecodeAbbreviatedCounts(const EepromImage& image, RadioConfig& config);
void EncodeAbbreviatedCounts(const RadioConfig& config, EepromImage& image);

}  // namespace px3
