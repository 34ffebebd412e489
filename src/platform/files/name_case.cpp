/*
 * Looks for the exact name first and scans the directory only when that is absent, comparing names
 * byte by byte after folding A to Z.
 */
#include "platform/files/name_case.h"

#include <optional>
#include <string>
#include <system_error>

namespace px3 {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::filesystem::path FindNameIgnoringCase(const std::filesystem::path& directory,
                                           std::string_view name) {
  std::filesystem::path exact = directory / std::string(name);
  std::error_code error;
  // The entry itself is examined, not its target, so a broken link with the exact name still
  // counts as found.
  if (std::filesystem::symlink_status(exact, error).type() != std::filesystem::file_type::not_found &&
      !error)
    return exact;
  std::optional<std::string> best;
  const std::filesystem::path where = directory.empty() ? std::filesystem::path(".") : directory;
  for (std::filesystem::directory_iterator it(where, error), end; !error && it != end;
       it.increment(error)) {
    std::string entry = it->path().filename().string();
    // The smallest name in byte order wins whatever order the system lists them in: for "ab", "Ab"
    // is chosen before "aB".
    if (SameNameIgnoringCase(entry, name) && (!best || entry < *best)) best = std::move(entry);
  }
  return best ? directory / *best : exact;
}

}  // namespace px3
