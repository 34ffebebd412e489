#pragma once
// Codec steps of the sequence trains, the inter-sequence durations, the
// tempos and the two call-back sequences.
#include <array>
#include <cstddef>
#include <cstdint>

#include "image/eeprom_image.h"
#include "image/image_map.h"
#include "image/radio_config.h"

namespace px3 {

// A sequence nibble of 14 would name sequence 15, which is the empty-entry
// mark; such an entry is held as this number so that it stays a used entry
// and is written back as it came.
inline constexpr std::uint8_t kUnnamedSequence = 16;

// Sequence number <-> high nibble of a train byte (and of a call-back
// nibble): number = nibble + 1, 15 the empty mark both ways.
std::uint8_t SequenceOfNibble(std::uint8_t nibble);
std::uint8_t NibbleOfSequence(std::uint8_t sequence);

// One train from its ten bytes: the entries as they stand, count the number
// of used entries wherever they stand.
SequenceTrain DecodeTrain(const std::array<std::uint8_t, kTrainEntries>& bytes);
std::array<std::uint8_t, kTrainEntries> EncodeTrain(const SequenceTrain& train);

// 0x07B: call-back emission sequence (high nibble) and reception sequence.
void DecodeCallBackSequences(const EepromImage& image, RadioConfig& config);
void EncodeCallBackSequences(const RadioConfig& config, EepromImage& image);

// 0x08E-0x091 inter-sequences 1..4; 0x092 the call-back tempo, which is also
// inter-sequence 5.
void DecodeInterSequences(const EepromImage& image, RadioConfig& config);
void EncodeInterSequences(const RadioConfig& config, EepromImage& image);

// Trains 1..7 (0x093-0x0D8) and 8..10 (0x0DD-0x0FA).
void DecodeFirstTrains(const EepromImage& image, RadioConfig& config);
void EncodeFirstTrains(const RadioConfig& config, EepromImage& image);
void DecodeLastTrains(const EepromImage& image, RadioConfig& config);
void EncodeLastTrains(const RadioConfig& config, EepromImage& image);

// 0x0FB the state-to-interface tempo, 0x0FD the relay check delay.
void DecodeTempos(const EepromImage& image, RadioConfig& config);
void EncodeTempos(const RadioConfig& config, EepromImage& image);

}  // namespace px3
