#pragma once
// The sub-commands of px3 for batch work from a script. px3 given no
// argument runs the full-screen program; given one, it runs the command it
// names and returns its exit status. Messages are in French, like the
// screens.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace px3::cli {

// Exit statuses shared by the commands.
inline constexpr int kSuccess = 0;
inline constexpr int kChecksFailed = 1;    // also: two files differ
inline constexpr int kUnreadable = 2;      // a file cannot be read; a wrong command line
inline constexpr int kLinkFailed = 3;      // the link failed or was abandoned
inline constexpr int kNotVerified = 4;     // the set differs from the file

// Where a command writes: its result on `out`, messages and progress on
// `err`; it reads a file argument "-" from `in` (none: such an argument
// cannot be read).
struct CommandStreams {
  std::ostream& out;
  std::ostream& err;
  std::istream* in = nullptr;
};

// `args` are the arguments after the program name (at least one);
// `settings` those of the environment. A failure to write `out` is
// reported, with its reason, and ends with kUnreadable.
int RunCommandLine(const std::vector<std::string>& args, CommandStreams streams,
                   const Settings& settings = {});

}  // namespace px3::cli
