/*
 * Walks a directory stream and asks fstatat for the kind of each name that is not hidden, the
 * stream's owner closing it on each return.
 */
#include "platform/files/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace px3 {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return std::nullopt;
  std::vector<DirectoryEntry> entries;
  const int fd = dirfd(dir.get());
  while (const dirent* d = readdir(dir.get())) {
    const std::string name = d->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    // The name is looked up from the open directory, so renaming that directory midway changes
    // nothing; an entry removed since readdir fails here and is skipped.
    if (fstatat(fd, name.c_str(), &st, 0) != 0) continue;  // follows links
    if (S_ISREG(st.st_mode))
      entries.push_back({name, DirectoryEntry::Type::kFile});
    else if (S_ISDIR(st.st_mode))
      entries.push_back({name, DirectoryEntry::Type::kDirectory});
  }
  return entries;
}

}  // namespace px3
