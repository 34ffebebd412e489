/*
 * Moves each channel record between the configuration and the image, at byte positions given by
 * the image map's index functions. A frequency is two big-endian words, a 100 kHz word and a 10 Hz
 * word, and the second is shown to the rest of the program as a remainder in 100 Hz units.
 * Decoding also keeps that second word raw in the record, so that RemainderWord can write it back
 * unchanged while the remainder still agrees with it.
 */
#include "image/codec_channels.h"

#include "image/byte_ops.h"

namespace px3 {
namespace {

constexpr bool kPowerInHighNibble = false;
constexpr int kOpenNumberingBit = 5;
constexpr int kScanningBit = 6;
constexpr int kShiftQuartzBit = 7;
constexpr std::uint16_t kTenHzPerRemainderUnit = 10;

std::uint16_t WordAt(const EepromImage& image, std::size_t index) {
  return static_cast<std::uint16_t>(image[index] << 8 | image[index + 1]);
}

void PutWord(std::uint16_t word, EepromImage& image, std::size_t index) {
  image[index] = HighByte(word);
  image[index + 1] = LowByte(word);
}

struct FrequencyGroup {
  std::uint16_t hundredKHz;
  std::uint16_t remainder;
  std::uint16_t tenHzWord;
};

FrequencyGroup GroupAt(const EepromImage& image, std::size_t index) {
  const std::uint16_t tenHz = WordAt(image, index + 2);
  return {WordAt(image, index), static_cast<std::uint16_t>(tenHz / kTenHzPerRemainderUnit),
          tenHz};
}

}  // namespace

// Dividing by 10 drops the last digit: a kept word of 12345 decodes to remainder 1234 and goes
// back as 12345, where 1234 x 10 alone would give 12340. Remainders above 6553 wrap in 16 bits, so
// without a matching kept word 6554 gives 4.
std::uint16_t RemainderWord(std::uint16_t remainder, std::optional<std::uint16_t> keptWord) {
  if (keptWord && *keptWord / kTenHzPerRemainderUnit == remainder) return *keptWord;
  const auto word = static_cast<std::uint16_t>(remainder * kTenHzPerRemainderUnit);
  return word == 65530 ? 0xFFFF : word;
}

void DecodeChannels(const EepromImage& image, RadioConfig& config) {
  for (int n = 1; n <= kChannelCount; ++n) {
    ChannelRecord& c = config.channelPlan.channels[static_cast<std::size_t>(n - 1)];
    const std::uint8_t flags = image[ChannelFlagsIndex(n)];
    c.power = LowNibble(flags);
    c.openNumberingDtmf = BitOf(flags, kOpenNumberingBit);
    c.scanning = BitOf(flags, kScanningBit);
    c.shiftQuartz = BitOf(flags, kShiftQuartzBit);

    c.txToneNumber = image[ChannelTxToneIndex(n)];
    c.rxToneNumber = image[ChannelRxToneIndex(n)];
    c.txToneOn = c.txToneNumber != kNoToneNumber;
    c.rxToneOn = c.rxToneNumber != kNoToneNumber;

    const FrequencyGroup tx = GroupAt(image, ChannelTxFrequencyIndex(n));
    const FrequencyGroup rx = GroupAt(image, ChannelRxFrequencyIndex(n));
    c.txHundredKHz = tx.hundredKHz;
    c.txRemainder = tx.remainder;
    c.txTenHzWord = tx.tenHzWord;
    c.rxHundredKHz = rx.hundredKHz;
    c.rxRemainder = rx.remainder;
    c.rxTenHzWord = rx.tenHzWord;

    // One programmed direction is enough: a channel with a receive frequency and no transmit
    // frequency is present.
    c.present = !(c.txHundredKHz == kNoFrequency && c.rxHundredKHz == kNoFrequency);
  }
}

void EncodeChannels(const RadioConfig& config, EepromImage& image) {
  for (int n = 1; n <= kChannelCount; ++n) {
    const ChannelRecord& c = config.channelPlan.channels[static_cast<std::size_t>(n - 1)];
    std::uint8_t& flags = image[ChannelFlagsIndex(n)];
    SetNibble(kPowerInHighNibble, c.power, flags);
    SetBit(kOpenNumberingBit, c.openNumberingDtmf, flags);
    SetBit(kScanningBit, c.scanning, flags);
    SetBit(kShiftQuartzBit, c.shiftQuartz, flags);

    // A tone that is off is stored as kNoToneNumber, so the number still held in the record is not
    // found again at the next decoding.
    image[ChannelTxToneIndex(n)] = c.txToneOn ? c.txToneNumber : kNoToneNumber;
    image[ChannelRxToneIndex(n)] = c.rxToneOn ? c.rxToneNumber : kNoToneNumber;

    const std::size_t tx = ChannelTxFrequencyIndex(n);
    const std::size_t rx = ChannelRxFrequencyIndex(n);
    // Flags and tones have already been written at this point, for an absent channel as well.
    if (!c.present) {
      PutWord(kNoFrequency, image, tx);
      PutWord(kNoFrequency, image, rx);
      continue;
    }
    PutWord(c.txHundredKHz, image, tx);
    PutWord(RemainderWord(c.txRemainder, c.txTenHzWord), image, tx + 2);
    PutWord(c.rxHundredKHz, image, rx);
    PutWord(RemainderWord(c.rxRemainder, c.rxTenHzWord), image, rx + 2);
  }
}

}  // namespace px3
