#pragma once
// The twelve five-tone sequences: eight regular ones with a fixed role and
// variable-tone flags, and four special ones.
#include <array>
#include <cstdint>
#include <string>

#include "platform/text/cp437.h"

namespace px3 {

inline constexpr int kToneCount = 5;
inline constexpr int kRegularSequenceCount = 8;
inline constexpr int kSpecialSequenceCount = 4;
inline constexpr char kNoTone = 'F';

// Sequence numbers (kinds); 9..12 are the special sequences 1..4.
enum SequenceNumber : std::uint8_t {
  kIdentitySequence = 1,
  kStateSequence = 2,
  kRelaySequence = 3,
  kCallSequence = 4,
  kInterfaceSequence = 5,
  kSubscriberSequence = 6,
  kTransferSequence = 7,
  kFleetSequence = 8,
};

struct ToneSequence {
  std::uint8_t number = 0;  // 1..8 regular, 0 special
  std::string name;         // 10 characters, code page 437
  // One character per tone position: '0'..'9', 'A'..'E', 'F' for no tone.
  std::string tones = "FFFFF";
  std::uint8_t standard = 0;
  std::array<std::uint8_t, kToneCount> durations{};  // 10 ms units
  std::uint8_t toneCount = 0;  // characters of tones other than 'F'
};

struct VariableToneSequence : ToneSequence {
  // Identity: the tone is shown at power-on; others: the tone is variable.
  std::array<bool, kToneCount> variableTones{};
};

struct ToneSequences {
  // Sequence n is sequences[n - 1]; special sequence j is specialSequences[j - 1].
  std::array<VariableToneSequence, kRegularSequenceCount> sequences = RegularSequences();
  std::array<ToneSequence, kSpecialSequenceCount> specialSequences = SpecialSequences();

  static std::array<VariableToneSequence, kRegularSequenceCount> RegularSequences() {
    const std::array<std::string_view, kRegularSequenceCount> names = {
        "identité  "_cp, "état      "_cp, "relais    "_cp, "appel     "_cp,
        "int. télé."_cp, "abon. télé"_cp, "transfert "_cp, "flotte    "_cp};
    std::array<VariableToneSequence, kRegularSequenceCount> all{};
    for (int i = 0; i < kRegularSequenceCount; ++i) {
      all[i].number = static_cast<std::uint8_t>(i + 1);
      all[i].name = names[i];
    }
    return all;
  }
  static std::array<ToneSequence, kSpecialSequenceCount> SpecialSequences() {
    std::array<ToneSequence, kSpecialSequenceCount> all{};
    for (int j = 0; j < kSpecialSequenceCount; ++j)
      all[j].name = std::string("spéciale "_cp) + static_cast<char>('1' + j);
    return all;
  }
};

}  // namespace px3
