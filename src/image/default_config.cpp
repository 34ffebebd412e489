#include "image/default_config.h"

#include "image/codec.h"
#include "image/config_file.h"
#include "platform/stop.h"

namespace px3 {

DefaultConfigStatus LoadDefaultConfig(const std::filesystem::path& directory, EepromImage& image,
                                      RadioConfig& config) {
  const std::filesystem::path path = directory / kDefaultConfigName;
  const ConfigReadResult read = ReadConfigFile(path, image);
  if (read.status == ConfigReadResult::kCannotOpen) return DefaultConfigStatus::kStartupFailed;
  if (!read.ok()) Stop(kExitIoError, path.string() + ": " + read.Describe());
  DecodeImage(image, config);
  return DefaultConfigStatus::kLoaded;
}

}  // namespace px3
