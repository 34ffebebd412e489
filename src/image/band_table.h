#pragma once
// The frequency band and grids of each radio type.
#include <cstdint>
#include <string_view>

#include "image/area_type_and_code.h"

namespace px3 {

struct BandValues {
  std::uint16_t lowMHz;
  std::uint16_t highMHz;  // excluded
  std::string_view lowText;
  std::string_view highText;
  std::uint16_t stepA;  // 10 Hz units
  std::uint16_t stepB;
};

// The band of a type 0..3; nullptr for any other type byte.
const BandValues* BandOf(std::uint8_t radioType);

// Sets the six band values of `target` from the table for a type 0..3;
// leaves them as they are for any other type.
void SetBandValues(std::uint8_t radioType, TypeAndCode& target);

}  // namespace px3
