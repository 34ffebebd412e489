#pragma once
// Listing a directory of the host file system: its regular files and
// directories, links followed, hidden (dot) entries left out.
#include <optional>
#include <string>
#include <vector>

namespace px3 {

struct DirectoryEntry {
  enum class Type { kFile, kDirectory };
  std::string name;  // host bytes, no "/"
  Type type;
  friend bool operator==(const DirectoryEntry&, const DirectoryEntry&) = default;
};

// Every entry of `directory` whose name does not start with "." and that
// is, or links to, a regular file or a directory, in the system's order.
// Other kinds (devices, pipes, sockets, broken links) are left out. Nothing
// for a directory that cannot be read.
std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::string& directory);

}  // namespace px3
