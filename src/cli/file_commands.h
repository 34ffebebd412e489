#pragma once
// The commands that work on configuration files alone: check, print, diff.
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_line.h"

namespace px3::cli {

int CheckCommand(const std::filesystem::path& file, CommandStreams streams);

// Where a printout goes: the printer of PX3_PRINTER, standard output ("-"),
// or a file.
struct PrintTarget {
  std::string printerSetting;            // PX3_PRINTER when no output is named
  std::optional<std::string> output;     // "-" or a path
  bool outputIsTerminal = false;         // standard output is a terminal: UTF-8
};

int PrintCommand(const std::filesystem::path& file, const std::string& serialNumber,
                 const PrintTarget& target, CommandStreams streams);

struct DiffOptions {
  bool byKeys = false;  // keys and values (as get prints them) instead of the screens' lines
};

int DiffCommand(const std::filesystem::path& a, const std::filesystem::path& b,
                CommandStreams streams, DiffOptions options = {});

}  // namespace px3::cli
