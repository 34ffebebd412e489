#pragma once
// Help topics of the sequence screens: the line ranges of px3aide.hlp shown
// for each item of the lists they open.
#include <vector>

#include "help/help_viewer.h"

namespace px3::help {

// "CCIR", "ZVEI 1", "ZVEI 2", "ZVEI 3", "EEA"
inline const std::vector<HelpRange> kToneStandardList = {
    {671, 680}, {1921, 1930}, {1931, 1940}, {1941, 1950}, {1951, 1960}};

}  // namespace px3::help
