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
#include "fields/config_toml.h"
#include "image/eeprom_image.h"

namespace px3::cli {

// `file` "-": the standard input. The text's first comment gives `origin`.
int ExportCommand(const std::filesystem::path& file, const EepromImage& factory, const Output& out,
                  CommandStreams streams, const fields::ExportOrigin& origin = {});

struct ImportChoices {
  // Nothing written: every problem of the text said with its line.
  bool checkOnly = false;
  // The installed factory file's SHA-256, said when the text names another.
  std::string factorySha256 = {};
};
// `text` is a TOML file, or "-" for standard input.
int ImportCommand(const std::string& text, const EepromImage& factory, const Output& out,
                  CommandStreams streams, const ImportChoices& choices = {});

// `json`: one JSON object of the values under their whole keys.
int GetCommand(const std::filesystem::path& file, const std::vector<std::string>& keys,
               CommandStreams streams, bool json = false);
// `assignments` are KEY=VALUE; the file is written only when all are taken.
int SetCommand(const std::filesystem::path& file, const std::vector<std::string>& assignments,
               const Output& out, CommandStreams streams);
int ChannelsExportCommand(const std::filesystem::path& file, const Output& out,
                          CommandStreams streams);
int ChannelsImportCommand(const std::filesystem::path& file, const std::string& plan,
                          const Output& out, CommandStreams streams);

}  // namespace px3::cli
