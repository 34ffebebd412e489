#pragma once
// Codec steps of the functionalities: the feature bits they own in
// 0x01C-0x021, the preferred channel and anti-babble tempo bytes, and the
// scanning flags with the MDC threshold. The other bits of those bytes
// belong to the selective-call options or are left alone.
#include <cstddef>

#include "image/eeprom_image.h"
#include "image/image_map.h"
#include "image/radio_config.h"

namespace px3 {

// Bytes 0x01C-0x021: the one-bit switches (some stored inverted), the rear
// remote control, the on/off mode and the audio-opening control.
void DecodeFunctionalityBits(const EepromImage& image, RadioConfig& config);
void EncodeFunctionalityBits(const RadioConfig& config, EepromImage& image);

// Bytes 0x0D9 and 0x0DC, unchanged.
void DecodePreferredChannelAndTempo(const EepromImage& image, RadioConfig& config);
void EncodePreferredChannelAndTempo(const RadioConfig& config, EepromImage& image);

// The scanning and dual-watch flags of 0x134 and the threshold byte 0x135.
void DecodeScanning(const EepromImage& image, RadioConfig& config);
void EncodeScanning(const RadioConfig& config, EepromImage& image);

}  // namespace px3
