/*
 * Replaces the content of a file in one step. WriteFileAtomically drives the helpers:
 * CreateTemporary opens the new file, WriteAll fills it, and SyncDirectory flushes the directory
 * entry only once flush, close and rename have all succeeded. The first step to fail decides the
 * errno text that Reason turns into the result.
 */
#include "image/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace px3 {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// A file descriptor closed on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a late write error
  // may show up only here).
  bool Close() {
    const int fd = fd_;
    // Cleared before the close, so that the destructor does not close the same number again, which
    // could by then belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the caller to report.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates a new temporary file next to the target, mode 0666 less the umask.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath) {
  const std::filesystem::path dir = target.parent_path();
  const std::string stem = "." + target.filename().string() + ".tmp" + std::to_string(::getpid());
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = dir / (stem + "." + std::to_string(attempt));
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try: for "a.img" and process 123 the names run
    // from .a.img.tmp123.0 to .a.img.tmp123.99.
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

void SyncDirectory(const std::filesystem::path& target) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());  // best effort: the rename is done
}

}  // namespace

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tempPath;
  Fd fd(CreateTemporary(path, tempPath));
  if (fd.get() < 0) return {FileWriteResult::kCannotCreate, Reason(errno)};

  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(fd.get(), old.st_mode & 07777);

  int error = 0;
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) error = errno;
  // Close stands first in the condition so that it runs even after a failed write; an earlier
  // error stays the reported one.
  if (!fd.Close() && error == 0) error = errno;
  if (error == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tempPath.c_str());
    return {FileWriteResult::kWriteFailed, Reason(error)};
  }
  SyncDirectory(path);
  return {};
}

}  // namespace px3
