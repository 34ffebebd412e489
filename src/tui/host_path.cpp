/*
 * Paths are handled as text, with the system asked only for the current directory, and names are
 * converted for display.
 */
#include "tui/host_path.h"

#include <filesystem>
#include <system_error>

#include "platform/text/cp437.h"

namespace px3 {

std::string AbsolutePath(std::string_view path) {
  namespace fs = std::filesystem;
  fs::path p{std::string(path)};
  if (p.is_relative()) {
    // If the current directory cannot be read, the path stays relative.
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec) p = cwd / p;
  }
  return p.lexically_normal().string();
}

std::string DirectoryPath(std::string_view path) {
  std::string s = AbsolutePath(path);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string s(directory);
  // Adding "/" to an empty directory would turn a relative name into one under the root.
  if (!s.empty() && s.back() != '/') s += '/';
  s += name;
  return s;
}

std::string ScreenText(std::string_view hostName) {
  std::string s = Utf8ToCp437(hostName, '?');
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return s;
}

}  // namespace px3
