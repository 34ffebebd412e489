// Arbitrary bytes as the locks other programs keep on a serial port: the
// text of a UUCP lock file (LCK..NAME), and the text of /proc/locks, where
// each "@ID" of the input stands for the device's own "MAJ:MIN:INODE" (so
// the fuzzer can name it). Whatever they hold: no crash, and
//  - a lock file names a process only when its text is a number in digits
//    with blanks around (leading blanks and tabs, trailing blanks, line
//    ends and NULs), then that number; or when it is 4 bytes, their int;
//    the file every program writes ("%10d\n") always names its process;
//  - /proc/locks names a holder only for a line whose fifth word is the
//    device's id and whose second is not "->" (a waiter holds nothing):
//    the first such line's fourth word as a number, or -1 when it is none.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/serial_ports.h"

namespace px3::fuzz {

// A number in decimal digits with an optional '-', as a long; nothing when
// it is not one or does not fit.
inline std::optional<long> Decimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') negative = true, text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // The largest magnitude a long holds: one more on the negative side.
  const unsigned long long limit =
      static_cast<unsigned long long>(std::numeric_limits<long>::max()) + (negative ? 1 : 0);
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return negative ? static_cast<long>(0 - value) : static_cast<long>(value);
}

inline std::optional<long> ExpectedLockFileHolder(std::string_view text) {
  std::string_view number = text;
  while (!number.empty() && (number.front() == ' ' || number.front() == '\t')) number.remove_prefix(1);
  while (!number.empty() && (number.back() == ' ' || number.back() == '\n' || number.back() == '\0'))
    number.remove_suffix(1);
  if (const std::optional<long> pid = Decimal(number)) return pid;
  if (text.size() != sizeof(int)) return std::nullopt;
  int binary = 0;
  std::memcpy(&binary, text.data(), sizeof binary);
  return binary;
}

inline std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; };
  while (at < line.size()) {
    while (at < line.size() && blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !blank(line[at])) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

inline std::optional<long> ExpectedHolderIn(std::string_view locks, std::string_view id) {
  for (std::size_t start = 0; start <= locks.size();) {
    std::size_t end = locks.find('\n', start);
    if (end == std::string_view::npos) end = locks.size();
    const std::vector<std::string_view> words = Words(locks.substr(start, end - start));
    start = end + 1;
    if (words.size() < 6 || words[1] == "->" || words[5] != id) continue;
    std::string_view pid = words[4];
    while (!pid.empty() && (pid.back() == '\0')) pid.remove_suffix(1);
    return Decimal(pid).value_or(-1);
  }
  return std::nullopt;
}

// A file standing for the device, made once, and its id as /proc/locks
// writes it.
struct Device {
  Device() {
    path = std::filesystem::temp_directory_path() / ("px3_fuzz_port_" + std::to_string(::getpid()));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) ::close(fd);
    struct stat info {};
    ::stat(path.c_str(), &info);
    char text[64];
    std::snprintf(text, sizeof text, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    id = text;
  }
  ~Device() { ::unlink(path.c_str()); }
  std::filesystem::path path;
  std::string id;
};

inline const Device& TheDevice() {
  static const Device device;
  return device;
}

inline bool CheckPortLocks(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (LockFileHolder(text) != ExpectedLockFileHolder(text)) return false;
  if (size >= sizeof(int)) {
    int pid = 0;
    std::memcpy(&pid, data, sizeof pid);
    if (pid > 0) {
      char written[32];
      std::snprintf(written, sizeof written, "%10d\n", pid);
      if (LockFileHolder(written) != pid) return false;
    }
  }
  std::string locks(text);
  for (std::size_t at = 0; (at = locks.find("@ID", at)) != std::string::npos;)
    locks.replace(at, 3, TheDevice().id), at += TheDevice().id.size();
  return LockHolderIn(locks, TheDevice().path) == ExpectedHolderIn(locks, TheDevice().id);
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckPortLocks(data, size)) std::abort();
  return 0;
}
