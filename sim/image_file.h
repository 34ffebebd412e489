#pragma once
// The simulated radio's EEPROM file and its factory file, both in the layout
// of configuration files: 510 lines, one unsigned decimal byte per line for
// the addresses 0xB600 to 0xB7FD, CR LF line ends. Reading takes the first
// number of each line (blanks before it skipped) modulo 256.
//
// A private reader until the configuration-file module is available.
#include <filesystem>
#include <optional>

#include "image/eeprom_image.h"

namespace px3::sim {

// nullopt when the file cannot be opened, is shorter than 510 lines or holds
// a line that does not begin with a number.
std::optional<EepromImage> ReadImageFile(const std::filesystem::path& path);

// Writes to a temporary file next to `path`, then renames it over `path`, so
// an interrupted write leaves the old file. False when it failed.
bool WriteImageFile(const std::filesystem::path& path, const EepromImage& image);

}  // namespace px3::sim
