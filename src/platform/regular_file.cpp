#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace px3 {

RegularFileReader::RegularFileReader(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason_ = "not a regular file";
    ::close(fd);
    return;
  }
  fd_ = fd;
}

RegularFileReader::~RegularFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool RegularFileReader::Fill() {
  if (atEnd_ || failed_ || fd_ < 0) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed_ = true;
      reason_ = std::strerror(errno);
      return false;
    }
    if (n == 0) {
      atEnd_ = true;
      return false;
    }
    size_ = static_cast<std::size_t>(n);
    at_ = 0;
    return true;
  }
}

bool RegularFileReader::ReadLine(std::string& line, std::size_t keep) {
  line.clear();
  bool any = false;
  bool skipped = false;  // characters beyond `keep` were dropped
  for (;;) {
    if (at_ == size_ && !Fill()) {
      if (failed_) return false;
      break;  // a last line without a line end still counts
    }
    any = true;
    const char c = buffer_[at_++];
    if (c == '\n') break;
    if (line.size() < keep) line.push_back(c);
    else skipped = true;
  }
  if (!any) return false;
  // The CR of a CR LF line end.
  if (!skipped && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace px3
