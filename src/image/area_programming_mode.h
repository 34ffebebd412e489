#pragma once
// The programming mode recognised from the sequences and trains after each
// decoding: the common tone standard and duration and the train patterns.
#include <cstdint>

namespace px3 {

// Tone standard codes of a sequence.
enum ToneStandard : std::uint8_t { kCcir = 0, kZvei1 = 1, kZvei2 = 2, kZvei3 = 3, kEea = 4 };
inline constexpr std::uint8_t kMixedStandards = 10;

struct ProgrammingMode {
  std::uint8_t commonStandard = kMixedStandards;  // 0..4, or 10 when mixed
  std::uint8_t commonToneDuration = 0;            // 10 ms units, 0 when mixed
  // 0 none; units 1..3 the standard-call pattern, plus 10 with a relay first.
  std::uint8_t standardCallPreset = 0;
  bool telephonePreset = false;
};

}  // namespace px3
