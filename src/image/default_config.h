#pragma once
// The factory configuration loaded at start from the working directory.
#include <filesystem>
#include <string>
#include <string_view>

#include "image/eeprom_image.h"

namespace px3 {

inline constexpr std::string_view kDefaultConfigName = "PROGDEF.PX3";

enum class DefaultConfigStatus {
  kLoaded,
  kStartupFailed,  // the file cannot be opened; the image is unchanged
};

struct DefaultConfigLoad {
  DefaultConfigStatus status = DefaultConfigStatus::kStartupFailed;
  std::filesystem::path path;  // the file looked at
  std::string reason;          // why it could not be opened (French)
  bool operator==(DefaultConfigStatus s) const { return status == s; }
};

// Reads PROGDEF.PX3 of `directory`, whatever the letter case of its name,
// into the image (config/configuration.h decodes it). Only a regular file is
// opened (a FIFO or a device is refused like a missing file). A file that
// opens but cannot be read, or is not a complete configuration, stops the
// program with the input/output exit, naming the file and the reason.
DefaultConfigLoad ReadDefaultConfig(const std::filesystem::path& directory, EepromImage& image);

}  // namespace px3
