/*
 * Saves an image under the first free timestamped name in a backup folder. The path in the result
 * is filled in even when nothing could be written, so success has to be read from the write
 * result.
 */
#include "files/set_backup.h"

#include <array>
#include <cstdlib>
#include <system_error>

#include "image/config_file.h"

namespace px3 {

std::filesystem::path BackupFolder(const std::filesystem::path& beside) {
  const char* chosen = std::getenv("PX3_BACKUP_DIR");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return beside / kBackupFolderName;
}

std::string BackupFileName(std::time_t when) {
  std::tm local{};
  // localtime_r fills the caller's own structure, so threads do not share a buffer.
  localtime_r(&when, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "POSTE-%Y%m%d-%H%M%S", &local);
  return std::string(text.data()) + ".PX3";
}

BackupResult WriteSetBackup(const std::filesystem::path& folder, const EepromImage& image,
                            std::time_t when) {
  BackupResult result;
  std::error_code ec;
  // A failure here is not returned at once; it shows up in the result of the write.
  std::filesystem::create_directories(folder, ec);
  const std::string name = BackupFileName(when);
  // Cuts the four characters of ".PX3" so that the number goes before the extension, as in
  // "-2.PX3".
  const std::string stem = name.substr(0, name.size() - 4);
  result.path = folder / name;
  for (int n = 2; std::filesystem::exists(result.path, ec) || ec; ++n) {
    if (ec) break;  // the folder cannot be looked into: the write says why
    result.path = folder / (stem + "-" + std::to_string(n) + ".PX3");
  }
  result.write = WriteConfigFile(result.path, image);
  return result;
}

}  // namespace px3
