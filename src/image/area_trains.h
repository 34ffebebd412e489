#pragma once
// The ten sequence trains, the inter-sequence durations, the tempos and the
// two call-back sequences.
#include <array>
#include <cstdint>

namespace px3 {

inline constexpr int kTrainCount = 10;
inline constexpr int kTrainEntries = 10;
inline constexpr std::uint8_t kEmptyEntry = 15;

struct SequenceTrain {
  // Sequence numbers 1..12, 15 for an empty entry.
  std::array<std::uint8_t, kTrainEntries> sequence = Empty();
  // Inter-sequence after the entry: 0 none, 1..5; 15 in empty entries.
  std::array<std::uint8_t, kTrainEntries> inter = Empty();
  std::uint8_t count = 0;

  static constexpr std::array<std::uint8_t, kTrainEntries> Empty() {
    std::array<std::uint8_t, kTrainEntries> entries{};
    entries.fill(kEmptyEntry);
    return entries;
  }
};

struct TrainSettings {
  // Train t is sequenceTrains[t - 1].
  std::array<SequenceTrain, kTrainCount> sequenceTrains{};
  // Inter-sequence k is interSequenceDurations[k - 1]; the fifth always
  // equals callBackTempo. 10 ms units.
  std::array<std::uint8_t, 5> interSequenceDurations{};
  std::uint8_t callBackTempo = 0;          // 10 ms units
  std::uint8_t stateToInterfaceTempo = 0;  // seconds
  std::uint8_t relayCheckDelay = 0;        // 10 ms units, 0 = no check
  std::uint8_t callBackEmitSequence = 1;   // sequence numbers, 15 = none
  std::uint8_t callBackReceiveSequence = 2;
};

}  // namespace px3
