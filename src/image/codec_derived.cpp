/*
 * Handles fields that hang on data of another area. The digit count is computed from the channel
 * records, so the channels have to be decoded before DeriveChannelDigits runs, while the
 * selective-call fields come straight from image bytes.
 */
#include "image/codec_derived.h"

#include "image/byte_ops.h"
#include "image/image_map.h"

namespace px3 {
int HighestPresentChannel(const ChannelPlan& plan) {
  // Channel numbers start at 1 and gaps do not matter: with channels 1 and 12 present the result
  // is 12, which ChannelDigitsFor turns into 2 digits.
  for (int n = kChannelCount; n >= 1; --n)
    if (plan.channels[n - 1].present) return n;
  return 0;
}

std::uint8_t ChannelDigitsFor(int highestPresent) {
  if (highestPresent == 0) return 0;
  return highestPresent <= 9 ? 1 : 2;
}

void DeriveChannelDigits(const EepromImage&, RadioConfig& config) {
  config.channelPlan.channelDigits = ChannelDigitsFor(HighestPresentChannel(config.channelPlan));
}

void DecodeTransferAllowed(const EepromImage& image, RadioConfig& config) {
  config.selcall.transferAllowed = image[kTransferFlagsIndex] != 0;
}

void DecodeFleetsInNetwork(const EepromImage& image, RadioConfig& config) {
  // Tones 1..5 are the nibbles after the standard: low of byte 0, then both
  // nibbles of bytes 1 and 2.
  const std::uint8_t* record = image.data() + kFleetSequenceIndex;
  // The high nibble of byte 0 holds the standard and is left out of the test, so 0x3F 0xFF 0xFF
  // also means no fleets.
  const bool allNoTone = LowNibble(record[0]) == 15 && record[1] == 0xFF && record[2] == 0xFF;
  config.selcall.fleetsInNetwork = !allNoTone;
}

void EncodeFleetsAbsence(const RadioConfig& config, EepromImage& image) {
  if (!config.selcall.fleetsInNetwork) image[kFleetSequenceIndex] = 0xFF;
}

void DecodeAbbreviatedCounts(const EepromImage& image, RadioConfig& config) {
  for (AbbreviatedNumber& number : config.selcall.abbreviatedNumbers) {
    number.relayVariableCount = image[kRelaySymbolLengthIndex];
    number.callVariableCount = image[kCallSymbolLengthIndex];
  }
}

void EncodeAbbreviatedCounts(const RadioConfig& config, EepromImage& image) {
  for (const AbbreviatedNumber& number : config.selcall.abbreviatedNumbers) {
    image[kRelaySymbolLengthIndex] = number.relayVariableCount;
    image[kCallSymbolLengthIndex] = number.callVariableCount;
  }
}

}  // namespace px3
