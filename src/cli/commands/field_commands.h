#pragma once
// The bodies of the commands that work on a configuration by its named
// fields: export and import as TOML text, get and set, the channel plan as
// CSV.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_streams.h"
#include "cli/edited_config.h"
#include "cli/shipped_data.h"
#include "image/eeprom_image.h"

namespace px3::cli {

int ExportCommand(const std::filesystem::path& file, const EepromImage& factory, const Output& out,
                  CommandStreams streams);
// `text` is a TOML file, or "-" for standard input.
int ImportCommand(const std::string& text, const EepromImage& factory, const Output& out,
                  CommandStreams streams);
int GetCommand(const std::filesystem::path& file, const std::vector<std::string>& keys,
               CommandStreams streams);
// `assignments` are KEY=VALUE; the file is written only when all are taken.
int SetCommand(const std::filesystem::path& file, const std::vector<std::string>& assignments,
               const Output& out, CommandStreams streams);
int ChannelsExportCommand(const std::filesystem::path& file, const Output& out,
                          CommandStreams streams);
int ChannelsImportCommand(const std::filesystem::path& file, const std::string& plan,
                          const Output& out, CommandStreams streams);

}  // namespace px3::cli
