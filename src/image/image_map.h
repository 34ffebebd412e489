#pragma once
// Where each value lies in the EEPROM image (indices from 0: address -
// 0xB600). Every offset and table is named here once; the codec steps, the
// printout and the checks reach the bytes through these names.
#include <cstddef>
#include <cstdint>

#include "image/area_channels.h"
#include "image/area_selcall_options.h"
#include "image/area_sequences.h"
#include "image/area_trains.h"
#include "image/area_type_and_code.h"

namespace px3 {

// 0x008-0x00F: the access code's characters.
inline constexpr std::size_t kAccessCodeIndex = 0x008;

// 0x013-0x017: the display's start cells; 0x018-0x01B: the lengths of the
// variable-length symbols.
inline constexpr std::size_t kDisplayStartIndex = 0x013;
inline constexpr std::size_t kDisplayLengthIndex = 0x018;
inline constexpr std::size_t kChannelSymbolLengthIndex = kDisplayLengthIndex;
inline constexpr std::size_t kCallSymbolLengthIndex = kDisplayLengthIndex + 1;
inline constexpr std::size_t kRelaySymbolLengthIndex = kDisplayLengthIndex + 2;
inline constexpr std::size_t kSubscriberSymbolLengthIndex = kDisplayLengthIndex + 3;

// 0x01C-0x021: the functionality and selective-call switches.
inline constexpr std::size_t kFeatureByte1C = 0x01C;
inline constexpr std::size_t kFeatureByte1D = 0x01D;
inline constexpr std::size_t kFeatureByte1E = 0x01E;
inline constexpr std::size_t kFeatureByte1F = 0x01F;
inline constexpr std::size_t kFleetByte20 = 0x020;
inline constexpr std::size_t kFeatureByte21 = 0x021;

// Nine-byte sequence records: sequences 1..8 from 0x022, then four slots
// from 0x06A whose bytes 0-7 are special sequences 1..4 and whose ninth
// byte holds another value (0x072, 0x07B, 0x084, 0x08D below).
inline constexpr std::size_t kSequenceRecordSize = 9;
inline constexpr std::size_t kSequenceFlagsByte = 8;  // of a regular record
inline constexpr std::size_t kRegularSequencesIndex = 0x022;
inline constexpr std::size_t kSpecialSequencesIndex = 0x06A;
// Where the record of sequence `number` (1..8 regular, 9..12 special) starts.
constexpr std::size_t SequenceRecordIndex(int number) {
  return kRegularSequencesIndex + static_cast<std::size_t>(number - 1) * kSequenceRecordSize;
}
inline constexpr std::size_t kTransferFlagsIndex =
    SequenceRecordIndex(kTransferSequence) + kSequenceFlagsByte;
inline constexpr std::size_t kFleetSequenceIndex = SequenceRecordIndex(kFleetSequence);

inline constexpr std::size_t kCallMemoryIndex = 0x072;
inline constexpr std::size_t kCallBackSequencesIndex = 0x07B;
inline constexpr std::size_t kGroupToneIndex = 0x084;  // low nibble
inline constexpr std::size_t kEmissionCallTempoIndex = 0x08D;

// 0x08E-0x091: inter-sequences 1..4; 0x092: the call-back tempo.
inline constexpr std::size_t kInterSequenceIndex = 0x08E;
inline constexpr std::size_t kCallBackTempoIndex = 0x092;

// Ten bytes a train: trains 1..7 from 0x093, trains 8..10 from 0x0DD.
inline constexpr std::size_t kFirstTrainsIndex = 0x093;
inline constexpr std::size_t kLastTrainsIndex = 0x0DD;
inline constexpr int kFirstTrainsCount = 7;
// Where the ten bytes of train t (1..10) start.
constexpr std::size_t TrainIndex(int train) {
  return train <= kFirstTrainsCount
             ? kFirstTrainsIndex + static_cast<std::size_t>(train - 1) * kTrainEntries
             : kLastTrainsIndex +
                   static_cast<std::size_t>(train - 1 - kFirstTrainsCount) * kTrainEntries;
}

// 0x0D9-0x0DC: preferred channel, ring durations, anti-babble tempo.
inline constexpr std::size_t kPreferredChannelIndex = 0x0D9;
inline constexpr std::size_t kIndividualRingIndex = 0x0DA;
inline constexpr std::size_t kCollectiveRingIndex = 0x0DB;
inline constexpr std::size_t kAntiBabbleTempoIndex = 0x0DC;

// 0x0FB-0x0FD: state-to-interface tempo, transfer channel, relay check delay.
inline constexpr std::size_t kStateToInterfaceTempoIndex = 0x0FB;
inline constexpr std::size_t kTransferChannelIndex = 0x0FC;
inline constexpr std::size_t kRelayCheckDelayIndex = 0x0FD;

// 0x0FE-0x133: the nine abbreviated numbers, six bytes each.
inline constexpr std::size_t kAbbreviatedNumbersIndex = 0x0FE;
inline constexpr std::size_t kAbbreviatedNumberBytes = 6;

// 0x134-0x136: scanning flags, MDC threshold, radio type.
inline constexpr std::size_t kScanningFlagsIndex = 0x134;
inline constexpr std::size_t kMdcThresholdIndex = 0x135;
inline constexpr std::size_t kRadioTypeIndex = 0x136;

// Channel n (1..18): a flag byte, the receive and transmit CTCSS numbers
// (three rows of 18 bytes from 0x137), then four bytes per frequency group
// (the 100 kHz word, then the part below 100 kHz in 10 Hz), transmit groups
// from 0x16D, receive groups from 0x1B5.
inline constexpr int kChannelByteRows = 3;
constexpr std::size_t ChannelFlagsIndex(int n) { return 0x136 + static_cast<std::size_t>(n); }
constexpr std::size_t ChannelRxToneIndex(int n) { return 0x148 + static_cast<std::size_t>(n); }
constexpr std::size_t ChannelTxToneIndex(int n) { return 0x15A + static_cast<std::size_t>(n); }
constexpr std::size_t ChannelTxFrequencyIndex(int n) {
  return 0x16D + 4 * static_cast<std::size_t>(n - 1);
}
constexpr std::size_t ChannelRxFrequencyIndex(int n) {
  return 0x1B5 + 4 * static_cast<std::size_t>(n - 1);
}

// The bytes programming writes: the access code, then everything from the
// display's start cells to the last channel's receive group. The bytes
// before, 0x010-0x012 and 0x1FD stay the set's own.
inline constexpr std::size_t kConfigurationFirstIndex = kDisplayStartIndex;
inline constexpr std::size_t kConfigurationLastIndex = ChannelRxFrequencyIndex(kChannelCount) + 3;

static_assert(SequenceRecordIndex(kRegularSequenceCount + 1) == kSpecialSequencesIndex);
static_assert(kTransferFlagsIndex == 0x060 && kFleetSequenceIndex == 0x061);
static_assert(TrainIndex(kFirstTrainsCount + 1) == kLastTrainsIndex);
static_assert(ChannelRxToneIndex(1) == ChannelFlagsIndex(kChannelCount + 1));
static_assert(ChannelTxFrequencyIndex(1) == ChannelTxToneIndex(kChannelCount + 1));
static_assert(kConfigurationLastIndex == 0x1FC);

}  // namespace px3
