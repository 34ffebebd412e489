#pragma once
// What the commands on a configuration's fields share: reading a text
// argument whole, writing a result to SORTIE, and writing back an edited
// configuration with the checks it now fails.
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_streams.h"
#include "cli/config_loading.h"

namespace px3::cli {

// Where a command writes its result: standard output when no -o was given
// or it was "-", else that file (replaced atomically).
using Output = std::optional<std::string>;

// The text argument `name` read whole ("-": the standard input); false,
// said, when it cannot be.
bool ReadTextArgument(const std::string& name, std::string& text, CommandStreams streams);

// `bytes` written to `out`; false, said, when they cannot be.
bool WriteOutput(const Output& out, const std::string& bytes, CommandStreams streams);

// Writes an edited configuration to OUT (FILE itself without -o, "-" for
// standard output), then says which of the checks `which` keeps (all for
// null) the configuration the screens would now decode fails.
int WriteEdited(LoadedConfig& loaded, const std::filesystem::path& file, const Output& out,
                bool (*which)(int), CommandStreams streams);

}  // namespace px3::cli
