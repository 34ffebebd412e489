#pragma once
// Codec steps of the channel plan: per channel a flag byte, the two CTCSS
// numbers and the transmit and receive frequency groups.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

// Indexes for channel n (1..18).
constexpr std::size_t ChannelFlagsIndex(int n) { return 0x136 + static_cast<std::size_t>(n); }
constexpr std::size_t ChannelRxToneIndex(int n) { return 0x148 + static_cast<std::size_t>(n); }
constexpr std::size_t ChannelTxToneIndex(int n) { return 0x15A + static_cast<std::size_t>(n); }
// Four bytes each: the 100 kHz word, then the part below 100 kHz in 10 Hz.
constexpr std::size_t ChannelTxFrequencyIndex(int n) {
  return 0x16D + 4 * static_cast<std::size_t>(n - 1);
}
constexpr std::size_t ChannelRxFrequencyIndex(int n) {
  return 0x1B5 + 4 * static_cast<std::size_t>(n - 1);
}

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
