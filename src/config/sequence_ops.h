#pragma once
// Operations on the twelve tone sequences, shared by the sequence, train,
// standard and option screens, the checks and the printout. A sequence
// number 1..8 names a regular sequence, 9..12 a special one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/radio_config.h"

namespace px3 {

using ToneFlags = std::array<bool, kToneCount>;

// The sequence a number names; nullptr for a number outside 1..12.
ToneSequence* SequenceByNumber(ToneSequences& all, int number);
const ToneSequence* SequenceByNumber(const ToneSequences& all, int number);
// The regular sequence n (1..8), clamped into range.
VariableToneSequence& RegularSequence(ToneSequences& all, int n);
const VariableToneSequence& RegularSequence(const ToneSequences& all, int n);

int ToneCount(const ToneSequence& sequence);
// The tone count of sequence `number`; 0 for a number that names none.
int ToneCountOf(const ToneSequences& all, int number);
std::string GetTones(const ToneSequence& sequence);
void SetStandard(std::uint8_t standard, ToneSequence& sequence);
// Tones 1..n from `tones` (at most five are taken), the rest 'F'.
void SetTones(std::string_view tones, ToneSequence& sequence);
// Also clears the flags of the positions after the new tones.
void SetTones(std::string_view tones, VariableToneSequence& sequence);
void SetDurations(const ToneFlags& change, const std::array<std::uint8_t, kToneCount>& values,
                  ToneSequence& sequence);
void SetVariableTones(const ToneFlags& flags, VariableToneSequence& sequence);
ToneFlags GetVariableTones(const VariableToneSequence& sequence);
// Set flags among positions 1..toneCount.
int CountVariableTones(const VariableToneSequence& sequence);

// After the tones or flags of regular sequence `number` changed: the relay
// and call sequences give the abbreviated numbers' variable counts and the
// lengths of display symbols "R" and "A"; the subscriber sequence the length
// of symbol "a".
void UpdateVariableCounts(RadioConfig& config, int number, const ToneFlags& flags, int toneCount);

// The tones of sequence `number` (1..12; another number changes nothing):
// at most five, each filler 'F' kept where it stands, the tone count that
// of the others; the positions after the tones lose their variable flag,
// and the counts and lengths that follow a regular sequence are updated.
void SetSequenceTones(RadioConfig& config, int number, std::string_view tones);
// The variable tones of regular sequence `number` (1..8; another number
// changes nothing), with the counts and lengths that follow them.
void SetSequenceVariableTones(RadioConfig& config, int number, const ToneFlags& flags);

// The tone duration, in 10 ms, a standard brings when it is chosen over
// mixed standards.
std::uint8_t DefaultToneDuration(std::uint8_t standard);
// A standard, or one duration for every tone, given to all twelve sequences.
void ApplyStandardToAll(ToneSequences& sequences, std::uint8_t standard);
void ApplyDurationToAll(ToneSequences& sequences, std::uint8_t duration);

// The 7-character text of a tone standard ("7 blanks" for an unknown code).
std::string_view StandardText(std::uint8_t standard);
// The items of the standard lists, "CCIR" .. "EEA": item n is standard n - 1.
std::vector<std::string> StandardListItems();

}  // namespace px3
