/*
 * Turns the nine-byte tone sequence records of the image into ToneSequence values and back.
 * DecodeRecord and EncodeRecord handle bytes 0 to 7, the part that regular and special records
 * share, and the regular steps then treat the flag byte themselves. Encoding works in place on the
 * existing image, nibble by nibble and bit by bit. The sizes of the configuration's arrays decide
 * how many records are visited.
 */
#include "image/codec_sequences.h"

#include <algorithm>

#include "image/byte_ops.h"

namespace px3 {
namespace {

constexpr std::size_t kDurationsByte = 3;
constexpr std::uint8_t kNoToneValue = 15;

// Tone t (0..4) is the nibble after the standard: the low nibble of byte 0,
// then the high and low nibbles of bytes 1 and 2.
constexpr std::size_t ToneByte(int t) { return static_cast<std::size_t>((t + 1) / 2); }
// Odd tones sit high: tone 3 is in byte (3 + 1) / 2 = 2, high nibble, and tone 4 in byte 5 / 2 =
// 2, low nibble.
constexpr bool ToneInHighNibble(int t) { return t % 2 == 1; }
// Flag t (0..4) is bit 4 - t of byte 8.
constexpr int FlagBit(int t) { return kToneCount - 1 - t; }

std::uint8_t ToneValue(const std::string& tones, int t) {
  const auto i = static_cast<std::size_t>(t);
  // A text shorter than five tones has no tone in the missing positions.
  if (i >= tones.size()) return kNoToneValue;
  // The cap keeps the result within a nibble: any digit value above 15 goes out as no tone.
  return std::min(HexDigitValue(tones[i]), kNoToneValue);
}

void DecodeRecord(const std::uint8_t* record, ToneSequence& sequence) {
  sequence.standard = HighNibble(record[0]);
  // The loop appends, so without this a second decode into the same configuration would lengthen
  // the old text.
  sequence.tones.clear();
  for (int t = 0; t < kToneCount; ++t) {
    const std::uint8_t byte = record[ToneByte(t)];
    sequence.tones += HexDigit(ToneInHighNibble(t) ? HighNibble(byte) : LowNibble(byte));
  }
  // Counts used positions wherever they stand; a gap between two tones does not end the count.
  sequence.toneCount = static_cast<std::uint8_t>(std::count_if(
      sequence.tones.begin(), sequence.tones.end(), [](char c) { return c != kNoTone; }));
  std::copy_n(record + kDurationsByte, kToneCount, sequence.durations.begin());
}

void EncodeRecord(const ToneSequence& sequence, std::uint8_t* record) {
  // Byte 0 is shared: the standard goes in its high nibble and tone 0 in its low one. The tone
  // count is not stored, as decoding derives it again from the tones.
  SetNibble(true, sequence.standard, record[0]);
  for (int t = 0; t < kToneCount; ++t)
    SetNibble(ToneInHighNibble(t), ToneValue(sequence.tones, t), record[ToneByte(t)]);
  std::copy_n(sequence.durations.begin(), kToneCount, record + kDurationsByte);
}

// n counts from 0: record 2 of the regular sequences starts at 0x022 + 2 * 9 = 0x034.
std::uint8_t* RecordAt(EepromImage& image, std::size_t first, std::size_t n) {
  return image.data() + first + n * kSequenceRecordSize;
}
const std::uint8_t* RecordAt(const EepromImage& image, std::size_t first, std::size_t n) {
  return image.data() + first + n * kSequenceRecordSize;
}

}  // namespace

void DecodeRegularSequences(const EepromImage& image, RadioConfig& config) {
  auto& sequences = config.toneSequences.sequences;
  for (std::size_t n = 0; n < sequences.size(); ++n) {
    const std::uint8_t* record = RecordAt(image, kRegularSequencesIndex, n);
    DecodeRecord(record, sequences[n]);
    // The flags are read here and not in DecodeRecord because byte 8 of a special slot holds
    // another value.
    for (int t = 0; t < kToneCount; ++t)
      sequences[n].variableTones[static_cast<std::size_t>(t)] =
          BitOf(record[kSequenceFlagsByte], FlagBit(t));
  }
}

void EncodeRegularSequences(const RadioConfig& config, EepromImage& image) {
  const auto& sequences = config.toneSequences.sequences;
  for (std::size_t n = 0; n < sequences.size(); ++n) {
    std::uint8_t* record = RecordAt(image, kRegularSequencesIndex, n);
    EncodeRecord(sequences[n], record);
    for (int t = 0; t < kToneCount; ++t)
      SetBit(FlagBit(t), sequences[n].variableTones[static_cast<std::size_t>(t)],
             record[kSequenceFlagsByte]);
  }
}

void DecodeSpecialSequences(const EepromImage& image, RadioConfig& config) {
  auto& specials = config.toneSequences.specialSequences;
  for (std::size_t n = 0; n < specials.size(); ++n)
    DecodeRecord(RecordAt(image, kSpecialSequencesIndex, n), specials[n]);
}

void EncodeSpecialSequences(const RadioConfig& config, EepromImage& image) {
  const auto& specials = config.toneSequences.specialSequences;
  // EncodeRecord stops at byte 7, which is what preserves the ninth byte of the slot, 0x072 for n
  // = 0.
  for (std::size_t n = 0; n < specials.size(); ++n)
    EncodeRecord(specials[n], RecordAt(image, kSpecialSequencesIndex, n));
}

}  // namespace px3
