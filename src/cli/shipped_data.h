#pragma once
// Where the data files px3 ships with (PROGDEF.PX3, px3aide.hlp) are found:
// beside an installed program in ../share/px3, or in the source tree's data/
// for a program run from its build folder.
#include <filesystem>
#include <optional>

namespace px3::cli {

// `programPath` is the running program's own path.
std::optional<std::filesystem::path> ShippedDataDirectory(
    const std::filesystem::path& programPath);

// The running program's path (from /proc/self/exe).
std::filesystem::path RunningProgramPath();

}  // namespace px3::cli
