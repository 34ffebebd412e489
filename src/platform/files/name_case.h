#pragma once
// Names as a FAT medium or a DOS copy leaves them: "progdef.px3" stands for
// "PROGDEF.PX3". Letter case is ASCII only, as on such media.
#include <filesystem>
#include <string_view>

namespace px3 {

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The entry of `directory` named `name` whatever its letter case: the exact
// name when it exists, otherwise the first matching entry in name order,
// otherwise `directory / name` itself (for a file still to be made).
std::filesystem::path FindNameIgnoringCase(const std::filesystem::path& directory,
                                           std::string_view name);

}  // namespace px3
