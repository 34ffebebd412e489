/*
 * Translates the functionalities to and from bits of shared flag bytes, plus a few whole bytes.
 * The one-bit switches are driven by two tables, each used for both decoding and encoding, so one
 * row defines both directions. Three settings with values 1 to 3 take two bits each and are coded
 * by hand, because one of their bits overrides the other. Encoding sets single bits in the flag
 * bytes, so the image must already hold the values of the bits that are not owned here.
 */
#include "image/codec_functionalities.h"

#include <array>

#include "image/byte_ops.h"

namespace px3 {
namespace {

// A switch held in one bit; an inverted bit holds the opposite of the field.
struct FlagBit {
  std::size_t index;
  int bit;
  // A pointer to member lets a constant table name the field; it is applied to a Functionalities
  // object when the flags are copied.
  bool Functionalities::*field;
  bool inverted;
};

// A new row here is enough for decoding and encoding. Bits 0, 1 and 3 of kFeatureByte1C and of
// kFeatureByte21 must stay out of the table, since the three-way settings use them.
constexpr std::array kFeatureFlags = {
    FlagBit{kFeatureByte1C, 2, &Functionalities::ramSave, true},
    FlagBit{kFeatureByte1C, 4, &Functionalities::carrierOverride, false},
    FlagBit{kFeatureByte1C, 5, &Functionalities::callBack, false},
    FlagBit{kFeatureByte1D, 2, &Functionalities::decodingRequiredForCom, false},
    FlagBit{kFeatureByte1D, 7, &Functionalities::beepDuringSequences, false},
    FlagBit{kFeatureByte1E, 2, &Functionalities::optionKeyInCom, false},
    FlagBit{kFeatureByte1F, 0, &Functionalities::comByOc, false},
    FlagBit{kFeatureByte1F, 1, &Functionalities::pttInStandby, true},
    FlagBit{kFeatureByte1F, 2, &Functionalities::endComByHpKey, false},
    FlagBit{kFeatureByte1F, 4, &Functionalities::openNumbering, false},
    FlagBit{kFeatureByte21, 2, &Functionalities::endComBySequence, false},
    FlagBit{kFeatureByte21, 4, &Functionalities::comAfterRinging, false},
    FlagBit{kFeatureByte21, 5, &Functionalities::comAfterIndividualCall, true},
    FlagBit{kFeatureByte21, 7, &Functionalities::rogerBip, true},
};

// Bit 2 has no row, so encoding leaves it as it was in the image.
constexpr std::array kScanningFlags = {
    FlagBit{kScanningFlagsIndex, 0, &Functionalities::dualWatchScan, false},
    FlagBit{kScanningFlagsIndex, 1, &Functionalities::dualWatchPause, false},
    FlagBit{kScanningFlagsIndex, 3, &Functionalities::scanTypeSelectiveCall, false},
    FlagBit{kScanningFlagsIndex, 4, &Functionalities::presentAtPowerOn, false},
    FlagBit{kScanningFlagsIndex, 5, &Functionalities::scanStopByPtt, false},
    FlagBit{kScanningFlagsIndex, 6, &Functionalities::scanResumeAfterCom, true},
    FlagBit{kScanningFlagsIndex, 7, &Functionalities::scanningEnabled, false},
};

template <std::size_t N>
void DecodeFlags(const std::array<FlagBit, N>& flags, const EepromImage& image,
                 Functionalities& f) {
  // The != works as an exclusive or: a set bit gives true in a plain row and false in an inverted
  // one. Encoding applies the same operation, which undoes it.
  for (const FlagBit& flag : flags)
    f.*flag.field = BitOf(image[flag.index], flag.bit) != flag.inverted;
}

template <std::size_t N>
void EncodeFlags(const std::array<FlagBit, N>& flags, const Functionalities& f,
                 EepromImage& image) {
  for (const FlagBit& flag : flags)
    SetBit(flag.bit, f.*flag.field != flag.inverted, image[flag.index]);
}

}  // namespace

void DecodeFunctionalityBits(const EepromImage& image, RadioConfig& config) {
  Functionalities& f = config.functionalities;
  DecodeFlags(kFeatureFlags, image, f);
  const std::uint8_t b1C = image[kFeatureByte1C];
  const std::uint8_t b21 = image[kFeatureByte21];
  // A clear bit 0 decides alone, whatever bit 1 holds. With bit 0 set, bit 1 clear gives 2 and bit
  // 1 set gives 3.
  f.rearRemoteControl = !BitOf(b1C, 0) ? 1 : !BitOf(b1C, 1) ? 2 : 3;
  // Bit 3 of b21 comes first; bit 3 of b1C chooses between 2 and 3 when that one is clear.
  f.onOffMode = BitOf(b21, 3) ? 1 : BitOf(b1C, 3) ? 2 : 3;
  // Bit 1 outranks bit 0: bits 1 and 0 as 00 give 1, 01 gives 2, and both 10 and 11 give 3.
  f.afControl = BitOf(b21, 1) ? 3 : BitOf(b21, 0) ? 2 : 1;
}

void EncodeFunctionalityBits(const RadioConfig& config, EepromImage& image) {
  const Functionalities& f = config.functionalities;
  EncodeFlags(kFeatureFlags, f, image);
  std::uint8_t& b1C = image[kFeatureByte1C];
  std::uint8_t& b21 = image[kFeatureByte21];

  // Remote control "none" only clears bit 0: bit 1 keeps whatever it held.
  if (f.rearRemoteControl == 1) {
    SetBit(0, false, b1C);
  } else {
    SetBit(0, true, b1C);
    // Any value other than 1 and 2 sets both bits and therefore reads back as 3.
    SetBit(1, f.rearRemoteControl != 2, b1C);
  }

  // "Not validated" is bit 3 of 0x021 alone; bit 3 of 0x01C then keeps its value.
  SetBit(3, f.onOffMode == 1, b21);
  if (f.onOffMode != 1) SetBit(3, f.onOffMode == 2, b1C);

  // "By received call" is bit 1 alone; bit 0 then keeps its value.
  SetBit(1, f.afControl == 3, b21);
  if (f.afControl != 3) SetBit(0, f.afControl != 1, b21);
}

void DecodePreferredChannelAndTempo(const EepromImage& image, RadioConfig& config) {
  config.functionalities.preferredChannel = image[kPreferredChannelIndex];
  config.functionalities.antiBabbleTempo = image[kAntiBabbleTempoIndex];
}

void EncodePreferredChannelAndTempo(const RadioConfig& config, EepromImage& image) {
  image[kPreferredChannelIndex] = config.functionalities.preferredChannel;
  image[kAntiBabbleTempoIndex] = config.functionalities.antiBabbleTempo;
}

void DecodeScanning(const EepromImage& image, RadioConfig& config) {
  DecodeFlags(kScanningFlags, image, config.functionalities);
  config.functionalities.mdcThreshold = image[kMdcThresholdIndex];
}

void EncodeScanning(const RadioConfig& config, EepromImage& image) {
  EncodeFlags(kScanningFlags, config.functionalities, image);
  image[kMdcThresholdIndex] = config.functionalities.mdcThreshold;
}

}  // namespace px3
