#pragma once
// The commands that work on configuration files alone: check, print, diff.
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_streams.h"
#include "cli/output_file.h"

namespace px3::cli {

int CheckCommand(const std::filesystem::path& file, CommandStreams streams);

// Where a printout goes: the printer of PX3_PRINTER, or an output (the
// standard output, a file).
struct PrintTarget {
  std::string printerSetting;   // PX3_PRINTER when no output is named
  OutputFile* output = nullptr;  // when named (-o)
  bool utf8 = false;            // the output gets UTF-8 text rather than code page 437
};

int PrintCommand(const std::filesystem::path& file, const std::string& serialNumber,
                 const PrintTarget& target, CommandStreams streams);

struct DiffOptions {
  bool byKeys = false;  // keys and values (as get prints them) instead of the screens' lines
};

// The fields that differ, section by section, then the differing bytes
// that no field shown explains.
int DiffCommand(const std::filesystem::path& a, const std::filesystem::path& b,
                CommandStreams streams, DiffOptions options = {});

}  // namespace px3::cli
