#pragma once
// The simulated set's faults as a user names them in PX3_SIM_FAULTS, so a
// set that does not answer, answers late or corrupts its records can be
// rehearsed without one. Entries are separated by commas or blanks:
//
//   KIND[=VALUE[/MS]][@LINE][#N]
//
// KIND: silent, late=MS, negative, cts-receiving=BYTES/MS, checksum, long,
// address=HEX, skip, early-end, nul, cts-sending=BYTES/MS, fast=MICROSECONDS.
// LINE (any line when left out): identification, prog, record, fin,
// lecture, progdef, ack, reply, read-record, read-end. N: only the Nth such
// line (every one when left out). Example: "silent@identification#1,checksum@read-record#3".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/radio_faults.h"

namespace px3::sim {

inline constexpr const char* kFaultSettingName = "PX3_SIM_FAULTS";

struct FaultSetting {
  std::vector<Fault> faults;
  std::string error;  // the entry that was not understood, when not empty
};

FaultSetting ParseFaultSetting(std::string_view text);

}  // namespace px3::sim
