/*
 * Edits tone sequences and keeps what derives from them in step. Sequences are numbered from 1,
 * the regular ones first and the special ones after them. SetTones, SetDurations and
 * SetVariableTones change one sequence and nothing else. SetSequenceTones and
 * SetSequenceVariableTones take the whole RadioConfig and, for a regular sequence, finish with
 * UpdateVariableCounts, which carries the variable tones over to the abbreviated numbers and the
 * display. After a direct call of the lower setters, those counts are left as they were.
 */
#include "config/sequence_ops.h"

#include <algorithm>

#include "config/display_symbols.h"

namespace px3 {
namespace {

// Seven characters each, like the blanks StandardText returns for an unknown standard, so the
// width shown does not change.
constexpr std::array<std::string_view, 5> kStandardTexts = {" CCIR  ", " ZVEI1 ", " ZVEI2 ",
                                                            " ZVEI3 ", " EEA   "};

// A number out of range gives the nearest regular sequence: 0 gives the first. SequenceByNumber
// returns null instead, so use that one when the number is not known to be good.
std::size_t RegularIndex(int n) {
  return static_cast<std::size_t>(std::clamp(n, 1, kRegularSequenceCount) - 1);
}

}  // namespace

ToneSequence* SequenceByNumber(ToneSequences& all, int number) {
  if (number >= 1 && number <= kRegularSequenceCount) return &all.sequences[number - 1];
  // Special sequences go on from the regular ones: with eight regular, number 9 is
  // specialSequences[0].
  const int special = number - kRegularSequenceCount;
  if (special >= 1 && special <= kSpecialSequenceCount) return &all.specialSequences[special - 1];
  return nullptr;
}

const ToneSequence* SequenceByNumber(const ToneSequences& all, int number) {
  // The cast only reuses the search above, which writes nothing; the result is const again.
  return SequenceByNumber(const_cast<ToneSequences&>(all), number);
}

VariableToneSequence& RegularSequence(ToneSequences& all, int n) {
  return all.sequences[RegularIndex(n)];
}

const VariableToneSequence& RegularSequence(const ToneSequences& all, int n) {
  return all.sequences[RegularIndex(n)];
}

int ToneCount(const ToneSequence& sequence) { return sequence.toneCount; }

int ToneCountOf(const ToneSequences& all, int number) {
  const ToneSequence* sequence = SequenceByNumber(all, number);
  return sequence == nullptr ? 0 : ToneCount(*sequence);
}

std::string GetTones(const ToneSequence& sequence) { return sequence.tones; }

void SetStandard(std::uint8_t standard, ToneSequence& sequence) { sequence.standard = standard; }

// Tones beyond kToneCount are dropped and free places filled with kNoTone, so the stored string
// has a fixed length. The count is that of the characters kept, fillers included.
void SetTones(std::string_view tones, ToneSequence& sequence) {
  const std::size_t n = std::min<std::size_t>(tones.size(), kToneCount);
  sequence.tones = std::string(tones.substr(0, n)) + std::string(kToneCount - n, kNoTone);
  sequence.toneCount = static_cast<std::uint8_t>(n);
}

void SetTones(std::string_view tones, VariableToneSequence& sequence) {
  // The cast picks the overload for the base type; without it this function would call itself
  // without end.
  SetTones(tones, static_cast<ToneSequence&>(sequence));
  for (std::size_t t = sequence.toneCount; t < kToneCount; ++t) sequence.variableTones[t] = false;
}

// Only the places marked in change take a new duration, so values may hold anything elsewhere.
void SetDurations(const ToneFlags& change, const std::array<std::uint8_t, kToneCount>& values,
                  ToneSequence& sequence) {
  for (std::size_t t = 0; t < kToneCount; ++t)
    if (change[t]) sequence.durations[t] = values[t];
}

void SetVariableTones(const ToneFlags& flags, VariableToneSequence& sequence) {
  sequence.variableTones = flags;
}

ToneFlags GetVariableTones(const VariableToneSequence& sequence) { return sequence.variableTones; }

int CountVariableTones(const VariableToneSequence& sequence) {
  // A tone count above kToneCount would carry the search past the end of the flags.
  const auto n = static_cast<std::ptrdiff_t>(std::min<int>(sequence.toneCount, kToneCount));
  return static_cast<int>(
      std::count(sequence.variableTones.begin(), sequence.variableTones.begin() + n, true));
}

// Counts the flags within the first toneCount places: flags on tones 1, 2 and 4 with a count of 3
// give 2. The relay and call counts are copied into every abbreviated number, while the subscriber
// sequence affects only its display symbol. Other numbers change nothing.
void UpdateVariableCounts(RadioConfig& config, int number, const ToneFlags& flags, int toneCount) {
  const int n = std::clamp(toneCount, 0, kToneCount);
  const auto count = static_cast<std::uint8_t>(
      std::count(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(n), true));
  switch (number) {
    case kRelaySequence:
      for (AbbreviatedNumber& a : config.selcall.abbreviatedNumbers) a.relayVariableCount = count;
      SetSymbolLength(config.display, kSymbolRelayCode, flags, n);
      break;
    case kCallSequence:
      for (AbbreviatedNumber& a : config.selcall.abbreviatedNumbers) a.callVariableCount = count;
      SetSymbolLength(config.display, kSymbolCallCode, flags, n);
      break;
    case kSubscriberSequence:
      SetSymbolLength(config.display, kSymbolSubscriber, flags, n);
      break;
    default:
      break;
  }
}

void SetSequenceTones(RadioConfig& config, int number, std::string_view tones) {
  ToneSequence* sequence = SequenceByNumber(config.toneSequences, number);
  if (sequence == nullptr) return;
  const std::string_view kept = tones.substr(0, std::min<std::size_t>(tones.size(), kToneCount));
  const bool regular = number <= kRegularSequenceCount;
  if (regular) {
    // Through the overload that also clears the variable flags past the last tone. Its tone count
    // is replaced below.
    SetTones(kept, RegularSequence(config.toneSequences, number));
  } else {
    SetTones(kept, *sequence);
  }
  // A filler among the tones stays where it stands and is no tone.
  sequence->tones = std::string(kept) + std::string(kToneCount - kept.size(), kNoTone);
  // Differs from the count SetTones gives when a filler stands among the tones: two tones, a
  // filler and a tone take four places but count as three.
  sequence->toneCount = static_cast<std::uint8_t>(
      std::count_if(kept.begin(), kept.end(), [](char t) { return t != kNoTone; }));
  if (regular) {
    // Read after the tones and their count are stored, as the derived counts depend on both.
    const VariableToneSequence& s = RegularSequence(config.toneSequences, number);
    UpdateVariableCounts(config, number, s.variableTones, s.toneCount);
  }
}

void SetSequenceVariableTones(RadioConfig& config, int number, const ToneFlags& flags) {
  // Special sequences have no variable tones, so their numbers are ignored.
  if (number < 1 || number > kRegularSequenceCount) return;
  VariableToneSequence& sequence = RegularSequence(config.toneSequences, number);
  SetVariableTones(flags, sequence);
  UpdateVariableCounts(config, number, flags, sequence.toneCount);
}

// Indexed by the standard byte, in the order of StandardListItems; an unknown standard gets the
// duration of CCIR.
std::uint8_t DefaultToneDuration(std::uint8_t standard) {
  constexpr std::array<std::uint8_t, 5> kDurations = {10, 7, 7, 7, 4};
  return standard < kDurations.size() ? kDurations[standard] : kDurations[0];
}

void ApplyStandardToAll(ToneSequences& sequences, std::uint8_t standard) {
  for (ToneSequence& s : sequences.sequences) SetStandard(standard, s);
  for (ToneSequence& s : sequences.specialSequences) SetStandard(standard, s);
}

void ApplyDurationToAll(ToneSequences& sequences, std::uint8_t duration) {
  // With every place marked, SetDurations replaces the durations even past the last tone of a
  // sequence.
  ToneFlags all;
  all.fill(true);
  std::array<std::uint8_t, kToneCount> values;
  values.fill(duration);
  for (ToneSequence& s : sequences.sequences) SetDurations(all, values, s);
  for (ToneSequence& s : sequences.specialSequences) SetDurations(all, values, s);
}

// The position, from 0, is the standard byte: "ZVEI 2" is 2. The order must stay that of
// kStandardTexts and of the default durations.
std::vector<std::string> StandardListItems() {
  return {"CCIR", "ZVEI 1", "ZVEI 2", "ZVEI 3", "EEA"};
}

std::string_view StandardText(std::uint8_t standard) {
  return standard < kStandardTexts.size() ? kStandardTexts[standard] : "       ";
}

}  // namespace px3
