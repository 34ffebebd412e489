#pragma once
// A configuration file as the commands use it: read, decoded, and encoded
// again, so that its image is what the full-screen program would save,
// print, program or verify after loading it.
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/command_streams.h"
#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3::cli {

struct LoadedConfig {
  EepromImage image{};
  RadioConfig config;
};

// A file argument of a command; "-" is the standard input.
inline constexpr std::string_view kStandardStream = "-";

// The name of a file argument in messages: "l'entrée standard" for "-".
std::string InputName(const std::filesystem::path& file);

// Reads the configuration file `file` (the standard input for "-") into
// `image`, as it is; false, with the reason on the message stream, when it
// cannot be read as a configuration.
bool ReadConfigArgument(const std::filesystem::path& file, EepromImage& image,
                        CommandStreams streams);

// The same, decoded and encoded again. False, with the reason on the
// message stream, when the file cannot be read as a configuration.
bool LoadConfig(const std::filesystem::path& file, LoadedConfig& loaded, CommandStreams streams);

// The consistency checks on the configuration; the two lines of the first
// failing check on the message stream.
bool ChecksPass(const LoadedConfig& loaded, CommandStreams streams);

}  // namespace px3::cli
