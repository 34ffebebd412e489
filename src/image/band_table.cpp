/*
 * Looks up the band limits and frequency steps of a radio type and copies them into the
 * configuration.
 */
#include "image/band_table.h"

#include <array>

namespace px3 {
namespace {

// The type byte is the index, so the rows must stay in the order of RadioType: 2 gives the 136 to
// 220 MHz row.
constexpr std::array<BandValues, 4> kBands = {{
    {30, 45, "30", "45", 500, 625},       // VE40
    {68, 88, "68", "88", 500, 625},       // VU80
    {136, 220, "136", "220", 1000, 625},  // ZA160
    {330, 512, "330", "512", 1000, 1250}, // RI450
}};

}  // namespace

const BandValues* BandOf(std::uint8_t radioType) {
  return radioType < kBands.size() ? &kBands[radioType] : nullptr;
}

void SetBandValues(std::uint8_t radioType, TypeAndCode& target) {
  const BandValues* band = BandOf(radioType);
  if (band == nullptr) return;
  target.bandLowMHz = band->lowMHz;
  target.bandHighMHz = band->highMHz;
  target.bandLowText = band->lowText;
  target.bandHighText = band->highText;
  target.frequencyStepA = band->stepA;
  target.frequencyStepB = band->stepB;
}

}  // namespace px3
