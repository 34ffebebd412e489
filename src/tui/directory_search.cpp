#include "tui/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "tui/host_path.h"

namespace px3 {
namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

std::vector<DirectoryEntry> SearchDirectory(std::string_view directory) {
  std::vector<DirectoryEntry> entries;
  const std::string where = directory.empty() ? std::string(".") : std::string(directory);
  std::unique_ptr<DIR, DirCloser> dir(opendir(where.c_str()));
  if (!dir) return entries;
  const int fd = dirfd(dir.get());
  while (const dirent* d = readdir(dir.get())) {
    const std::string name = d->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st{};
    if (fstatat(fd, name.c_str(), &st, 0) != 0) continue;  // follows links
    if (S_ISREG(st.st_mode)) entries.push_back({name, DirectoryEntry::Type::kFile});
    else if (S_ISDIR(st.st_mode)) entries.push_back({name, DirectoryEntry::Type::kDirectory});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  if (DirectoryPath(where) != "/")
    entries.insert(entries.begin(), {"..", DirectoryEntry::Type::kDirectory});
  return entries;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Greedy match with a single backtrack point: the last '*' seen.
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace px3
