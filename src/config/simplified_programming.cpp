/*
 * Carries out the simplified-programming choices on the whole configuration. Each edit writes the
 * sequences or trains concerned and, except for the state-emission pattern, records the choice in
 * programmingMode. ForgetPattern clears such a record once a train has been edited by hand.
 */
#include "config/simplified_programming.h"

#include "config/sequence_ops.h"
#include "config/train_ops.h"

namespace px3 {
namespace {

// t counts from 1 and is not checked, so callers must pass a number of an existing train.
SequenceTrain& Train(RadioConfig& config, int t) {
  return config.trains.sequenceTrains[static_cast<std::size_t>(t - 1)];
}

}  // namespace

void ChooseCommonStandard(RadioConfig& config, std::uint8_t standard) {
  ProgrammingMode& mode = config.programmingMode;
  // Read before the next line overwrites it. Only a move away from mixed standards sets the
  // default duration here; going from one common standard to another leaves commonToneDuration
  // alone.
  const bool wasMixed = mode.commonStandard == kMixedStandards;
  mode.commonStandard = standard;
  if (wasMixed) SetCommonToneDuration(config, DefaultToneDuration(standard));
  ApplyStandardToAll(config.toneSequences, standard);
}

void SetCommonToneDuration(RadioConfig& config, std::uint8_t duration) {
  config.programmingMode.commonToneDuration = duration;
  ApplyDurationToAll(config.toneSequences, duration);
}

std::uint8_t RelayInterSequence(const SequenceTrain& call) {
  // An inter-sequence above 5 is treated as none, so an out-of-range value is not carried into a
  // newly built train.
  return call.sequence[0] == kRelaySequence && call.inter[0] <= kHighestInterSequence
             ? call.inter[0]
             : 0;
}

void ApplyStandardCallPattern(RadioConfig& config, StandardCallPattern pattern, bool relay,
                              std::uint8_t relayInter, std::uint8_t inter) {
  // The call and decoding trains are built from the same arguments and differ only in the flag,
  // which keeps the pair matched.
  Train(config, kStandardCallTrain) = StandardCallTrain(pattern, false, relay, relayInter, inter);
  Train(config, kStandardDecodingTrain) = StandardCallTrain(pattern, true, relay, relayInter, inter);
  // One byte holds both choices: the pattern's value, with kRelayFirst added when the relay is
  // included.
  config.programmingMode.standardCallPreset =
      static_cast<std::uint8_t>((relay ? kRelayFirst : 0) + pattern);
}

void ApplyTelephonePattern(RadioConfig& config) {
  for (const PatternTrain& p : TelephonePattern()) Train(config, p.train) = p.entries;
  config.programmingMode.telephonePreset = true;
}

void ApplyStateEmissionPattern(RadioConfig& config) {
  for (const PatternTrain& p : StateEmissionPattern()) Train(config, p.train) = p.entries;
}

// Only the record of the preset is dropped; the trains keep their entries.
void ForgetPattern(ProgrammingMode& mode, int train) {
  switch (train) {
    case kStandardCallTrain:
    case kStandardDecodingTrain: mode.standardCallPreset = 0; break;
    case kTelephoneDecodingTrain:
    case kTelephoneCallTrain:
    case kInterfaceAckTrain: mode.telephonePreset = false; break;
    default: break;
  }
}

}  // namespace px3
