#pragma once
// The channel plan: 18 channels and the number of digits the display needs
// for the highest present one.
#include <array>
#include <cstdint>
#include <optional>

namespace px3 {

inline constexpr int kChannelCount = 18;
inline constexpr std::uint16_t kNoFrequency = 0xFFFF;
inline constexpr std::uint8_t kNoToneNumber = 0xFF;

struct ChannelRecord {
  bool present = false;
  std::uint8_t txToneNumber = kNoToneNumber;  // CTCSS number 0..37
  std::uint8_t rxToneNumber = kNoToneNumber;
  bool txToneOn = false;
  bool rxToneOn = false;
  std::uint8_t power = 0;  // 1 = 2.5 W, 2 = 5 W, 3 = 10 W, 4 = 25 W
  bool shiftQuartz = false;
  std::uint16_t txHundredKHz = kNoFrequency;  // 1565 = 156.5 MHz
  std::uint16_t txRemainder = 0;              // below 100 kHz, 100 Hz units
  std::uint16_t rxHundredKHz = kNoFrequency;
  std::uint16_t rxRemainder = 0;
  bool openNumberingDtmf = false;
  bool scanning = false;

  // The second word of each frequency group as the image held it (10 Hz
  // units), kept so that a frequency with a non-zero 10 Hz digit (156.50625
  // MHz is 1565 and 625) is written back exactly. Encoding uses it while the
  // remainder above still equals it divided by 10; entering a frequency on
  // screen drops it.
  std::optional<std::uint16_t> txTenHzWord;
  std::optional<std::uint16_t> rxTenHzWord;
};

struct ChannelPlan {
  // Channel n is channels[n - 1].
  std::array<ChannelRecord, kChannelCount> channels{};
  // 0 with no channel present, 1 when the highest present one is 1..9, 2 above.
  std::uint8_t channelDigits = 0;
};

}  // namespace px3
