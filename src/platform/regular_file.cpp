#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace px3 {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its dead number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

std::string OpenedFile::Reason() const {
  switch (outcome) {
    case kOpened: return {};
    case kNotRegular: return "ce n'est pas un fichier ordinaire";
    default: return SystemErrorText(error);
  }
}

OpenedFile OpenRegularFileForReading(const std::filesystem::path& path) {
  OpenedFile opened;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    opened.error = errno;
    opened.outcome = opened.error == ENOENT || opened.error == ENOTDIR ? OpenedFile::kMissing
                     : opened.error == EACCES || opened.error == EPERM ? OpenedFile::kForbidden
                                                                       : OpenedFile::kFailed;
    return opened;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    opened.error = errno;
    return opened;
  }
  if (!S_ISREG(info.st_mode)) {
    opened.outcome = OpenedFile::kNotRegular;
    return opened;
  }
  // Reads of a regular file never wait; the flag only guarded the open.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  opened.outcome = OpenedFile::kOpened;
  opened.file = std::move(fd);
  return opened;
}

}  // namespace px3
