/*
 * Stateless tests of a frequency's two parts: whole MHz against the band, the rest against either
 * step.
 */
#include "config/frequency_grid.h"

namespace px3 {
namespace {

// Zero is ruled out first, since % by zero is undefined.
bool MultipleOf(std::uint32_t value, std::uint16_t step) { return step != 0 && value % step == 0; }

}  // namespace

bool InBand(std::uint32_t wholeMHz, const TypeAndCode& band) {
  return band.bandLowMHz <= wholeMHz && wholeMHz < band.bandHighMHz;
}

bool OnGrid(std::uint32_t tenHzBelow100kHz, const TypeAndCode& band) {
  return MultipleOf(tenHzBelow100kHz, band.frequencyStepA) ||
         MultipleOf(tenHzBelow100kHz, band.frequencyStepB);
}

}  // namespace px3
