/*
 * Finds out whether the decoded tone sequences share one standard and set of durations and whether
 * the trains follow known patterns, and builds such pattern trains. Recognition goes in two steps:
 * without a common standard the trains are not examined at all. The telephone check compares
 * against the trains that TelephonePattern builds, but the standard call check spells out its
 * patterns itself, so a change to StandardCallTrain needs the same change in StandardCallPreset.
 * Sequences and trains must be decoded before DecodeProgrammingMode runs.
 */
#include "image/codec_programming_mode.h"

#include <algorithm>
#include <optional>

namespace px3 {
namespace {

constexpr std::uint8_t kIdentity = kIdentitySequence;
constexpr std::uint8_t kRelay = kRelaySequence;
constexpr std::uint8_t kCall = kCallSequence;
constexpr std::uint8_t kInterface = kInterfaceSequence;
constexpr std::uint8_t kSubscriber = kSubscriberSequence;
constexpr std::uint8_t kState = kStateSequence;
constexpr std::uint8_t kSpecial1 = 9;
constexpr std::uint8_t kSpecial2 = 10;
constexpr std::uint8_t kHighestStandard = kEea;

// Caps the count so that loops over the durations stop at kToneCount even when the stored count is
// larger.
int UsedTones(const ToneSequence& s) { return std::min<int>(s.toneCount, kToneCount); }

struct Common {
  std::uint8_t standard;
  std::uint8_t duration;
};

// Step 1: every sequence with tones in one known standard, the regular ones
// with the durations of the one before, the special ones with every duration
// equal to the first duration of the last regular one.
std::optional<Common> CommonStandard(const ToneSequences& all) {
  const ToneSequence* previous = nullptr;
  for (const VariableToneSequence& s : all.sequences) {
    if (s.toneCount == 0) continue;
    if (previous != nullptr) {
      if (s.standard != previous->standard) return std::nullopt;
      // The later sequence's own tone count sets how many durations are compared: a three-tone
      // sequence after a five-tone one has to match its first three.
      for (int t = 0; t < UsedTones(s); ++t)
        if (s.durations[t] != previous->durations[t]) return std::nullopt;
    }
    // Empty sequences are skipped above, so this ends up as the last regular sequence that has
    // tones.
    previous = &s;
  }
  // Nothing to share: the standard has to be chosen.
  if (previous == nullptr || previous->standard > kHighestStandard) return std::nullopt;
  // The pointer is not null from here on: without regular tones the function has already returned,
  // even if a special sequence has some. If the regular durations are 4, 2, 2, each used tone of a
  // special sequence must last 4, and 4 is also the common duration returned.
  for (const ToneSequence& s : all.specialSequences) {
    if (s.toneCount == 0) continue;
    if (s.standard != previous->standard) return std::nullopt;
    for (int t = 0; t < UsedTones(s); ++t)
      if (s.durations[t] != previous->durations[0]) return std::nullopt;
  }
  return Common{previous->standard, previous->durations[0]};
}

const SequenceTrain& Train(const TrainSettings& trains, int t) {
  return trains.sequenceTrains[static_cast<std::size_t>(t - 1)];
}

// Entry e (from 1) of a train.
std::uint8_t Seq(const SequenceTrain& train, int e) { return train.sequence[e - 1]; }
std::uint8_t Inter(const SequenceTrain& train, int e) { return train.inter[e - 1]; }

// Step 2, for the pattern whose last sequences are first/second in train 1
// and second/first in train 2.
bool TwoSequencePatternHolds(const SequenceTrain& call, const SequenceTrain& decoding, int k,
                             std::uint8_t first, std::uint8_t second) {
  // The pause value after entry k is free but must be the same in both trains, and the last one
  // must be 0. With k = 1, call first and identity second, train 1 is call n, identity 0 and train
  // 2 is identity n, call 0.
  return call.count == k + 1 && Seq(call, k) == first && Seq(call, k + 1) == second &&
         Inter(call, k + 1) == 0 && decoding.count == k + 1 && Seq(decoding, k) == second &&
         Seq(decoding, k + 1) == first && Inter(decoding, k) == Inter(call, k) &&
         Inter(decoding, k + 1) == 0;
}

std::uint8_t StandardCallPreset(const TrainSettings& trains) {
  const SequenceTrain& call = Train(trains, kStandardCallTrain);
  const SequenceTrain& decoding = Train(trains, kStandardDecodingTrain);
  // The relay counts only when both trains open with it and with equal inter values. If just one
  // does, k stays 1 and no pattern below fits, because entry 1 of that train is the relay. Entries
  // are read here before the counts are known to cover them; the exact count tests below then
  // reject shorter trains.
  const bool relay =
      Seq(call, 1) == kRelay && Seq(decoding, 1) == kRelay && Inter(decoding, 1) == Inter(call, 1);
  const int k = relay ? 2 : 1;
  std::uint8_t pattern = kNoPattern;
  if (call.count == k && Seq(call, k) == kCall && Inter(call, k) == 0 && decoding.count == k &&
      Seq(decoding, k) == kIdentity && Inter(decoding, k) == 0) {
    pattern = kWithoutSignature;
  } else if (TwoSequencePatternHolds(call, decoding, k, kCall, kIdentity)) {
    pattern = kCallThenSignature;
  } else if (TwoSequencePatternHolds(call, decoding, k, kIdentity, kCall)) {
    pattern = kSignatureThenCall;
  }
  // Returned before the relay offset is added, so that a relay followed by something unknown still
  // gives plain kNoPattern.
  if (pattern == kNoPattern) return kNoPattern;
  return static_cast<std::uint8_t>(pattern + (relay ? kRelayFirst : 0));
}

// The used entries of a train equal a pattern's.
bool HoldsPattern(const SequenceTrain& train, const SequenceTrain& pattern) {
  // Entries beyond the count are not compared, so leftovers there do not spoil a match.
  if (train.count != pattern.count) return false;
  for (int e = 1; e <= pattern.count; ++e)
    if (Seq(train, e) != Seq(pattern, e) || Inter(train, e) != Inter(pattern, e)) return false;
  return true;
}

bool TelephonePresetHolds(const TrainSettings& trains) {
  for (const PatternTrain& p : TelephonePattern())
    if (!HoldsPattern(Train(trains, p.train), p.entries)) return false;
  return true;
}

}  // namespace

// Entries that do not fit in kTrainEntries are dropped without notice.
SequenceTrain MakeTrain(std::initializer_list<TrainEntry> entries) {
  SequenceTrain train;
  for (const TrainEntry& entry : entries) {
    if (train.count == kTrainEntries) break;
    train.sequence[train.count] = entry.sequence;
    train.inter[train.count] = entry.inter;
    ++train.count;
  }
  return train;
}

SequenceTrain StandardCallTrain(StandardCallPattern pattern, bool decoding, bool relay,
                                std::uint8_t relayInter, std::uint8_t inter) {
  // Train 2 answers train 1: the same sequences, the other way round.
  const std::uint8_t first = decoding ? kIdentity : kCall;
  const std::uint8_t second = decoding ? kCall : kIdentity;
  SequenceTrain train = relay ? MakeTrain({{kRelay, relayInter}}) : MakeTrain({});
  // Unlike MakeTrain this does not check for room; the switch adds at most two entries after the
  // optional relay, so a train must hold at least three.
  const auto add = [&train](std::uint8_t sequence, std::uint8_t after) {
    train.sequence[train.count] = sequence;
    train.inter[train.count] = after;
    ++train.count;
  };
  // The last entry gets 0 because recognition requires it. For example, kCallThenSignature with
  // relay and decoding gives relay with relayInter, identity with inter, call with 0. kNoPattern
  // leaves the relay alone, or an empty train.
  switch (pattern) {
    case kWithoutSignature: add(first, 0); break;
    case kCallThenSignature: add(first, inter); add(second, 0); break;
    case kSignatureThenCall: add(second, inter); add(first, 0); break;
    case kNoPattern: break;
  }
  return train;
}

// Each pair is a sequence and its inter value. These trains are also the reference for
// recognition, so changing a single value changes which configurations count as having the
// telephone preset.
std::array<PatternTrain, 3> TelephonePattern() {
  return {{
      {kTelephoneDecodingTrain, MakeTrain({{kInterface, 0}, {kSubscriber, 1}, {kIdentity, 0}})},
      {kTelephoneCallTrain, MakeTrain({{kRelay, 2},
                                       {kInterface, 0},
                                       {kInterface, 0},
                                       {kSpecial1, 2},
                                       {kInterface, 0},
                                       {kSubscriber, 0}})},
      {kInterfaceAckTrain, MakeTrain({{kInterface, 0},
                                      {kInterface, 0},
                                      {kSpecial1, 1},
                                      {kInterface, 0},
                                      {kSpecial2, 0}})},
  }};
}

// RecogniseProgrammingMode does not look at these two trains.
std::array<PatternTrain, 2> StateEmissionPattern() {
  return {{
      {kStateCallBackTrain, MakeTrain({{kState, 0}})},
      {kStateEmissionTrain, MakeTrain({{kRelay, 2}, {kState, 0}})},
  }};
}

ProgrammingMode RecogniseProgrammingMode(const ToneSequences& sequences,
                                         const TrainSettings& trains) {
  ProgrammingMode mode;
  const std::optional<Common> common = CommonStandard(sequences);
  // The mode goes back with its default values, even if the trains would match a pattern.
  if (!common) return mode;
  mode.commonStandard = common->standard;
  mode.commonToneDuration = common->duration;
  mode.standardCallPreset = StandardCallPreset(trains);
  mode.telephonePreset = TelephonePresetHolds(trains);
  return mode;
}

// The image is not read. The whole mode is replaced, so nothing from an earlier configuration
// remains in it.
void DecodeProgrammingMode(const EepromImage&, RadioConfig& config) {
  config.programmingMode = RecogniseProgrammingMode(config.toneSequences, config.trains);
}

}  // namespace px3
