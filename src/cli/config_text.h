#pragma once
// A configuration as the screens say it: one section per screen or record
// (the set, each channel, the functionalities, the display, the options,
// each sequence, each train...), each a list of the lines its panel shows,
// with the panels' own French labels. The command line compares and prints
// configurations through it, so it never describes a field a second way.
#include <string>
#include <vector>

#include "image/radio_config.h"

namespace px3::cli {

struct ConfigSection {
  std::string title;               // UTF-8
  std::vector<std::string> lines;  // UTF-8, trailing blanks removed
};

std::vector<ConfigSection> ConfigurationText(const RadioConfig& config);

}  // namespace px3::cli
