#pragma once
// Codec steps of the channel plan: per channel a flag byte, the two CTCSS
// numbers and the transmit and receive frequency groups.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/eeprom_image.h"
#include "image/image_map.h"
#include "image/radio_config.h"

namespace px3 {

// The second word of a frequency group: the kept image word while it still
// matches the remainder (100 Hz units), otherwise remainder x 10 in 16 bits,
// 65530 being written 65535 so that a remainder decoded from 0xFFFF goes back
// as 0xFFFF.
std::uint16_t RemainderWord(std::uint16_t remainder, std::optional<std::uint16_t> keptWord);

// The 18 channels. channelDigits is derived by its own step afterwards.
void DecodeChannels(const EepromImage& image, RadioConfig& config);
// The record is not changed. An absent channel sets only the 100 kHz words of
// both groups to 0xFFFF; bit 4 of each flag byte is not touched.
void EncodeChannels(const RadioConfig& config, EepromImage& image);

}  // namespace px3
