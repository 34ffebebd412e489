/*
 * Opens regular files without blocking and reads them in chunks, whole or line by line. Every path
 * goes through OpenRegularFileForReading, which checks kind and size on the open descriptor before
 * handing it over. Whole reads then check the size again as bytes arrive, while RegularFileReader
 * refills one fixed buffer and cuts lines from it. System calls interrupted by a signal are
 * retried in the read loops, and other errors become a reason text.
 */
#include "platform/files/regular_file.h"

#include <algorithm>
#include <array>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <iterator>
#include <utility>

namespace px3 {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Taking the descriptor out of the other object leaves a single owner, so it is not closed
    // twice.
    fd_ = other.release();
  }
  return *this;
}

std::string OpenedFile::Reason() const {
  switch (outcome) {
    case kOpened: return {};
    case kNotRegular: return "ce n'est pas un fichier ordinaire";
    case kTooLarge: return "fichier trop grand : plus de " + std::to_string(limit) + " octets";
    default: return SystemErrorText(error);
  }
}

OpenedFile OpenRegularFileForReading(const std::filesystem::path& path, std::uintmax_t maxBytes) {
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
  // The descriptor is asked, not the path, so another file put under the name after the open
  // cannot be mistaken for the one checked. On failure the outcome keeps its default, kFailed.
  if (::fstat(fd.get(), &info) != 0) {
    opened.error = errno;
    return opened;
  }
  if (!S_ISREG(info.st_mode)) {
    opened.outcome = OpenedFile::kNotRegular;
    return opened;
  }
  // A file of exactly maxBytes passes.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    opened.outcome = OpenedFile::kTooLarge;
    opened.limit = maxBytes;
    return opened;
  }
  // Reads of a regular file never wait; the flag only guarded the open.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  opened.outcome = OpenedFile::kOpened;
  // Ownership moves only here; on the refusals above, the local descriptor closes the file as it
  // goes.
  opened.file = std::move(fd);
  return opened;
}

RegularFileReader::RegularFileReader(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  OpenedFile opened = OpenRegularFileForReading(path, maxBytes);
  // A failed open leaves failed_ false: isOpen() is what shows it, and ReadLine then returns false
  // because Fill finds no valid file.
  if (!opened.ok()) {
    reason_ = opened.Reason();
    return;
  }
  file_ = std::move(opened.file);
}

// Each chunk is a view of the local buffer, overwritten by the next read, so take must copy what
// it wants to keep. Stopping early also returns 0, so the caller has to remember why it stopped.
int ReadChunks(const FileDescriptor& file, const std::function<bool(std::string_view)>& take) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0 || !take({buffer, static_cast<std::size_t>(n)})) return 0;
  }
}

namespace {

// "plus de 4 Mo": what a text that grew past its limit is said to hold.
std::string MoreThan(std::size_t maxBytes) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  if (maxBytes % kMegabyte == 0) return "plus de " + std::to_string(maxBytes / kMegabyte) + " Mo";
  return "plus de " + std::to_string(maxBytes) + " octets";
}

}  // namespace

WholeFile ReadWholeRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  WholeFile read;
  OpenedFile opened = OpenRegularFileForReading(path, maxBytes);
  if (!opened.ok()) {
    read.reason = opened.Reason();
    return read;
  }
  // No more than one byte past the cap is kept, however the file grows.
  std::string bytes;
  const int error = ReadChunks(opened.file, [&](std::string_view chunk) {
    // With a cap of 4096, a first chunk of 4096 is kept whole and reading goes on; the next adds a
    // single byte, and 4097 ends it.
    bytes.append(chunk.substr(0, maxBytes + 1 - bytes.size()));
    return bytes.size() <= maxBytes;
  });
  if (error != 0) {
    read.reason = SystemErrorText(error);
  } else if (bytes.size() > maxBytes) {
    read.reason = MoreThan(maxBytes);
  } else {
    // Set on success alone: an empty file gives an empty string, which differs from no bytes at
    // all.
    read.bytes = std::move(bytes);
  }
  return read;
}

WholeFile ReadWholeStream(std::istream& in, std::size_t maxBytes) {
  WholeFile read;
  // Read only as far as one byte past the cap: an endless input ends there.
  std::string bytes;
  std::array<char, 65536> buffer;
  // A short read sets the stream's fail state and ends the loop after its bytes are appended, so
  // the last partial block is not lost.
  while (in && bytes.size() <= maxBytes) {
    in.read(buffer.data(),
            static_cast<std::streamsize>(std::min(buffer.size(), maxBytes + 1 - bytes.size())));
    bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    read.reason = SystemErrorText(EIO);
  } else if (bytes.size() > maxBytes) {
    read.reason = MoreThan(maxBytes);
  } else {
    read.bytes = std::move(bytes);
  }
  return read;
}

// Overwrites the buffer, so it may be called only when all of it has been consumed. End and
// failure are remembered: after either, no further read is tried, even if the file grows.
bool RegularFileReader::Fill() {
  if (atEnd_ || failed_ || !file_.valid()) return false;
  for (;;) {
    const ssize_t n = ::read(file_.get(), buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed_ = true;
      reason_ = SystemErrorText(errno);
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
      // A failure midway gives up the line, though characters may already be in it; the caller
      // must not use them.
      if (failed_) return false;
      break;  // a last line without a line end still counts
    }
    any = true;
    const char c = buffer_[at_++];
    if (c == '\n') break;
    // With keep 3, "abcde" gives "abc" and the rest is read but dropped. The flag matters for a
    // CR: if the third kept character is one and more follows, it is not part of the line end and
    // must stay.
    if (line.size() < keep) line.push_back(c);
    else skipped = true;
  }
  // Nothing was read, not even a line end, so this is the end of the file; an empty line has set
  // any and returns true.
  if (!any) return false;
  // The CR of a CR LF line end.
  if (!skipped && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace px3
