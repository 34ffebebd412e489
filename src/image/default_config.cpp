#include "image/default_config.h"

#include "image/codec.h"
#include "image/config_file.h"
#include "platform/files/name_case.h"
#include "platform/process/stop.h"

namespace px3 {

DefaultConfigLoad LoadDefaultConfig(const std::filesystem::path& directory, EepromImage& image,
                                    RadioConfig& config) {
  DefaultConfigLoad load;
  load.path = FindNameIgnoringCase(directory, kDefaultConfigName);
  const ConfigReadResult read = ReadConfigFile(load.path, image);
  if (read.status == ConfigReadResult::kCannotOpen) {
    load.reason = read.reason;
    return load;
  }
  if (!read.ok()) Stop(kExitIoError, load.path.string() + " : " + read.Describe());
  DecodeImage(image, config);
  load.status = DefaultConfigStatus::kLoaded;
  return load;
}

}  // namespace px3
