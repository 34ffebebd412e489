#pragma once
// Option values the commands share the reading of.
#include <optional>
#include <string_view>

#include "cli/arguments.h"
#include "cli/command_streams.h"
#include "platform/time/clock.h"

namespace px3::cli {

// A whole number of seconds from 1 to a day, for `option`: nothing when
// the option is not given, -1 (said) when its value is not that.
std::optional<Clock::Ms> Seconds(const ParsedArguments& parsed, std::string_view option,
                                 CommandStreams streams);

}  // namespace px3::cli
