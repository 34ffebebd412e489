#pragma once
// What a running process holds in memory, from /proc/PID/smaps_rollup (the
// sums over its mappings) and /proc/PID/status (its peak).
#include <sys/types.h>

#include <fstream>
#include <sstream>
#include <string>

namespace px3::bench {

struct ProcessMemory {
  double rssKib = -1;      // resident
  double privateKib = -1;  // resident and its own: Private_Clean + Private_Dirty
  double pssKib = -1;      // resident, shared pages counted by their share
  double peakKib = -1;     // VmHWM: the most it was resident
  bool ok() const { return rssKib >= 0 && privateKib >= 0 && peakKib >= 0; }
};

// The value in kB of the line "Name: N kB" of a /proc file, or -1.
inline double ProcField(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) {
      std::istringstream value(line.substr(name.size() + 1));
      double kib = -1;
      value >> kib;
      return kib;
    }
  return -1;
}

inline ProcessMemory MemoryOf(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  ProcessMemory memory;
  const std::string rollup = proc + "/smaps_rollup";
  memory.rssKib = ProcField(rollup, "Rss");
  memory.pssKib = ProcField(rollup, "Pss");
  const double clean = ProcField(rollup, "Private_Clean");
  const double dirty = ProcField(rollup, "Private_Dirty");
  if (clean >= 0 && dirty >= 0) memory.privateKib = clean + dirty;
  memory.peakKib = ProcField(proc + "/status", "VmHWM");
  return memory;
}

}  // namespace px3::bench
