#pragma once
// Channel frequencies as the technician types and reads them: MHz with up to
// four decimals, checked against the band and the grids of the radio type.
#include <cstdint>
#include <string>
#include <string_view>

#include "image/area_type_and_code.h"

namespace px3 {

struct ParsedFrequency {
  bool valid = false;
  std::uint16_t hundredKHz = 0;  // 1565 = 156.5 MHz
  std::uint16_t remainder = 0;   // below 100 kHz, in 100 Hz
};

// Reads a frequency in MHz ("156,525" or "156.525"): "," counts as ".";
// one "." at most; decimals past the fourth must be "0". Valid when the whole
// MHz lie in the band (the band end excluded) and the part below 100 kHz is
// on one of the type's two grids.
ParsedFrequency ParseFrequency(std::string_view text, const TypeAndCode& band);

// "156,5250": the 100 kHz count with a decimal comma, then the remainder in
// three digits (more when it holds more).
std::string FrequencyText(std::uint16_t hundredKHz, std::uint16_t remainder);

}  // namespace px3
