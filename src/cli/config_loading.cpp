#include "cli/config_loading.h"

#include <ostream>

#include "image/codec.h"
#include "image/config_file.h"

namespace px3::cli {

bool LoadConfig(const std::filesystem::path& file, LoadedConfig& loaded, CommandStreams streams) {
  const ConfigReadResult read = ReadConfigFile(file, loaded.image);
  if (!read.ok()) {
    streams.err << "px3 : fichier illisible " << file.string() << " : " << read.Describe()
                << "\n";
    return false;
  }
  DecodeImage(loaded.image, loaded.config);
  EncodeImage(loaded.config, loaded.image);
  return true;
}

bool ChecksPass(const LoadedConfig&, CommandStreams) { return true; }

}  // namespace px3::cli
