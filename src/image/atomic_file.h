#pragma once
// Replacing a file so that the old one survives any failure: the new bytes
// go to a temporary file in the same directory, are flushed to the disk and
// then renamed over the target.
#include <filesystem>
#include <string>
#include <string_view>

namespace px3 {

struct FileWriteResult {
  enum Status {
    kWritten,
    kCannotCreate,  // no temporary file could be made in the directory
    kWriteFailed,   // writing, flushing or renaming failed; nothing changed
  };
  Status status = kWritten;
  std::string reason;  // the system's reason when not written
  bool ok() const { return status == kWritten; }
};

// Writes `bytes` as the whole content of `path`. On failure the target is
// as it was and the temporary file is gone. An existing target's
// permissions are kept.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace px3
