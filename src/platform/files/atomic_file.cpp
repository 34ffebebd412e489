#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/files/regular_file.h"
#include "platform/process/signal_watch.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the system's own limit on a path

FileWriteResult Failed(FileWriteResult::Status status, int error) {
  return {status, SystemErrorText(error)};
}

bool Refusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SyncDirectory(const fs::path& target) {
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());  // best effort: the rename is done
}

// Removes the temporary file a killed save of the target left behind. One
// that another save holds locked is left alone (its creation then fails).
void RemoveStaleTemporary(const fs::path& temp) {
  FileDescriptor fd(::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) {
    // Not openable, or a link planted under its name: a name this save
    // owns in any case.
    if (errno != ENOENT) ::unlink(temp.c_str());
    return;
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(temp.c_str());
}

// Creates the temporary file exclusively and locks it; -1 with errno set.
FileDescriptor CreateTemporary(const fs::path& temp) {
  RemoveStaleTemporary(temp);
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.valid() && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return FileDescriptor();
  }
  return fd;
}

// Whether the system would follow the link `link` (whose lstat is `info`):
// in a folder that everyone may write and whose sticky bit keeps each one's
// files their own (/tmp), only a link of the user or of the folder's owner,
// so that no one can plant a link there that makes another user's save
// replace a file of theirs.
bool LinkMayBeFollowed(const fs::path& link, const struct stat& info) {
  fs::path folder = link.parent_path();
  if (folder.empty()) folder = ".";
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  return !shared || info.st_uid == ::geteuid() || info.st_uid == dir.st_uid;
}

struct SaveTarget {
  fs::path file = {};         // the name the save replaces
  fs::path refusedLink = {};  // or the link it would not follow
  bool tooManyLinks = false;  // or a loop
};

// The file a save of `path` replaces: its links followed as the system
// allows, so the link goes on working and the file it points to is
// replaced in its own folder.
SaveTarget ResolveLinks(const fs::path& path) {
  fs::path current = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {.file = current};
    if (!LinkMayBeFollowed(current, info)) return {.refusedLink = current};
    std::error_code error;
    const fs::path link = fs::read_symlink(current, error);
    if (error) return {.file = current};
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return {.tooManyLinks = true};
}

// Overwrites an existing file in place, for the file whose owner a new file
// could not be given: the file, its owner and its links stay.
FileWriteResult RewriteInPlace(const fs::path& target, std::string_view bytes) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return Failed(Refusal(errno) ? FileWriteResult::kCannotCreate
                                                : FileWriteResult::kWriteFailed, errno);
  if (!WriteAll(fd.get(), bytes) ||
      ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.get()) != 0)
    return Failed(FileWriteResult::kWriteFailed, errno);
  return {};
}

}  // namespace

fs::path TemporaryFor(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".tmp");
}

std::string SaveProblem(const fs::path& path) {
  const SaveTarget resolved = ResolveLinks(path);
  if (resolved.tooManyLinks) return SystemErrorText(ELOOP);
  if (!resolved.refusedLink.empty()) return "lien symbolique refusé : " + resolved.refusedLink.string();
  const fs::path& target = resolved.file;
  struct stat old {};
  if (::lstat(target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return "ce n'est pas un fichier ordinaire";
    FileDescriptor writable(
        ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!writable.valid()) return SystemErrorText(errno);
  }
  // The temporary file is made in the target's folder.
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return SystemErrorText(errno);
  if (!S_ISDIR(dir.st_mode)) return SystemErrorText(ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return SystemErrorText(errno);
  return {};
}

namespace {

// Puts the temporary file in the target's place, or, when `replace` is
// false, only where nothing is: a name taken since the check stays as it
// is. Without the kernel's no-replace rename (a file system that lacks
// it), a hard link does the same, and a file system without links gets
// the check alone.
int PutInPlace(const fs::path& temp, const fs::path& target, bool replace) {
  if (replace) return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  struct stat there {};
  if (::lstat(target.c_str(), &there) == 0) return EEXIST;
  return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

FileWriteResult WriteAtomically(const fs::path& path, std::string_view bytes, bool replace) {
  const SaveTarget resolved = ResolveLinks(path);
  if (resolved.tooManyLinks) return Failed(FileWriteResult::kWriteFailed, ELOOP);
  if (!resolved.refusedLink.empty())
    return {FileWriteResult::kLinkRefused,
            "lien symbolique refusé : " + resolved.refusedLink.string() +
                " (dans un dossier partagé, il n'est ni à vous ni au propriétaire du dossier)",
            resolved.refusedLink};
  const fs::path& target = resolved.file;

  // What is there already decides what may be done to it.
  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  if (exists && !replace) return {FileWriteResult::kExists, "le fichier existe déjà"};
  if (exists) {
    if (!S_ISREG(old.st_mode)) return {FileWriteResult::kWriteFailed, "ce n'est pas un fichier ordinaire"};
    // Renaming over a file needs only the directory's permission; its own
    // says whether the user may change it. The name is not followed again:
    // a link put in its place since is refused, not followed.
    FileDescriptor writable(
        ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!writable.valid())
      return Failed(Refusal(errno) ? FileWriteResult::kCannotCreate : FileWriteResult::kWriteFailed,
                    errno);
    struct stat opened {};
    if (::fstat(writable.get(), &opened) != 0 || opened.st_ino != old.st_ino ||
        opened.st_dev != old.st_dev || !S_ISREG(opened.st_mode))
      return {FileWriteResult::kWriteFailed, "le fichier a changé pendant la sauvegarde"};
  }

  const fs::path temp = TemporaryFor(target);
  FileDescriptor fd = CreateTemporary(temp);
  if (!fd.valid()) return Failed(FileWriteResult::kCannotCreate, errno);
  // Until the rename, a signal that ends the program takes the half-written
  // file with it.
  RemovedOnFatalSignal mark(temp);

  if (exists) {
    bool ownerKept = true;
    struct stat made {};
    if (::fstat(fd.get(), &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
      ownerKept = ::fchown(fd.get(), old.st_uid, old.st_gid) == 0;
    if (!ownerKept) {
      ::unlink(temp.c_str());
      return RewriteInPlace(target, bytes);
    }
    ::fchmod(fd.get(), old.st_mode & 07777);  // after fchown, which may clear set-id bits
  }

  int error = 0;
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) error = errno;
  // Renamed while still open and locked, so no other save takes it for stale.
  if (error == 0) error = PutInPlace(temp, target, replace);
  if (error == 0) mark.Release();  // the name is the target's now
  if (error != 0) {
    ::unlink(temp.c_str());
    if (error == EEXIST) return {FileWriteResult::kExists, "le fichier existe déjà"};
    return Failed(FileWriteResult::kWriteFailed, error);
  }
  SyncDirectory(target);
  return {};
}

}  // namespace

FileWriteResult WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  return WriteAtomically(path, bytes, true);
}

FileWriteResult WriteNewFileAtomically(const fs::path& path, std::string_view bytes) {
  return WriteAtomically(path, bytes, false);
}

}  // namespace px3
