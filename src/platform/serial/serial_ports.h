#pragma once
// The serial devices of the host that may lead to a radio set, for the
// technician who must name one: USB adapters (ttyUSB*, ttyACM*), the
// motherboard's ports that have a UART behind them (ttyS*), and the stable
// names udev gives adapters (/dev/serial/by-id/*). Each says whether
// another program holds it, from the locks serial programs take: flock or
// POSIX locks on the device (/proc/locks) and UUCP lock files (LCK..NAME).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

// Where the facts are read; tests give folders of their own.
struct SerialPortRoots {
  std::filesystem::path dev = "/dev";
  std::filesystem::path sysClassTty = "/sys/class/tty";
  std::filesystem::path proc = "/proc";
  std::vector<std::filesystem::path> lockFolders = {"/run/lock", "/var/lock"};
};

struct SerialPortFound {
  std::filesystem::path device;               // /dev/ttyUSB0
  std::vector<std::filesystem::path> byId;    // its /dev/serial/by-id/ names
  bool locked = false;                        // another program holds it
  std::optional<long> holder;                 // that program's process number, when known
};

// The candidates in the order of their names; none when the host has none.
std::vector<SerialPortFound> FindSerialPorts(const SerialPortRoots& roots = {});

// The process that holds a lock on the file `device` according to the
// text of /proc/locks; nothing when no lock names it.
std::optional<long> LockHolderIn(std::string_view procLocks, const std::filesystem::path& device);

// The process number the text of a UUCP lock file (LCK..NAME) names: as
// text, in digits with blanks around (most programs), or as the 4 bytes of
// a binary int (old ones); nothing for anything else.
std::optional<long> LockFileHolder(std::string_view text);

// The process holding the serial device `device` (a known process number
// above 0), by its lock, when one does.
std::optional<long> SerialPortHolder(const std::filesystem::path& device,
                                     const SerialPortRoots& roots = {});

}  // namespace px3
