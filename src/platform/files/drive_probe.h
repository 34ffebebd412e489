#pragma once
// Whether a drive can take files: the file operations refuse a directory in
// which nothing can be created (missing, read-only medium, no permission).
#include <filesystem>

namespace px3 {

// Creates a scratch file of a fresh name in directory and removes it again;
// false when it cannot be created. An existing file is never touched.
bool ProbeDrive(const std::filesystem::path& directory);

}  // namespace px3
