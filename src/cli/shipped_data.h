#pragma once
// Where the data files px3 ships with (PROGDEF.PX3, px3aide.hlp) are found:
// beside an installed program in ../share/px3, or in the source tree's data/
// for a program run from its build folder.
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_streams.h"
#include "image/eeprom_image.h"

namespace px3::cli {

// `programPath` is the running program's own path.
std::optional<std::filesystem::path> ShippedDataDirectory(
    const std::filesystem::path& programPath);

// The running program's path (from /proc/self/exe).
std::filesystem::path RunningProgramPath();

// The factory configuration px3 ships (PROGDEF.PX3 of its data folder);
// nothing, said, when it cannot be read.
std::optional<EepromImage> ShippedFactoryImage(CommandStreams streams);

// The SHA-256 of that file's bytes (what sha256sum says of it); empty when
// it cannot be read or hashed.
std::string ShippedFactorySha256();

}  // namespace px3::cli
