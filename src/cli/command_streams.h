#pragma once
// Where a command writes, and the exit statuses the commands share.
#include <iosfwd>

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
  std::ostream& err;  // control characters shown as '?'
  std::istream* in = nullptr;
  // Standard error as it is, for what moves the terminal's cursor itself
  // (every text written there made printable first); null: `err`.
  std::ostream* rawErr = nullptr;
};

}  // namespace px3::cli
