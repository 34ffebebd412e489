#pragma once
// What tells two configurations apart, as `px3 diff` prints it: for each
// screen or record whose lines differ, its title and the lines of each side
// ("  - " the first, "  + " the second), then the differing bytes that no
// field shown explains, even beside fields that differ.
#include <string>
#include <vector>

#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3::cli {

// `a` and `b` are images with their decoded configurations.
std::vector<std::string> DifferenceLines(const EepromImage& imageA, const RadioConfig& configA,
                                         const EepromImage& imageB, const RadioConfig& configB);

}  // namespace px3::cli
