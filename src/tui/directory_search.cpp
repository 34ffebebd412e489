/*
 * Lists a directory for the picker and tests names against a wildcard mask. SearchDirectory sorts
 * what ListDirectory returned and puts ".." in front; MatchesMask works on its own, and
 * FileNameList applies it to the files.
 */
#include "tui/directory_search.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "tui/host_path.h"

namespace px3 {
namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<DirectoryEntry> SearchDirectory(std::string_view directory) {
  const std::string where = directory.empty() ? std::string(".") : std::string(directory);
  std::optional<std::vector<DirectoryEntry>> listed = ListDirectory(where);
  if (!listed) return {};
  std::vector<DirectoryEntry> entries = std::move(*listed);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  // Inserted after the sort, since a name such as "!a" has a smaller first byte than "..".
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
      // The last star takes one more character and the mask resumes behind it: "*.px3" on
      // "a.b.px3" fails at "b", then the star grows to "a.b".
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
