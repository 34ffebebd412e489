/*
 * Gives a process an identity that still tells it apart once its pid has been reused or the
 * machine restarted: boot id, pid and start time, joined by blanks. StateOfProcess splits such a
 * text again and compares the boot id before looking up the pid, which means nothing under another
 * boot.
 */
#include "platform/process/process_identity.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace px3 {
namespace {

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string BootId() { return FirstLine("/proc/sys/kernel/random/boot_id"); }

// Field 22 of /proc/PID/stat, the start time; empty when the process is not
// there. The command name (field 2) is in parentheses and may hold spaces
// or parentheses itself: the fields are counted from its last ')'.
std::string StartTicks(long long pid) {
  const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  // What follows the last ')' begins with field 3, hence the count from 3: in "7 (a) b) S 1" the
  // first word read is "S".
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22 && fields >> field; ++n)
    if (n == 22) return field;
  return {};
}

}  // namespace

std::string ThisProcessIdentity() {
  const long long pid = ::getpid();
  const std::string boot = BootId();
  const std::string start = StartTicks(pid);
  if (boot.empty() || start.empty()) return {};
  return boot + " " + std::to_string(pid) + " " + start;
}

ProcessState StateOfProcess(std::string_view identity) {
  const std::size_t first = identity.find(' ');
  if (first == std::string_view::npos) return ProcessState::kElsewhere;
  const std::size_t second = identity.find(' ', first + 1);
  if (second == std::string_view::npos) return ProcessState::kElsewhere;
  const std::string_view boot = identity.substr(0, first);
  const std::string_view pidText = identity.substr(first + 1, second - first - 1);
  const std::string_view start = identity.substr(second + 1);
  long long pid = 0;
  const auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  // from_chars stops at the first character that is no digit, so "12x" is refused by the end
  // check. An empty start time must be refused too: it would equal the empty text StartTicks
  // returns for a missing process.
  if (error != std::errc() || end != pidText.data() + pidText.size() || pid <= 0 || start.empty())
    return ProcessState::kElsewhere;
  if (boot != BootId()) return ProcessState::kElsewhere;
  // A reused pid has another start time, so it counts as gone.
  return StartTicks(pid) == start ? ProcessState::kRunning : ProcessState::kGone;
}

}  // namespace px3
