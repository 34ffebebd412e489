/*
 * Finds the default configuration in a directory and loads it, leaving only a failure to open for
 * the caller to handle.
 */
#include "image/default_config.h"

#include "image/config_file.h"
#include "platform/files/name_case.h"
#include "platform/process/stop.h"

namespace px3 {

DefaultConfigLoad ReadDefaultConfig(const std::filesystem::path& directory, EepromImage& image) {
  DefaultConfigLoad load;
  load.path = FindNameIgnoringCase(directory, kDefaultConfigName);
  const ConfigReadResult read = ReadConfigFile(load.path, image);
  // The status is still its initial kStartupFailed, so this return needs only the reason.
  if (read.status == ConfigReadResult::kCannotOpen) {
    load.reason = read.reason;
    return load;
  }
  if (!read.ok()) Stop(kExitIoError, load.path.string() + " : " + read.Describe());
  load.status = DefaultConfigStatus::kLoaded;
  return load;
}

}  // namespace px3
