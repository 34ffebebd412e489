#pragma once
// Whether a frequency fits the band and the grid of the radio type.
#include <cstdint>

#include "image/area_type_and_code.h"

namespace px3 {

// bandLowMHz <= wholeMHz < bandHighMHz.
bool InBand(std::uint32_t wholeMHz, const TypeAndCode& band);

// The part below 100 kHz, in 10 Hz units, is a multiple of frequencyStepA or
// of frequencyStepB. A step of 0 (no type chosen yet) accepts nothing.
bool OnGrid(std::uint32_t tenHzBelow100kHz, const TypeAndCode& band);

}  // namespace px3
