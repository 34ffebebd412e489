// The order of the codec steps. An area adds its steps by naming its
// functions in these tables.
#include "image/codec.h"

#include <array>

#include "image/codec_channels.h"
#include "image/codec_derived.h"
#include "image/codec_display.h"
#include "image/codec_functionalities.h"
#include "image/codec_programming_mode.h"
#include "image/codec_selcall_options.h"
#include "image/codec_sequences.h"
#include "image/codec_steps.h"
#include "image/codec_trains.h"
#include "image/codec_type_and_code.h"

namespace px3 {
namespace {

// The steps run from top to bottom, and the order carries dependencies. The channel digits follow
// from the highest present channel, so they come after the channels; the programming mode is
// recognised from sequences and trains, so it comes after both. The number in a label groups steps
// that belong together and may repeat. The address ranges can be checked against the counts:
// 0x093-0x0D8 is 70 bytes, 10 for each of 7 trains, and 0x137-0x1FC is 198 bytes, 11 for each of
// 18 channels.
constexpr std::array kDecodeSteps = {
    DecodeStep{"1 access code 0x008-0x00F", DecodeAccessCode},
    DecodeStep{"2 display layouts and symbol lengths 0x013-0x01B", DecodeDisplay},
    DecodeStep{"3 functionality bits of 0x01C-0x021", DecodeFunctionalityBits},
    DecodeStep{"3 selective-call option bits of 0x01C-0x021 and 0x072", DecodeSelectiveCallBits},
    DecodeStep{"4 first group of sequences 0x022-0x069", DecodeRegularSequences},
    DecodeStep{"4 transfer allowed from 0x060", DecodeTransferAllowed},
    DecodeStep{"5 second group of sequences 0x06A-0x08D", DecodeSpecialSequences},
    DecodeStep{"5 fleets in the network from the fleet sequence", DecodeFleetsInNetwork},
    DecodeStep{"6 call-back sequences 0x07B", DecodeCallBackSequences},
    DecodeStep{"6 group tone 0x084 and emission-call tempo 0x08D", DecodeGroupToneAndTempo},
    DecodeStep{"6 inter-sequences 0x08E-0x091 and call-back tempo 0x092",
               DecodeInterSequences},
    DecodeStep{"7 trains 1-7 0x093-0x0D8", DecodeFirstTrains},
    DecodeStep{"8 preferred channel 0x0D9 and anti-babble tempo 0x0DC",
               DecodePreferredChannelAndTempo},
    DecodeStep{"8 ring durations 0x0DA-0x0DB", DecodeRingDurations},
    DecodeStep{"9 trains 8-10 0x0DD-0x0FA", DecodeLastTrains},
    DecodeStep{"10 tempos 0x0FB and 0x0FD", DecodeTempos},
    DecodeStep{"10 transfer channel 0x0FC", DecodeTransferChannel},
    DecodeStep{"11 abbreviated numbers 0x0FE-0x133", DecodeAbbreviatedNumbers},
    DecodeStep{"11 abbreviated numbers' variable-tone counts from 0x019-0x01A",
               DecodeAbbreviatedCounts},
    DecodeStep{"12 scanning flags 0x134 and MDC threshold 0x135", DecodeScanning},
    DecodeStep{"13 radio type 0x136 and its band", DecodeRadioType},
    DecodeStep{"14 channels 0x137-0x1FC", DecodeChannels},
    DecodeStep{"14 channel digits", DeriveChannelDigits},
    DecodeStep{"15 programming mode from the sequences and trains",
               DecodeProgrammingMode},
};

// Some ranges overlap, so order matters here too. The fleets step writes 0x061, which lies inside
// the first group of sequences, and must follow that group or its 0xFF could be overwritten.
// Likewise 0x07B, 0x084 and 0x08D lie inside the second group. The channel digits and the
// programming mode have no step here, being derived from other fields on decoding.
constexpr std::array kEncodeSteps = {
    EncodeStep{"1 access code 0x008-0x00F", EncodeAccessCode},
    EncodeStep{"2 display start cells 0x013-0x017 and symbol lengths 0x018-0x01B",
               EncodeDisplay},
    EncodeStep{"3 functionality bits of 0x01C-0x021", EncodeFunctionalityBits},
    EncodeStep{"3 selective-call option bits of 0x01C-0x021 and 0x072", EncodeSelectiveCallBits},
    EncodeStep{"4 first group of sequences 0x022-0x069", EncodeRegularSequences},
    EncodeStep{"4 no fleets: 0xFF into 0x061", EncodeFleetsAbsence},
    EncodeStep{"5 second group of sequences 0x06A-0x08D", EncodeSpecialSequences},
    EncodeStep{"6 call-back sequences 0x07B", EncodeCallBackSequences},
    EncodeStep{"6 group tone 0x084 (low nibble) and emission-call tempo 0x08D",
               EncodeGroupToneAndTempo},
    EncodeStep{"6 inter-sequences 0x08E-0x091 and call-back tempo 0x092",
               EncodeInterSequences},
    EncodeStep{"7 trains 1-7 0x093-0x0D8", EncodeFirstTrains},
    EncodeStep{"8 preferred channel 0x0D9 and anti-babble tempo 0x0DC",
               EncodePreferredChannelAndTempo},
    EncodeStep{"8 ring durations 0x0DA-0x0DB", EncodeRingDurations},
    EncodeStep{"9 trains 8-10 0x0DD-0x0FA", EncodeLastTrains},
    EncodeStep{"10 tempos 0x0FB and 0x0FD", EncodeTempos},
    EncodeStep{"10 transfer channel 0x0FC", EncodeTransferChannel},
    EncodeStep{"11 abbreviated numbers 0x0FE-0x133", EncodeAbbreviatedNumbers},
    EncodeStep{"11 abbreviated numbers' variable-tone counts into 0x019-0x01A",
               EncodeAbbreviatedCounts},
    EncodeStep{"12 scanning flags 0x134 and MDC threshold 0x135", EncodeScanning},
    EncodeStep{"13 radio type 0x136", EncodeRadioType},
    EncodeStep{"14 channels 0x137-0x1FC", EncodeChannels},
};

}  // namespace

// Nothing is reset first: a field that no step sets keeps its earlier value, and each step sees
// what the ones before it left in config.
void DecodeImage(const EepromImage& image, RadioConfig& config) {
  for (const DecodeStep& step : kDecodeSteps)
    if (step.run != nullptr) step.run(image, config);
}

// SetBandValues leaves the band alone for a type byte above 3. Without the reset, a configuration
// that held a VU80 could keep its 68 to 88 MHz limits after loading an image of unknown type.
void DecodeLoadedImage(const EepromImage& image, RadioConfig& config) {
  // The derived band values start from nothing, as in a fresh start.
  const TypeAndCode fresh;
  TypeAndCode& type = config.typeAndCode;
  type.bandLowMHz = fresh.bandLowMHz;
  type.bandHighMHz = fresh.bandHighMHz;
  type.bandLowText = fresh.bandLowText;
  type.bandHighText = fresh.bandHighText;
  type.frequencyStepA = fresh.frequencyStepA;
  type.frequencyStepB = fresh.frequencyStepB;
  // Comes after the reset, since the radio type step fills the band in again; the other way round
  // the new band would be lost.
  DecodeImage(image, config);
}

// Works on the caller's image in place, so bytes that no step writes stay as they were.
void EncodeImage(const RadioConfig& config, EepromImage& image) {
  for (const EncodeStep& step : kEncodeSteps)
    if (step.run != nullptr) step.run(config, image);
}

}  // namespace px3
