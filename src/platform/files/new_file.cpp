/*
 * Creates a file, writes it out and removes it again if a later step fails, reporting kCreated
 * only once write, fsync and close have all succeeded.
 */
#include "platform/files/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process/signal_watch.h"
#include "platform/text/error_text.h"

namespace px3 {

NewFileResult CreateNewFile(const std::filesystem::path& path, std::string_view bytes) {
  NewFileResult result;
  // O_EXCL checks and creates in one step: of two programs racing for the name one gets EEXIST,
  // and a symbolic link there is not followed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) {
      result.status = NewFileResult::kAlreadyThere;
    } else {
      result.reason = SystemErrorText(errno);
    }
    return result;
  }
  // Until it is whole, a signal that ends the program takes the file with it.
  RemovedOnFatalSignal mark(path);
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (!ok) result.reason = SystemErrorText(errno);
  // close stands first so that it runs even after a failed write; the earlier reason was saved
  // above because close may change errno.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    if (result.reason.empty()) result.reason = SystemErrorText(errno);
    ::unlink(path.c_str());
    return result;
  }
  mark.Release();
  result.status = NewFileResult::kCreated;
  return result;
}

}  // namespace px3
