#pragma once
// Creating a file that must not exist yet: an existing file, or one that
// appears meanwhile, is never overwritten.
#include <filesystem>
#include <string>
#include <string_view>

namespace px3 {

struct NewFileResult {
  enum Status { kCreated, kAlreadyThere, kFailed };
  Status status = kFailed;
  std::string reason;  // the system's reason when kFailed (French)
};

// Creates `path` exclusively with `bytes`, flushed to the disk; on a failure
// after the creation the partial file is removed.
NewFileResult CreateNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace px3
