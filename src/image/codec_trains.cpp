/*
 * Moves the sequence trains, their timings and the call-back sequences between the image and the
 * configuration. Train entries and call-back nibbles go through the same pair of conversions,
 * SequenceOfNibble and NibbleOfSequence, so a change to the numbering affects both. The trains lie
 * in two separate runs of bytes; the first and last steps each pass their range of train numbers
 * to one shared loop, and TrainIndex bridges the gap.
 */
#include "image/codec_trains.h"

#include "image/byte_ops.h"

namespace px3 {
namespace {

constexpr std::uint8_t kEmptyNibble = 15;
constexpr std::uint8_t kUnnamedNibble = 14;

// first and last are train numbers, both included. Numbers start at 1 and the array at 0: train 8
// is read from 0x0DD into sequenceTrains[7].
void DecodeTrains(const EepromImage& image, RadioConfig& config, int first, int last) {
  for (int t = first; t <= last; ++t) {
    std::array<std::uint8_t, kTrainEntries> bytes{};
    for (int e = 0; e < kTrainEntries; ++e) bytes[e] = image[TrainIndex(t) + e];
    config.trains.sequenceTrains[t - 1] = DecodeTrain(bytes);
  }
}

void EncodeTrains(const RadioConfig& config, EepromImage& image, int first, int last) {
  for (int t = first; t <= last; ++t) {
    const auto bytes = EncodeTrain(config.trains.sequenceTrains[t - 1]);
    for (int e = 0; e < kTrainEntries; ++e) image[TrainIndex(t) + e] = bytes[e];
  }
}

}  // namespace

// Nibbles 0 to 13 become sequences 1 to 14. The two marks must be tested first, since 14 + 1 would
// collide with the empty entry.
std::uint8_t SequenceOfNibble(std::uint8_t nibble) {
  if (nibble >= kEmptyNibble) return kEmptyEntry;
  if (nibble == kUnnamedNibble) return kUnnamedSequence;
  return static_cast<std::uint8_t>(nibble + 1);
}

std::uint8_t NibbleOfSequence(std::uint8_t sequence) {
  if (sequence == kEmptyEntry) return kEmptyNibble;
  // This must come before the range test below: kUnnamedSequence is 16, which that test would turn
  // into the empty mark, losing the original nibble.
  if (sequence == kUnnamedSequence) return kUnnamedNibble;
  // 0 and the numbers past the nibbles name nothing: they go out as the
  // empty mark, as a value above 15 would be limited to it.
  if (sequence == 0 || sequence > kEmptyNibble) return kEmptyNibble;
  return static_cast<std::uint8_t>(sequence - 1);
}

SequenceTrain DecodeTrain(const std::array<std::uint8_t, kTrainEntries>& bytes) {
  SequenceTrain train;
  train.count = 0;
  for (int e = 0; e < kTrainEntries; ++e) {
    train.sequence[e] = SequenceOfNibble(HighNibble(bytes[e]));
    if (train.sequence[e] != kEmptyEntry) ++train.count;
    // The low nibble is kept for empty entries too, so that a byte such as 0xF7 comes back
    // unchanged from EncodeTrain.
    train.inter[e] = LowNibble(bytes[e]);
  }
  return train;
}

// train.count is not consulted: all ten entries are written as they stand. Code that shortens a
// train must mark the dropped entries empty, as lowering the count alone changes nothing in the
// image.
std::array<std::uint8_t, kTrainEntries> EncodeTrain(const SequenceTrain& train) {
  std::array<std::uint8_t, kTrainEntries> bytes{};
  for (int e = 0; e < kTrainEntries; ++e) {
    SetNibble(true, NibbleOfSequence(train.sequence[e]), bytes[e]);
    SetNibble(false, train.inter[e], bytes[e]);
  }
  return bytes;
}

// For example 0x2F gives emission sequence 3 and an empty reception sequence.
void DecodeCallBackSequences(const EepromImage& image, RadioConfig& config) {
  const std::uint8_t b = image[kCallBackSequencesIndex];
  config.trains.callBackEmitSequence = SequenceOfNibble(HighNibble(b));
  config.trains.callBackReceiveSequence = SequenceOfNibble(LowNibble(b));
}

void EncodeCallBackSequences(const RadioConfig& config, EepromImage& image) {
  std::uint8_t& b = image[kCallBackSequencesIndex];
  SetNibble(true, NibbleOfSequence(config.trains.callBackEmitSequence), b);
  SetNibble(false, NibbleOfSequence(config.trains.callBackReceiveSequence), b);
}

void DecodeInterSequences(const EepromImage& image, RadioConfig& config) {
  TrainSettings& t = config.trains;
  for (std::size_t k = 0; k < 4; ++k) t.interSequenceDurations[k] = image[kInterSequenceIndex + k];
  t.callBackTempo = image[kCallBackTempoIndex];
  // One byte feeds two fields, which have to agree after decoding.
  t.interSequenceDurations[4] = t.callBackTempo;
}

void EncodeInterSequences(const RadioConfig& config, EepromImage& image) {
  const TrainSettings& t = config.trains;
  for (std::size_t k = 0; k < 4; ++k) image[kInterSequenceIndex + k] = t.interSequenceDurations[k];
  // The byte comes from callBackTempo alone; a change made only to interSequenceDurations[4] is
  // not written.
  image[kCallBackTempoIndex] = t.callBackTempo;
}

void DecodeFirstTrains(const EepromImage& image, RadioConfig& config) {
  DecodeTrains(image, config, 1, kFirstTrainsCount);
}
void EncodeFirstTrains(const RadioConfig& config, EepromImage& image) {
  EncodeTrains(config, image, 1, kFirstTrainsCount);
}
void DecodeLastTrains(const EepromImage& image, RadioConfig& config) {
  DecodeTrains(image, config, kFirstTrainsCount + 1, kTrainCount);
}
void EncodeLastTrains(const RadioConfig& config, EepromImage& image) {
  EncodeTrains(config, image, kFirstTrainsCount + 1, kTrainCount);
}

void DecodeTempos(const EepromImage& image, RadioConfig& config) {
  config.trains.stateToInterfaceTempo = image[kStateToInterfaceTempoIndex];
  config.trains.relayCheckDelay = image[kRelayCheckDelayIndex];
}

// The two bytes are written singly because the transfer channel lies between them at 0x0FC.
void EncodeTempos(const RadioConfig& config, EepromImage& image) {
  image[kStateToInterfaceTempoIndex] = config.trains.stateToInterfaceTempo;
  image[kRelayCheckDelayIndex] = config.trains.relayCheckDelay;
}

}  // namespace px3
