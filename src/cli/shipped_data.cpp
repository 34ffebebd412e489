/*
 * Finds the folder of shipped data from the running program's path, then loads or hashes the
 * factory configuration in it. Both uses search afresh and keep nothing between calls; a failed
 * load is said to the user, a failed hash just gives an empty text.
 */
#include "cli/shipped_data.h"

#include <stdexcept>

#include "journal/sha256.h"
#include "platform/files/regular_file.h"

#include "cli/failure.h"
#include "image/config_file.h"

#include <system_error>

#include "image/default_config.h"

namespace px3::cli {
namespace {

// One file stands for the whole folder. The error code turns a missing or unreadable folder into
// false instead of an exception.
bool HoldsShippedFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / kDefaultConfigName, ec);
}

}  // namespace

std::optional<std::filesystem::path> ShippedDataDirectory(
    const std::filesystem::path& programPath) {
  // Two levels up from the program: /usr/bin/px3 gives /usr/share/px3. This place wins over the
  // source tree when both qualify.
  const std::filesystem::path installed =
      programPath.parent_path().parent_path() / "share" / "px3";
  if (HoldsShippedFiles(installed)) return installed;
#ifdef PX3_SOURCE_DATA_DIR
  const std::filesystem::path source = PX3_SOURCE_DATA_DIR;
  if (HoldsShippedFiles(source)) return source;
#endif
  return std::nullopt;
}

std::filesystem::path RunningProgramPath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : self;
}

std::optional<EepromImage> ShippedFactoryImage(CommandStreams streams) {
  const auto data = ShippedDataDirectory(RunningProgramPath());
  EepromImage image{};
  // A missing folder and an unreadable file end in the same message.
  if (data && ReadConfigFile(*data / "PROGDEF.PX3", image).ok()) return image;
  Say(streams.err, {.what = "configuration d'usine livrée introuvable (PROGDEF.PX3)",
                    .consequence = "réinstallez px3"});
  return std::nullopt;
}

std::string ShippedFactorySha256() {
  const auto data = ShippedDataDirectory(RunningProgramPath());
  if (!data) return {};
  const WholeFile file = ReadWholeRegularFile(*data / "PROGDEF.PX3", 64 * 1024);
  if (!file.bytes) return {};
  try {
    return journal::Sha256Hex(*file.bytes);
  } catch (const std::runtime_error&) {
    return {};  // no libcrypto: the text says no hash
  }
}

}  // namespace px3::cli
