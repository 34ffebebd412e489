#pragma once
// Copies of every set read: before a set is programmed over, what it held
// can always be found again. Each complete read is written, in the .PX3
// format, as a new timestamped file of a folder of its own; no copy is ever
// replaced.
#include <ctime>
#include <filesystem>
#include <string>

#include "image/eeprom_image.h"

namespace px3 {

inline constexpr const char* kReadCopiesFolder = "sauvegardes";

// The folder of the copies: `setting` (PX3_BACKUP_DIR) when set and not
// empty, otherwise "sauvegardes" in the working directory.
std::filesystem::path ReadCopiesFolder(const char* setting, const std::filesystem::path& workingDirectory);

// The name of the copy made at `when` (local time), "AAAAMMJJ-HHMMSS.PX3";
// the `n`th name tried for that second, from 2, ends "-n".
std::string ReadCopyName(const std::tm& when, int n = 1);

struct ReadCopy {
  std::filesystem::path path = {};  // the copy written; empty when none was
  std::string reason = {};  // then why, in French (UTF-8)
  explicit operator bool() const { return !path.empty(); }
};

// Writes `image` as a new file of `folder` (made when missing) named for
// `when`: the name is taken by creating the file exclusively, so px3
// processes sharing the folder never refuse or replace each other's copies.
// Returns the file written, or why the folder or the file could not be
// written.
ReadCopy KeepReadCopy(const std::filesystem::path& folder, const EepromImage& image,
                      const std::tm& when);

}  // namespace px3
