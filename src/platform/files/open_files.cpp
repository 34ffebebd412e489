/*
 * Compares what this process's descriptors point to under /proc/self/fd with what the name leads
 * to now, by link text first, then by device and inode.
 */
#include "platform/files/open_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace px3 {

bool HeldButRemoved(const std::filesystem::path& path) {
  std::error_code error;
  // The kernel names an open file by its full path, links resolved.
  const std::filesystem::path folder = std::filesystem::canonical(
      std::filesystem::absolute(path, error).parent_path(), error);
  if (error) return false;
  // Only the folder was resolved: canonical needs the whole path to exist, and the file itself may
  // be gone.
  const std::string name = (folder / path.filename()).string();
  const std::string removed = name + " (deleted)";
  struct stat now {};
  const bool there = ::stat(name.c_str(), &now) == 0;
  std::filesystem::directory_iterator descriptors("/proc/self/fd", error);
  if (error) return false;
  for (const auto& entry : descriptors) {
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    if (error) continue;  // closed meanwhile
    if (target == removed) return true;
    if (target != name) continue;
    struct stat held {};
    if (::stat(entry.path().c_str(), &held) != 0) continue;
    // The text matches, but the name leads nowhere or to another inode, so the held file is no
    // longer the named one.
    if (!there || held.st_dev != now.st_dev || held.st_ino != now.st_ino) return true;
  }
  return false;
}

}  // namespace px3
