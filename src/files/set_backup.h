#pragma once
// Copies of what a radio set held, kept before it is written over: one
// timestamped .PX3 file per copy in a backup folder, never overwritten.
#include <ctime>
#include <filesystem>
#include <string>

#include "image/atomic_file.h"
#include "image/eeprom_image.h"

namespace px3 {

inline constexpr const char* kBackupFolderName = "sauvegardes";

// PX3_BACKUP_DIR when set and not empty, otherwise the "sauvegardes" folder
// of `beside`.
std::filesystem::path BackupFolder(const std::filesystem::path& beside);

// "POSTE-20261222-071530.PX3" for that local time.
std::string BackupFileName(std::time_t when);

struct BackupResult {
  std::filesystem::path path;  // the file written
  FileWriteResult write;
};

// Writes `image` into `folder` (made when missing) under the name of `when`,
// with "-2", "-3"... added when that name is taken.
BackupResult WriteSetBackup(const std::filesystem::path& folder, const EepromImage& image,
                            std::time_t when);

}  // namespace px3
