#pragma once
// Simplified programming's edits: one standard and one tone duration for
// every sequence, and the ready-made train patterns with the presets that
// name them. The screens of "Prog. simplifiée" ask; these change the
// configuration.
#include <cstdint>

#include "image/codec_programming_mode.h"
#include "image/radio_config.h"

namespace px3 {

// Standard `standard` (0..4) for all sequences; chosen over mixed
// standards it brings its own tone duration for every tone too.
void ChooseCommonStandard(RadioConfig& config, std::uint8_t standard);
// One tone duration, in 10 ms, for every tone of every sequence.
void SetCommonToneDuration(RadioConfig& config, std::uint8_t duration);

// The inter-sequence after the relay that the standard-call train holds
// now: that of its first entry when it is the relay sequence, else none.
std::uint8_t RelayInterSequence(const SequenceTrain& call);
// Trains 1 and 2 of a standard-call pattern, and the preset that names it.
void ApplyStandardCallPattern(RadioConfig& config, StandardCallPattern pattern, bool relay,
                              std::uint8_t relayInter, std::uint8_t inter);
// The telephone-interface pattern's trains, and its preset.
void ApplyTelephonePattern(RadioConfig& config);
// The state-emission pattern's trains.
void ApplyStateEmissionPattern(RadioConfig& config);

// Editing train t (1..10) in advanced programming ends the simplified
// pattern it belongs to (the standard call or the telephone one).
void ForgetPattern(ProgrammingMode& mode, int train);

}  // namespace px3
