#include "image/codec_selcall_options.h"

#include <algorithm>
#include <string>

#include "image/byte_ops.h"
#include "image/codec_functionalities.h"

namespace px3 {
namespace {

constexpr int kPresenceBit = 6;  // of 0x021, set when selective calls are absent
constexpr const char* kNoDigits = "FFFFF";

// Calls visit(index, bit, inverted, flag) for every one-bit option; Options
// is SelectiveCallOptions, const or not.
template <class Options, class Visit>
void ForEachFlag(Options& o, Visit visit) {
  visit(kFeatureByte21, kPresenceBit, true, o.selectiveCallsPresent);
  visit(kFeatureByte1C, 6, false, o.decodeTelephoneMode);
  visit(kFeatureByte1C, 7, false, o.decodeIdentityOnly);
  visit(kFeatureByte1D, 0, false, o.decodeDuringCom);
  visit(kFeatureByte1D, 1, false, o.groupCall);
  visit(kFeatureByte1D, 4, false, o.pttSuiteOutOfCom);
  visit(kFeatureByte1D, 5, false, o.pttSuiteInCom);
  visit(kFeatureByte1D, 6, false, o.generalCall);
  visit(kFeatureByte1F, 3, false, o.telephoneModeCall);
  visit(kFeatureByte1F, 5, false, o.fleetCall);
  // Fleets 0..7 from bit 7 down to bit 0 of 0x020; fleets 8 and 9 in 0x01F.
  for (int n = 0; n < 8; ++n) visit(kFleetByte20, 7 - n, false, o.fleetMembership[n]);
  visit(kFeatureByte1F, 7, false, o.fleetMembership[8]);
  visit(kFeatureByte1F, 6, false, o.fleetMembership[9]);
  for (int k = 0; k < kCallMemoryFlags; ++k) visit(kCallMemoryIndex, k, false, o.callMemory[k]);
}

// The five digit characters of a number's relay or call text, from the
// nibbles of its record: the relay digits are nibbles 2..6, the call digits
// nibbles 7..11 (nibble 0 and 1 being the channel byte).
std::uint8_t Nibble(const std::uint8_t* record, int n) {
  const std::uint8_t b = record[n / 2];
  return n % 2 == 0 ? HighNibble(b) : LowNibble(b);
}
void SetRecordNibble(std::uint8_t* record, int n, char digit) {
  SetNibble(n % 2 == 0, HexDigitValue(digit), record[n / 2]);
}

constexpr int kRelayFirstNibble = 2;
constexpr int kCallFirstNibble = 7;

std::uint8_t DigitCount(const std::string& digits) {
  return static_cast<std::uint8_t>(std::count_if(
      digits.begin(), digits.end(), [](char c) { return c != 'F'; }));
}

// The digit of position i of a text, 'F' where the text is short.
char DigitAt(const std::string& digits, std::size_t i) {
  return i < digits.size() ? digits[i] : 'F';
}

std::uint8_t* Record(EepromImage& image, int n) {
  return image.data() + kAbbreviatedNumbersIndex + kAbbreviatedNumberBytes * n;
}
const std::uint8_t* Record(const EepromImage& image, int n) {
  return image.data() + kAbbreviatedNumbersIndex + kAbbreviatedNumberBytes * n;
}

}  // namespace

void DecodeSelectiveCallBits(const EepromImage& image, RadioConfig& config) {
  SelectiveCallOptions& o = config.selcall;
  ForEachFlag(o, [&image](std::size_t index, int bit, bool inverted, bool& flag) {
    flag = BitOf(image[index], bit) != inverted;
  });
  const std::uint8_t b1E = image[kFeatureByte1E];
  o.endOfComSuite = !BitOf(b1E, 0) ? 0 : !BitOf(b1E, 1) ? 1 : 2;
}

void EncodeSelectiveCallBits(const RadioConfig& config, EepromImage& image) {
  const SelectiveCallOptions& o = config.selcall;
  ForEachFlag(o, [&image](std::size_t index, int bit, bool inverted, const bool& flag) {
    SetBit(bit, flag != inverted, image[index]);
  });
  // "No suite" only clears bit 0: bit 1 keeps whatever it held.
  std::uint8_t& b1E = image[kFeatureByte1E];
  SetBit(0, o.endOfComSuite != 0, b1E);
  if (o.endOfComSuite != 0) SetBit(1, o.endOfComSuite != 1, b1E);
}

void DecodeGroupToneAndTempo(const EepromImage& image, RadioConfig& config) {
  config.selcall.groupTone = HexDigit(LowNibble(image[kGroupToneIndex]));
  config.selcall.emissionCallTempo = image[kEmissionCallTempoIndex];
}

void EncodeGroupToneAndTempo(const RadioConfig& config, EepromImage& image) {
  SetNibble(false, HexDigitValue(config.selcall.groupTone), image[kGroupToneIndex]);
  image[kEmissionCallTempoIndex] = config.selcall.emissionCallTempo;
}

void DecodeRingDurations(const EepromImage& image, RadioConfig& config) {
  config.selcall.individualRingDuration = image[kIndividualRingIndex];
  config.selcall.collectiveRingDuration = image[kCollectiveRingIndex];
}

void EncodeRingDurations(const RadioConfig& config, EepromImage& image) {
  image[kIndividualRingIndex] = config.selcall.individualRingDuration;
  image[kCollectiveRingIndex] = config.selcall.collectiveRingDuration;
}

void DecodeTransferChannel(const EepromImage& image, RadioConfig& config) {
  config.selcall.transferChannel = image[kTransferChannelIndex];
}

void EncodeTransferChannel(const RadioConfig& config, EepromImage& image) {
  image[kTransferChannelIndex] = config.selcall.transferChannel;
}

void DecodeAbbreviatedNumbers(const EepromImage& image, RadioConfig& config) {
  for (int n = 0; n < kAbbreviatedNumberCount; ++n) {
    const std::uint8_t* record = Record(image, n);
    AbbreviatedNumber& number = config.selcall.abbreviatedNumbers[static_cast<std::size_t>(n)];
    number.channel = record[0];
    number.relayDigits.clear();
    number.callDigits.clear();
    for (int i = 0; i < 5; ++i) {
      number.relayDigits += HexDigit(Nibble(record, kRelayFirstNibble + i));
      number.callDigits += HexDigit(Nibble(record, kCallFirstNibble + i));
    }
    number.relayDigitCount = DigitCount(number.relayDigits);
    number.callDigitCount = DigitCount(number.callDigits);
    number.defined =
        number.relayDigits != kNoDigits && number.callDigits != kNoDigits && number.channel != 0;
  }
}

void EncodeAbbreviatedNumbers(const RadioConfig& config, EepromImage& image) {
  for (int n = 0; n < kAbbreviatedNumberCount; ++n) {
    std::uint8_t* record = Record(image, n);
    const AbbreviatedNumber& number =
        config.selcall.abbreviatedNumbers[static_cast<std::size_t>(n)];
    record[0] = number.channel;
    // A text shorter than five characters counts as 'F' (no digit) where it
    // stops; a blank stores as 15 too.
    for (std::size_t i = 0; i < 5; ++i) {
      const int at = static_cast<int>(i);
      SetRecordNibble(record, kRelayFirstNibble + at, DigitAt(number.relayDigits, i));
      SetRecordNibble(record, kCallFirstNibble + at, DigitAt(number.callDigits, i));
    }
  }
}

}  // namespace px3
