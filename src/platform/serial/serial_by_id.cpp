/*
 * Finds a device's name in a folder of links by resolving both sides to canonical paths and
 * comparing them.
 */
#include "platform/serial/serial_by_id.h"

#include <system_error>

namespace px3 {

std::string SerialByIdName(const std::filesystem::path& device,
                           const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(device, error);
  if (error) return {};
  // The first name in order, so the same adapter always gets the same name.
  std::string found;
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    // Kept apart from error, which ends the loop: a dangling link is skipped and the entries after
    // it are still looked at.
    std::error_code broken;
    const std::filesystem::path leads = std::filesystem::canonical(entry->path(), broken);
    if (broken || leads != target) continue;
    const std::string name = entry->path().filename().string();
    if (found.empty() || name < found) found = name;
  }
  return found;
}

}  // namespace px3
