#pragma once
// The factory configuration loaded at start from the working directory.
#include <filesystem>
#include <string_view>

#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

inline constexpr std::string_view kDefaultConfigName = "PROGDEF.PX3";

enum class DefaultConfigStatus {
  kLoaded,
  kStartupFailed,  // the file cannot be opened; the image is unchanged
};

// Reads PROGDEF.PX3 of `directory` into the image and decodes it. A file
// that opens but cannot be read, or is not a complete configuration, stops
// the program with the input/output exit, naming the file and the reason.
DefaultConfigStatus LoadDefaultConfig(const std::filesystem::path& directory, EepromImage& image,
                                      RadioConfig& config);

}  // namespace px3
