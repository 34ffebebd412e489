#pragma once
// The help file px3aide.hlp: its name, its limits, and reading a range of
// its lines. Apart from the window that shows it, so that reading it needs
// no screen (px3 init copies it, the help-file fuzz target reads it alone).
#include <cstdint>
#include <string>
#include <vector>

namespace px3 {

inline constexpr const char* kHelpFileName = "px3aide.hlp";
inline constexpr int kHelpLineWidth = 45;
// No help file is larger (the shipped one holds some 32 KB): a larger one is
// refused at once rather than read through.
inline constexpr std::uintmax_t kHelpFileMaxBytes = 1 << 20;

struct HelpText {
  bool ok = false;  // false: the file could not be opened or read
  std::vector<std::string> lines;
  std::string reason;  // the system's reason when not ok
};

// Reads lines first..last of the help file (each cut at 45 characters, the
// rest of a line skipped; lines past the end of the file are empty). Only a
// regular file of at most kHelpFileMaxBytes is read, and the open never
// waits.
HelpText ReadHelpLines(const std::string& path, int first, int last);

}  // namespace px3
