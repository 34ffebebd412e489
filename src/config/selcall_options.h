#pragma once
// The selective-call options whose change edits a sequence too, as the
// option screens and the named fields both apply it, and what the options
// decide for the other areas.
#include "image/radio_config.h"

namespace px3 {

// Fleets in the network or not; without them the fleet sequence loses its
// tones.
void SetFleetsInNetwork(RadioConfig& config, bool fleets);

// Transfer allowed or not; without it the transfer sequence becomes five
// fixed tones "0", none of them variable.
void SetTransferAllowed(RadioConfig& config, bool allowed);

// The telephone mode is used (decoded or called): the telephone display
// can be built, and the checks of the telephone display and trains apply.
bool TelephoneModeUsed(const RadioConfig& config);

}  // namespace px3
