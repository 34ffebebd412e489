#pragma once
// What a channel's window shows, line by line (code page 437).
#include <string>
#include <vector>

#include "image/area_channels.h"

namespace px3 {

// The nine lines of channel n's window.
std::vector<std::string> ChannelLines(const ChannelRecord& channel, int n);

}  // namespace px3
