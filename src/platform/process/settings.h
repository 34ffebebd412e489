#pragma once
// What the environment of the run chooses, read once when px3 starts and
// handed down as one value, so that the screens and the command line obey
// the same settings and nothing below main looks at the environment.
#include <functional>
#include <string>
#include <string_view>

namespace px3 {

struct Settings {
  std::string serial = {};     // PX3_SERIAL: a serial device, or "sim"; empty for the default
  std::string simFaults = {};  // PX3_SIM_FAULTS: what the simulated set does wrong
  std::string simPorts = {};   // PX3_SIM_PORTS: what the simulated ports sim:N are
  std::string simSpeed = {};   // PX3_SIM_SPEED: how many times as fast simulated lines run
  std::string printer = {};    // PX3_PRINTER: a device, "lp" or "file:PATH"; empty for "lp"
  std::string backupDir = {};  // PX3_BACKUP_DIR: the folder of the copies of sets read
  std::string journal = {};    // PX3_JOURNAL: the journal shared on a server (a connection string)
  std::string bench = {};      // PX3_BENCH: this bench's name in a shared fleet; empty for the host's
  std::string driveA = {};     // PX3_DRIVE_A, PX3_DRIVE_B: the folders of drives A: and B:
  std::string driveB = {};
  std::string term = {};       // TERM: the terminal type; empty when unset
};

// Looks up one variable of the environment: its value, or null when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Every setting from `lookup`; an unset variable reads as empty.
Settings ReadSettings(const EnvironmentLookup& lookup);

// Why `name` (PX3_BENCH) cannot name a bench, in French; empty when it can.
// It is kept on the server and shown on every bench, so it must be text
// that shows as itself: 1 to 64 bytes of UTF-8, no control character (C0,
// DEL, C1), no blank at either end.
inline constexpr std::size_t kBenchNameMaxBytes = 64;
std::string BenchNameProblem(std::string_view name);

}  // namespace px3
