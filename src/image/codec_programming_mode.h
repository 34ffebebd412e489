#pragma once
// The programming mode is not stored: after each decoding it is recognised
// from the sequences and trains (a common standard and tone duration, the
// standard-call and telephone patterns of simplified programming). The
// patterns themselves are here too, for the screens that write them.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

// Trains the patterns fill.
inline constexpr int kStandardCallTrain = 1;
inline constexpr int kStandardDecodingTrain = 2;
inline constexpr int kTelephoneDecodingTrain = 3;
inline constexpr int kTelephoneCallTrain = 4;
inline constexpr int kStateCallBackTrain = 5;
inline constexpr int kStateEmissionTrain = 6;
inline constexpr int kInterfaceAckTrain = 9;

// Standard-call patterns (units digit of standardCallPreset); +10 with relay.
enum StandardCallPattern : std::uint8_t {
  kNoPattern = 0,
  kWithoutSignature = 1,
  kCallThenSignature = 2,
  kSignatureThenCall = 3,
};
inline constexpr std::uint8_t kRelayFirst = 10;

struct TrainEntry {
  std::uint8_t sequence;
  std::uint8_t inter;
};

// A train holding these entries first, the others empty (15/15).
SequenceTrain MakeTrain(std::initializer_list<TrainEntry> entries);

// Trains 1 (call) and 2 (decoding) of a standard-call pattern: with relay an
// entry 3/relayInter first, then the pattern's entries, inter the
// inter-sequence between its two sequences.
SequenceTrain StandardCallTrain(StandardCallPattern pattern, bool decoding, bool relay,
                                std::uint8_t relayInter, std::uint8_t inter);

// The telephone-interface pattern: trains 3, 4 and 9.
struct PatternTrain {
  int train;
  SequenceTrain entries;
};
std::array<PatternTrain, 3> TelephonePattern();
// The state-emission pattern: trains 5 and 6.
std::array<PatternTrain, 2> StateEmissionPattern();

// The recognition as a function of the decoded sequences and trains.
// Without any regular sequence that has a tone there is no common standard.
ProgrammingMode RecogniseProgrammingMode(const ToneSequences& sequences,
                                         const TrainSettings& trains);

// The last decoding step: programmingMode from the decoded configuration.
void DecodeProgrammingMode(const EepromImage& image, RadioConfig& config);

}  // namespace px3
