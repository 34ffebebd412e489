/*
 * Switching fleets or transfer off also rewrites the matching tone sequence; switching back on
 * sets only the flag, so the former tones do not return.
 */
#include "config/selcall_options.h"

#include "config/sequence_ops.h"

namespace px3 {

void SetFleetsInNetwork(RadioConfig& config, bool fleets) {
  config.selcall.fleetsInNetwork = fleets;
  if (!fleets) SetTones("", RegularSequence(config.toneSequences, kFleetSequence));
}

void SetTransferAllowed(RadioConfig& config, bool allowed) {
  config.selcall.transferAllowed = allowed;
  if (allowed) return;
  VariableToneSequence& transfer = RegularSequence(config.toneSequences, kTransferSequence);
  // SetTones clears only the flags past the fifth tone, so these must be cleared here.
  SetVariableTones({}, transfer);
  SetTones("00000", transfer);
}

bool TelephoneModeUsed(const RadioConfig& config) {
  return config.selcall.telephoneModeCall || config.selcall.decodeTelephoneMode;
}

}  // namespace px3
