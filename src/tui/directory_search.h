#pragma once
// The directory search of the host file system, in the shape the file
// picker lists: regular files and directories, hidden (dot) entries left out.
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/directory_listing.h"

namespace px3 {

// The entries of directory ("" is the current directory): the parent ".."
// first (none at the root "/"), then every entry whose name does not start
// with "." and that is, or links to, a regular file or a directory, sorted
// by the bytes of their names. Other kinds (devices, pipes, sockets, broken
// links) are left out. A directory that cannot be read gives no entries.
std::vector<DirectoryEntry> SearchDirectory(std::string_view directory);

// Whether name matches mask, where '*' stands for any run of characters and
// '?' for one; letters match without regard to case ("*.px3" takes ABC.PX3).
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace px3
