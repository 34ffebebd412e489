#pragma once
// The rules of the sequence trains, as the train editor, the tempo screen
// and the named fields apply them.
#include <cstdint>

#include "image/radio_config.h"

namespace px3 {

// A train holds at most 20 tones and inter-sequences together.
inline constexpr int kMostTonesInTrain = 20;
// The inter-sequences an entry may be followed by: 1..5, or none (0).
inline constexpr std::uint8_t kHighestInterSequence = 5;

// Moves the used entries of a train first, in their order, and empties the
// others; count is left as it is (it already counts the used entries). True
// when anything moved.
bool CompactTrain(SequenceTrain& train);

// The call-back tempo, which is also the duration of the fifth
// inter-sequence.
void SetCallBackTempo(TrainSettings& trains, std::uint8_t tempo);

}  // namespace px3
