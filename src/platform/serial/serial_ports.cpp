/*
 * Lists the serial ports found under a set of root folders and tells which process holds each one.
 * FindSerialPorts merges the device names and the by-id links into one map, then looks up a lock
 * for each port. A holder is sought in the kernel's lock table and then in UUCP lock files, with
 * -1 standing for a lock whose owner is not known. A file that cannot be opened reads as empty
 * text, which matches nothing.
 */
#include "platform/serial/serial_ports.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

namespace px3 {
namespace {

namespace fs = std::filesystem;

// Reads up to 1 MiB and trims to what came, without asking for the size first: files in /proc and
// /sys do not report their real length.
std::string ReadSmallFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (!in) return text;
  constexpr std::size_t kEnough = 1 << 20;
  text.resize(kEnough);
  in.read(text.data(), static_cast<std::streamsize>(kEnough));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// The number must be all that is left after trimming, since from_chars skips no blanks and stops
// at the first foreign character: " 812\n" gives 812, "812 x" and "" give nullopt.
std::optional<long> WholeNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\0'))
    text.remove_suffix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// ttyS* is listed only where the kernel found a UART behind it (type 0 is
// "unknown": a port the board does not have).
bool HasUart(const SerialPortRoots& roots, const std::string& name) {
  const auto type = WholeNumber(ReadSmallFile(roots.sysClassTty / name / "type"));
  return type && *type != 0;
}

bool IsCandidateName(const SerialPortRoots& roots, const std::string& name) {
  if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM")) return name.size() > 6;
  if (StartsWith(name, "ttyS") && name.size() > 4) return HasUart(roots, name);
  return false;
}

// Relies on proc having one folder per living process.
bool ProcessAlive(const SerialPortRoots& roots, long pid) {
  std::error_code ec;
  return pid > 0 && fs::is_directory(roots.proc / std::to_string(pid), ec);
}

// A UUCP lock file holds the locker's process number, as text (most
// programs) or as a binary int (old ones). One left by a process that is
// gone locks nothing.
std::optional<long> UucpLockHolder(const SerialPortRoots& roots, const std::string& name) {
  for (const fs::path& folder : roots.lockFolders) {
    const fs::path lock = folder / ("LCK.." + name);
    std::error_code ec;
    if (!fs::is_regular_file(lock, ec)) continue;
    const std::optional<long> pid = LockFileHolder(ReadSmallFile(lock));
    // A stale lock does not end the search: a later folder may hold a live one.
    if (pid && ProcessAlive(roots, *pid)) return pid;
  }
  return std::nullopt;
}

// Orders ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
  // Splits off the trailing digits: "ttyS2" gives ("ttyS", 2) and "ttyS10" gives ("ttyS", 10), so
  // 2 sorts before 10. A name without digits gets -1 and comes before number 0. Nine digits at
  // most keep stol within a 32-bit long.
  const auto split = [](const std::string& s) {
    std::size_t digits = s.size();
    while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9') --digits;
    const std::string number = s.substr(digits);
    return std::pair{s.substr(0, digits), number.empty() ? -1L : std::stol(number.substr(0, 9))};
  };
  return split(a) < split(b);
}

}  // namespace

std::optional<long> LockFileHolder(std::string_view text) {
  // Text is tried first because "812\n" is also four bytes long, the size of a binary int.
  if (const std::optional<long> pid = WholeNumber(text)) return pid;
  if (text.size() != sizeof(int)) return std::nullopt;
  int binary = 0;
  std::copy(text.begin(), text.end(), reinterpret_cast<char*>(&binary));
  return binary;
}

std::optional<long> LockHolderIn(std::string_view procLocks, const fs::path& device) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) return std::nullopt;
  char id[64];
  // The kernel names a locked file by the device of its file system, major and minor in hex, and
  // its inode in decimal: 0, 5 and 86 give "00:05:86".
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  std::istringstream lines{std::string(procLocks)};
  std::string line;
  while (std::getline(lines, line)) {
    // "1: FLOCK  ADVISORY  WRITE 812 00:05:86 0 EOF"; a "->" line waits for
    // a lock and holds none.
    std::istringstream fields(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
    if (words.size() < 6 || words[1] == "->") continue;
    if (words[5] != id) continue;
    const auto pid = WholeNumber(words[4]);
    return pid.value_or(-1);
  }
  return std::nullopt;
}

// The holder by either kind of lock: -1 for a lock whose holder is not told.
std::optional<long> AnyLockHolder(const SerialPortRoots& roots, const std::string& procLocks,
                                  const fs::path& device) {
  // A -1 counts as an answer here, so the UUCP files are read only when the kernel lists no lock.
  std::optional<long> holder = LockHolderIn(procLocks, device);
  if (!holder) holder = UucpLockHolder(roots, device.filename().string());
  return holder;
}

// Drops the -1 of an untold holder, so nullopt does not prove that the port is free.
std::optional<long> SerialPortHolder(const fs::path& device, const SerialPortRoots& roots) {
  const std::optional<long> holder =
      AnyLockHolder(roots, ReadSmallFile(roots.proc / "locks"), device);
  if (holder && *holder > 0) return holder;
  return std::nullopt;
}

std::vector<SerialPortFound> FindSerialPorts(const SerialPortRoots& roots) {
  std::map<std::string, SerialPortFound> found;  // by the device's name in dev
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(roots.dev, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsCandidateName(roots, name)) found[name].device = entry.path();
  }
  for (const fs::directory_entry& entry :
       fs::directory_iterator(roots.dev / "serial" / "by-id", ec)) {
    if (!entry.is_symlink(ec)) continue;
    const fs::path target = fs::weakly_canonical(entry.path(), ec);
    if (ec || !fs::exists(target, ec)) continue;
    // Keyed by the target's file name, so a link to ttyUSB0 joins the entry the first loop made. A
    // link can also add a port whose name that loop turned down.
    SerialPortFound& port = found[target.filename().string()];
    if (port.device.empty()) port.device = target;
    port.byId.push_back(entry.path());
  }
  // Read once, so that all ports are checked against the same table.
  const std::string procLocks = ReadSmallFile(roots.proc / "locks");
  std::vector<std::string> names;
  for (const auto& [name, port] : found) names.push_back(name);
  std::sort(names.begin(), names.end(), NaturalLess);
  std::vector<SerialPortFound> ports;
  for (const std::string& name : names) {
    SerialPortFound port = found[name];
    std::sort(port.byId.begin(), port.byId.end());
    const std::optional<long> holder = AnyLockHolder(roots, procLocks, port.device);
    // Set even when the holder is -1: such a port is locked, with no process to name.
    port.locked = holder.has_value();
    if (holder && *holder > 0) port.holder = holder;
    ports.push_back(std::move(port));
  }
  return ports;
}

}  // namespace px3
