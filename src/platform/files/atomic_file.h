#pragma once
// Replacing a file so that the old one survives any failure: the new bytes
// go to a temporary file in the target's directory, are flushed to the disk
// and then renamed over the target.
//
// The replaced file keeps what it was: a symbolic link is followed and the
// file it points to is replaced (in that file's own directory), so the link
// goes on working; the owner, group and mode stay. A link is followed only
// where the system itself would follow it: in a folder everyone may write
// whose sticky bit protects each one's files (/tmp), only a link of the
// user's or of the folder's owner; another is refused, naming it. The
// final name is opened without following links, and the temporary file is
// created beside it, exclusively. A file the user may not
// open for writing is not replaced, although renaming over it would work.
// When the owner or group cannot be given to the new file (a file of another
// user in a directory this user may write), the file is rewritten in place.
//
// The temporary file is named after the target (".NAME.tmp") and held under
// a lock while it is written, so a temporary that a killed save left behind
// is found, and removed, at the next save of the same file.
#include <filesystem>
#include <string>
#include <string_view>

namespace px3 {

struct FileWriteResult {
  enum Status {
    kWritten,
    kCannotCreate,  // no permission to create or replace the file
    kWriteFailed,   // writing, flushing or renaming failed; nothing changed
    kLinkRefused,   // a link the system would not follow; the reason names it
    kExists,        // WriteNewFileAtomically: the file is there (made meanwhile)
  };
  Status status = kWritten;
  std::string reason;  // the system's reason when not written (French)
  std::filesystem::path refusedLink = {};  // kLinkRefused: the link
  bool ok() const { return status == kWritten; }
};

// The name of the temporary file of a save of `target`.
std::filesystem::path TemporaryFor(const std::filesystem::path& target);

// Why a save of `path` could not be made now, in French (its folder missing
// or not writable, a file there that is no ordinary file or may not be
// written, a link refused), or empty when it could. A full disk shows only
// when writing.
std::string SaveProblem(const std::filesystem::path& path);

// Writes `bytes` as the whole content of `path`. On failure the target is
// as it was and the temporary file is gone.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same for a file that must not be there: a file found at `path`, or
// made there by anyone while the bytes were written, is never replaced
// (kExists) and keeps what it holds.
FileWriteResult WriteNewFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace px3
